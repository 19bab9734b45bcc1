#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kavrel/Source/KavrelProcessor.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "Tests/VSTFramework/Support/SettingsTextEdits.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// Takes the characters from the highest byte down, the order in which the compilers in use pack a
// literal such as 'inz1', so failure messages show the id as it is written in the source.
std::string IdText(std::uint32_t id) { return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)}; }

// Counts the value changes of a controller's message class.
class ChangeCounter : public MessageSubscriber<ChangeCounter> {
public:
    ChangeCounter(PluginServices* services, MsgClassId msgClass) : MessageSubscriber<ChangeCounter>(services) {
        Subscribe(msgClass, 1, &ChangeCounter::OnMessage);
    }
    // The comparison adds 1 for a value change and 0 for any other code of the class.
    void OnMessage(MsgCode code) { changes += code == kMsgControlValueChanged; }
    int changes = 0;
};

class KavrelTest : public ProductFixture {
protected:
    using ProductFixture::ProductFixture;

    // The delay an impulse gets through the instance once the look-ahead has settled.
    int MeasuredDelay(Kavrel& instance) {
        // 30 ms of silence is three times the longest look-ahead of 10 ms, so a moving delay has
        // come to rest and earlier audio has left the line before the impulse goes in.
        Run(instance, std::vector<float>(std::size_t(instance.GetSampleRate() * 0.03f), 0.0f));
        // 2048 samples leave room for the longest delay tested here, 957 samples at 96 kHz.
        std::vector<float> impulse(2048, 0.0f);
        impulse[0] = 0.5f;
        const std::vector<float> out = Run(instance, impulse);
        // The position of the largest magnitude is the delay in samples, since the impulse enters
        // at index 0. The gain may change its height or sign without changing the result.
        return int(
            std::max_element(out.begin(), out.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
            out.begin());
    }

    // A setting of every parameter that differs from the defaults.
    struct Setting {
        std::uint32_t id;
        float value;
    };
    // The order matters when the whole table is applied to one instance. '1stZ' comes after the
    // zone levels, ratios and times, because ratios and times of inactive zones are refused.
    // 'outG' comes before 'outA', which computes its own output gain when switched on. A new
    // parameter needs a row here, or the count check in HostValuesAreAppliedByIdAtOnce fails.
    static inline const Setting kSettings[] = {
        {'kins', 1},      {'krms', 1},     {'look', 0.004f}, {'kfT1', 3},    {'kfE1', 1},      {'kfF1', 300},
        {'kfg1', -6},     {'kfS1', 0.25f}, {'kfT2', 5},      {'kfE2', 1},    {'kfF2', 2500},   {'kfg2', 3},
        {'kfS2', 0.75f},  {'kfT3', 6},     {'kfE3', 1},      {'kfF3', 2500}, {'kfg3', -2},     {'kfS3', 0.1f},
        {'kgan', 4.5f},   {'kAud', 2},     {'inGn', -3},     {'outG', 6},    {'outA', 1},      {'limT', 2},
        {'inz5', -1},     {'inz1', -12},   {'inz2', -22},    {'inz3', -33},  {'inz4', -45},    {'rat1', 2},
        {'rat2', 2},      {'rat3', 0.5f},  {'rat4', 3},      {'mxOu', -3},   {'atz1', 0.001f}, {'atz2', 0.003f},
        {'atz3', 0.002f}, {'atz4', 0.2f},  {'rez1', 0.1f},   {'rez2', 0.7f}, {'rez3', 1.5f},   {'rez4', 0.5f},
        {'adva', 1},      {'lnkU', 1},     {'lnkD', 1},      {'1stZ', 2},    {'ioSc', 2},      {'aLk1', 0},
        {'aLk2', 0},      {'aLk3', 0},     {'aLk4', 0},      {'rLk1', 0},    {'rLk2', 0},      {'rLk3', 0},
        {'rLk4', 0},      {'seKf', 2},
    };
    // Later rows can move what earlier rows set, as automatic gain does with 'outG', so callers
    // compare with values read back from the instance and not with the table.
    void ApplyAllSettings(Kavrel& instance) {
        for (const Setting& s : kSettings)
            instance.SetParameterValue(Record(s.id), s.value);
    }
};

class MonoKavrelTest : public KavrelTest {
protected:
    MonoKavrelTest() : KavrelTest(ChannelConfiguration{1, 1}) {}
};

} // namespace

TEST_F(KavrelTest, HostValuesAreAppliedByIdAtOnce) {
    // Every record but the workspace selector, which follows the host only in the sync pass.
    EXPECT_EQ(std::size(kSettings), std::size_t(metaClass->GetNumParameters() - 1));
    // Each row gets a fresh instance, so links, automatic gain or an inactive zone set by one row
    // can't disturb the next.
    for (const Setting& s : kSettings) {
        auto instance = NewInstance();
        ASSERT_NE(Record(s.id), nullptr) << IdText(s.id);
        EXPECT_TRUE(instance->ApplyParameterValue(Record(s.id), s.value)) << IdText(s.id);
        EXPECT_NEAR(instance->GetParameterValue(Record(s.id)), s.value, 1e-3) << IdText(s.id);
    }
    // The map scale takes what its controller holds, and the host is told so.
    HostSets('ioSc', 3, false);
    // The host sent 3 but the controller holds 2, so the last message to the host must carry 2 or
    // its display would disagree with the plug-in.
    EXPECT_EQ(Value('ioSc'), 2.0f);
    ASSERT_FALSE(platform.sent.empty());
    EXPECT_EQ(platform.sent.back().index, Record('ioSc')->mIndex);
    EXPECT_EQ(platform.sent.back().value, 2.0f);
    // Automatic gain switched on computes its gain at once; the host learns the gain it moved
    // and hears no echo of its own value.
    HostSets('mxOu', -6, false);
    // Drops the messages of the steps before, so the count below covers only what switching 'outA'
    // on posts.
    platform.sent.clear();
    HostSets('outA', 1, false);
    EXPECT_EQ(Value('outA'), 1.0f);
    EXPECT_TRUE(ws().IsAutoOutGainOn());
    // One message means 'outG' alone was posted; a second would be the echo of 'outA'.
    ASSERT_EQ(platform.sent.size(), 1u);
    EXPECT_EQ(platform.sent[0].index, Record('outG')->mIndex);
    EXPECT_NEAR(platform.sent[0].value, Value('outG'), 1e-6);
}

TEST_F(KavrelTest, HostValuesThatAreNoNumbersOrOutOfAllRangesDoNoHarm) {
    core->SetSampleRate(44100.0f);
    platform.editorOpen = true;
    const std::vector<float> before = AllValues(*core);
    // A refused value makes ApplyParameterValue return false, and this must hold for every record,
    // the workspace selector included.
    for (int i = 0; i < metaClass->GetNumParameters(); ++i)
        EXPECT_FALSE(core->ApplyParameterValue(metaClass->GetParameterByIndex(i), std::nanf("")));
    core->SyncParametersToEditor();
    // NaN is unequal to itself, so this exact comparison also fails if one had got into any value.
    EXPECT_EQ(AllValues(*core), before);
    // Besides the infinities, 3.0e38 is finite but close to the float limit of about 3.4e38, so
    // simple arithmetic on it can overflow, and 1.0e-40 is a denormal.
    const float hostile[] = {INFINITY, -INFINITY, 3.0e38f, -3.0e38f, 1.0e-40f};
    for (float value : hostile) {
        // The instance is kept from one value to the next, so each value meets the state the
        // previous one left.
        for (int i = 0; i < metaClass->GetNumParameters(); ++i)
            core->SetParameterValueByIndex(i, value);
        core->SyncParametersToEditor();
        for (float v : AllValues(*core))
            EXPECT_TRUE(std::isfinite(v)) << value;
        // Finite settings could still lead to a non-finite gain or filter state, so the audio is
        // checked too.
        for (float v : Run(*core, std::vector<float>(2048, 0.25f)))
            ASSERT_TRUE(std::isfinite(v)) << value;
    }
}

TEST_F(KavrelTest, ZoneValuesOfInactiveZonesAreRefused) {
    HostSets('1stZ', 3, false);
    // Read after '1stZ' has changed, so the comparison below shows only the effect of the refused
    // calls.
    const float ratio = Value('rat2');
    const float attack = Value('atz3');
    // Host zones count down from the top while internal zones count up: host 1 is internal 3, host
    // 2 internal 2, host 3 internal 1. With 3 as the first active zone only host zone 1 takes
    // values.
    EXPECT_FALSE(core->ApplyParameterValue(Record('rat2'), 4.0f)); // host zone 2 is internal zone 2
    EXPECT_FALSE(core->ApplyParameterValue(Record('atz3'), 0.3f));
    EXPECT_EQ(Value('rat2'), ratio);
    EXPECT_EQ(Value('atz3'), attack);
    EXPECT_TRUE(core->ApplyParameterValue(Record('rat1'), 2.0f)); // internal zone 3 is active
    EXPECT_NEAR(Value('rat1'), 2.0f, 1e-3);
}

TEST_F(KavrelTest, CurveBatchChangesTheMapInOneStepOnceComplete) {
    // Automatic gain is switched on first so that BeginParameterBatch can be seen switching it
    // off.
    HostSets('outA', 1, false);
    core->BeginParameterBatch();
    EXPECT_FALSE(ws().IsAutoOutGainOn()); // even if the batch never completes
    ChangeCounter selector(core.get(), core->GetEditorCommon()->GetWorkspaceSelector()->GetMsgClassId());
    const std::vector<float> before = AllValues(*core);
    // These thirteen ids make up a complete batch. The values are collected until each has
    // arrived, and then the map changes as a whole, so no mixture of old and new boundaries ever
    // takes effect.
    const Setting curve[] = {{'inz1', -12}, {'inz2', -24}, {'inz3', -36}, {'inz4', -48}, {'inz5', -1},
                             {'rat1', 2},   {'rat2', 2},   {'rat3', 1},   {'rat4', 1},   {'mxOu', -2},
                             {'1stZ', 0},   {'outG', 3},   {'outA', 0}};
    for (const Setting& s : curve) {
        const bool last = &s == &curve[12];
        // The return value tells whether anything was applied: false for the first twelve values,
        // true for the one that completes the batch.
        EXPECT_EQ(core->ApplyParameterValue(Record(s.id), s.value), last) << IdText(s.id);
        if (!last) {
            EXPECT_EQ(AllValues(*core), before) << IdText(s.id);
        }
    }
    EXPECT_FLOAT_EQ(Value('inz3'), -36.0f);
    EXPECT_FLOAT_EQ(Value('inz5'), -1.0f);
    EXPECT_FLOAT_EQ(Value('mxOu'), -2.0f);
    EXPECT_NEAR(Value('rat1'), 2.0f, 1e-3);
    // The batch is over: a curve value is applied on its own again.
    EXPECT_TRUE(core->ApplyParameterValue(Record('inz3'), -35.0f));
    // The curve edits send the editor no selector message by themselves. The notice waits for the
    // next SyncControlsFromParameter call, here for the unrelated 'kgan', and goes out once: the
    // second call adds nothing.
    EXPECT_EQ(selector.changes, 0);
    core->SyncControlsFromParameter(Record('kgan'), 0.0f);
    EXPECT_EQ(selector.changes, 1);
    core->SyncControlsFromParameter(Record('kgan'), 0.0f);
    EXPECT_EQ(selector.changes, 1);
}

TEST_F(KavrelTest, WorkspaceFromTheHostTakesEffectInTheSyncPass) {
    platform.editorOpen = true;
    // Gives the second workspace a gain of its own, so reading -9 later proves that the values
    // come from it and not just that the selector moved.
    core->GetEditorCommon()->GetWorkspace(1)->SetInputGain(-9.0f, false);
    HostSets('wksp', 1, false);
    EXPECT_EQ(Value('wksp'), 0.0f);
    core->SyncParametersToEditor();
    EXPECT_EQ(Value('wksp'), 1.0f);
    EXPECT_FLOAT_EQ(Value('inGn'), -9.0f);
    // A switch from within the sync pass is the host's own: nothing is posted back.
    EXPECT_TRUE(platform.sent.empty());
}

TEST_F(KavrelTest, WorkspaceSwitchPostsEveryValueOfTheNewWorkspaceAndItsLatency) {
    KavrelWorkspace& b = *core->GetEditorCommon()->GetWorkspace(1);
    b.SetInputGain(-9.0f, false);
    b.SetLookAheadTime(0.002f, false);
    const int notices = platform.latencyNotices;
    core->GetEditorCommon()->GetWorkspaceSelector()->SetValue(1);
    // 0.002 s at 44.1 kHz is 88.2 samples, truncated to 88.
    EXPECT_EQ(platform.latency, 88);
    EXPECT_GT(platform.latencyNotices, notices);
    // One flag per parameter, since the check is that each index was posted at least once, in
    // whatever order.
    std::vector<bool> posted(std::size_t(metaClass->GetNumParameters()), false);
    for (const TestPlatform::Sent& sent : platform.sent) {
        posted[std::size_t(sent.index)] = true;
        const ParameterRecord* record = metaClass->GetParameterByIndex(sent.index);
        // The host gets values within the record's range, so the held value is clamped the same
        // way before comparing.
        EXPECT_FLOAT_EQ(sent.value, PluginCore::ClampValue(core->GetParameterValueByIndex(sent.index), record->mMinimum,
                                                           record->mMaximum));
    }
    EXPECT_EQ(std::count(posted.begin(), posted.end(), false), 0);
    EXPECT_FLOAT_EQ(Value('inGn'), -9.0f);
}

TEST_F(KavrelTest, NoAudioIsProcessedBeforeTheFirstRateAnnouncement) {
    EXPECT_FALSE(core->IsReady());
    // The output buffer starts out filled with 7, a value the processing would not give for this
    // input; finding it unchanged shows that nothing was written, not even silence.
    std::vector<float> out = Run(*core, std::vector<float>(256, 0.25f), 7.0f);
    EXPECT_EQ(out, std::vector<float>(256, 7.0f));
    core->SetSampleRate(44100.0f);
    EXPECT_TRUE(core->IsReady());
    out = Run(*core, std::vector<float>(4410, 0.25f));
    // Only the last sample is checked, because the input gain rises from silence over the first
    // 0.1 s, which is these 4410 samples.
    EXPECT_GT(std::fabs(out.back()), 0.1f);
}

TEST_F(KavrelTest, LatencyToldIsTheDelayTheAudioGets) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        auto instance = NewInstance({1, 1});
        // The mono instance replaces the fixture's own, because HostSets acts on core.
        core = std::move(instance);
        core->SetSampleRate(rate);
        core->SetBlockSize(512);
        EXPECT_EQ(platform.latency, 0);
        EXPECT_EQ(MeasuredDelay(*core), 0);
        // The delay line: rate x 0.01 as a float (0.0099999998), truncated: 440 at 44.1 kHz.
        const int length = int(double(rate) * double(0.01f));
        // Steps of 0.5 ms from 0 to the full 10 ms.
        for (int step = 0; step <= 20; ++step) {
            const float look = float(step) * 0.0005f;
            HostSets('look', look);
            const int told = platform.latency;
            // At 44.1 kHz step 1 gives 22.05, so 22 samples, while step 20 gives 440, which is
            // capped at 440 - 2 = 438. The product is taken in double from the float time;
            // rounding instead of truncating would be off by one at many steps.
            EXPECT_EQ(told, std::min(int(double(rate) * double(look)), length - 2)) << step;
            EXPECT_EQ(MeasuredDelay(*core), told) << step;
        }
        // Longest look-ahead: two samples short of rate x 10 ms, told as it is.
        EXPECT_EQ(platform.latency, length - 2);
        // A new rate keeps the time and tells the host the delay of the new rate.
        core->SetSampleRate(rate / 2);
        // From 44.1 kHz down to 22.05 kHz the line is 220 samples long, so the latency told is
        // 218.
        EXPECT_EQ(platform.latency, int(double(rate / 2) * double(0.01f)) - 2);
        EXPECT_EQ(MeasuredDelay(*core), platform.latency);
        core->SetSampleRate(rate);
        EXPECT_EQ(platform.latency, length - 2);
    }
    EXPECT_EQ(platform.latency, 957); // 96 kHz
}

TEST_F(KavrelTest, LatencyFollowsEditsAndWorkspaceSwitches) {
    core->SetSampleRate(48000.0f);
    ws().SetLookAheadTime(0.005f, true);
    // An edit made directly on the workspace needs this call before the latency is told, whereas
    // the workspace switch below tells it without one.
    core->UpdateLatency();
    // 0.005 as a float is slightly below 0.005, so 48000 times it is just under 240 and truncates
    // to 239.
    EXPECT_EQ(platform.latency, 239);
    EXPECT_EQ(MeasuredDelay(*core), 239);
    core->GetEditorCommon()->GetWorkspace(1)->SetLookAheadTime(0.01f, false);
    core->GetEditorCommon()->GetWorkspaceSelector()->SetValue(1);
    // 10 ms at 48 kHz gives a line of 479 samples and so the cap of 477.
    EXPECT_EQ(platform.latency, 477);
    EXPECT_EQ(MeasuredDelay(*core), 477);
}

TEST_F(MonoKavrelTest, MetersReadTheirTapsAsLinearLevels) {
    core->SetSampleRate(44100.0f);
    // Ids of the stereo meters and an unknown id read 0 on a mono instance.
    EXPECT_EQ(core->GetMeterValue('siRm'), 0.0f);
    EXPECT_EQ(core->GetMeterValue('soRm'), 0.0f);
    EXPECT_EQ(core->GetMeterValue('xxxx'), 0.0f);
    KavrelEditorCommon& common = *core->GetEditorCommon();
    common.GetInputMeter(0)->Post(1.2f);
    // A level above 1 reads as -1, the mark for an overload; exactly 1 is still an ordinary level.
    // The second reading also shows that the mark does not outlast the reading that returned it.
    EXPECT_EQ(core->GetMeterValue('mInm'), -1.0f);
    common.GetInputMeter(0)->Post(1.0f);
    EXPECT_EQ(core->GetMeterValue('mInm'), 1.0f);
    common.GetOutputMeter(0)->Post(0.25f);
    EXPECT_FLOAT_EQ(core->GetMeterValue('mOtm'), 0.25f);
    // The tick count is held at a fixed value so that the time since the last post depends on the
    // test alone.
    Win32TestSetTickCount(1000);
    common.GetGainMeter(false)->Post(-6.0f);
    EXPECT_NEAR(core->GetMeterValue('attm'), std::pow(10.0, -6.0 / 20.0), 1e-5);
    // With no block for 15 ticks the reduction meter reads no reduction.
    Win32TestAdvanceTickCount(16 * 17);
    // The clock has moved on by 16 x 17 = 272 ms without a post, so the -6 dB gives way to 0 dB,
    // which is 1 as a linear gain.
    EXPECT_FLOAT_EQ(core->GetMeterValue('attm'), 1.0f);
    Win32TestReleaseTickCount();
    // Processing feeds them once the input gain has risen from silence (0.1 s smoothing).
    Run(*core, std::vector<float>(44100, 0.5f));
    // This reading is thrown away: it takes the peak gathered during the fade-in, so the next one
    // covers only the 512 samples after it.
    core->GetMeterValue('mInm');
    Run(*core, std::vector<float>(512, 0.5f));
    EXPECT_NEAR(core->GetMeterValue('mInm'), 0.5f, 1e-3);
    EXPECT_GT(core->GetMeterValue('mOtm'), 0.0f);
    // A reset posts silence and no reduction.
    common.GetGainMeter(false)->Post(-3.0f);
    core->ResetMeters();
    EXPECT_EQ(core->GetMeterValue('mInm'), 0.0f);
    EXPECT_EQ(core->GetMeterValue('mOtm'), 0.0f);
    // This meter reads a gain, so its resting value is 1 where the level meters rest at 0.
    EXPECT_EQ(core->GetMeterValue('attm'), 1.0f);
}

TEST_F(KavrelTest, StereoMetersMapBothChannels) {
    KavrelEditorCommon& common = *core->GetEditorCommon();
    // Each channel gets a different level, so swapped channels or meters would show. The values
    // are exact in binary.
    common.GetInputMeter(1)->Post(0.5f);
    common.GetOutputMeter(1)->Post(0.125f);
    common.GetInputMeter(0)->Post(0.75f);
    EXPECT_FLOAT_EQ(core->GetMeterValue('siRm'), 0.5f);
    EXPECT_FLOAT_EQ(core->GetMeterValue('soRm'), 0.125f);
    EXPECT_FLOAT_EQ(core->GetMeterValue('siLm'), 0.75f);
}

TEST_F(KavrelTest, ChunksRestoreEverySettingAndProgramName) {
    ApplyAllSettings(*core);
    core->SetProgramName("Mine");
    const std::vector<float> values = AllValues(*core, false);
    void* data = nullptr;
    const int programSize = core->GetChunk(&data, true);
    // Copied at once, because the next GetChunk call gives data a new value.
    const std::string program(static_cast<const char*>(data), std::size_t(programSize));
    const int bankSize = core->GetChunk(&data, false);
    const std::string bank(static_cast<const char*>(data), std::size_t(bankSize));

    auto fromProgram = NewInstance();
    fromProgram->SetChunk(program.data(), int(program.size()), true);
    EXPECT_EQ(AllValues(*fromProgram, false), values);
    void* again = nullptr;
    const int againSize = fromProgram->GetChunk(&again, true);
    // Saving what was loaded must give the same text again. Object ids may differ between
    // instances, so both sides are compared without them.
    EXPECT_EQ(WithoutIds(std::string(static_cast<const char*>(again), std::size_t(againSize))), WithoutIds(program));

    auto fromBank = NewInstance();
    fromBank->SetChunk(bank.data(), int(bank.size()), false);
    EXPECT_EQ(fromBank->GetProgramName(0), "Mine");
    EXPECT_EQ(fromBank->GetProgramName(5), "Strong");
    EXPECT_EQ(AllValues(*fromBank, false), values);
    const int againBank = fromBank->GetChunk(&again, false);
    EXPECT_EQ(WithoutIds(std::string(static_cast<const char*>(again), std::size_t(againBank))), WithoutIds(bank));
    EXPECT_TRUE(Win32TestMessageBoxes().empty());
}

TEST_F(KavrelTest, DamagedSettingsLeaveEverySettingAsItWas) {
    Win32TestSetMessageBoxEcho(false);
    ApplyAllSettings(*core);
    void* data = nullptr;
    const int size = core->GetChunk(&data, true);
    const std::string good(static_cast<const char*>(data), std::size_t(size));
    // Without the object of that name; a top-level object ends with "</obj>" at the line start.
    auto without = [&](const char* name, const char* end) {
        // Finds the object by its name attribute, goes back to the start of that line and cuts
        // through the end text. For a nested object the first closing tag ends it; a top-level one
        // needs the line break in front, so that the indented closings inside it don't match.
        const std::size_t at = good.find(std::string("name=\"") + name + "\"");
        const std::size_t start = good.rfind('\n', at) + 1;
        const std::size_t stop = good.find(end, at) + std::string(end).size();
        return std::string(good).erase(start, stop - start);
    };
    const std::string damaged[] = {
        without("mZoneAttackLink", "</obj>\n"), // read after the levels: fails part way through
        without("thrumvane_settings", "\n</obj>\n"),
        ReplaceAll(good, "KavrelEditorCommon", "SomethingElse"),
        WithoutLineOf(good, "<att name=\"IOConfig.outputs\""),
        good.substr(0, good.size() / 2),
    };
    for (const std::string& text : damaged) {
        auto instance = NewInstance();
        // The chunk holds settings that differ from a fresh instance's defaults, so even a load
        // that stops part way would show in this comparison.
        const std::vector<float> before = AllValues(*instance);
        Win32TestClearMessageBoxes();
        instance->SetChunk(text.data(), int(text.size()), true);
        EXPECT_EQ(AllValues(*instance), before);
        ASSERT_EQ(Win32TestMessageBoxes().size(), 1u);
        EXPECT_NE(Win32TestMessageBoxes()[0].text.find("These are not valid settings"), std::string::npos);
        // Loading them is reported every time.
        instance->SetChunk(text.data(), int(text.size()), true);
        EXPECT_EQ(Win32TestMessageBoxes().size(), 2u);
    }
    Win32TestClearMessageBoxes();
}

namespace {

TEST_F(KavrelTest, AProgramChunkWithAValueThatCannotBeReadIsRefusedAndChangesNothing) {
    HostSets('outG', 6, false);
    HostSets('inGn', -3, false);
    void* data = nullptr;
    const int size = core->GetChunk(&data, true);
    const std::string text(static_cast<const char*>(data), std::size_t(size));
    const std::string name = "name=\"mOutputGain\" type=\"f\">";
    const std::size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos);
    // The value is the text between the '>' that ends the attribute and the next '<'; only that is
    // replaced, so the structure around it stays as saved.
    const std::size_t begin = at + name.size();
    std::string damaged = text;
    damaged.replace(begin, text.find('<', begin) - begin, "<<<");

    // Now the instance has 2 where the chunk was saved with 6, so settings taken from the chunk
    // can be told from settings left alone.
    HostSets('outG', 2, false);
    const std::vector<float> before = AllValues(*core);
    Win32TestClearMessageBoxes();
    core->SetChunk(damaged.data(), int(damaged.size()), true);
    EXPECT_EQ(AllValues(*core), before) << "every setting the instance had";
    ASSERT_EQ(Win32TestMessageBoxes().size(), 1u);
    EXPECT_EQ(Win32TestMessageBoxes()[0].text,
              "Unable to load settings.\n\nThese are not valid settings or the settings have been corrupted.  \n\n");
}

} // namespace

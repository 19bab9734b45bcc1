#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tests/VSTFramework/Support/TestCore.h"
#include "Tests/Process/ThreadAllocations.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/MetaClassHolder.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

// Writes what it hears of the core's configuration into the product's event list.
class ConfigListener : public MessageSubscriber<ConfigListener> {
public:
    // The subscriptions are numbered 1 and 2, and IsSubscribed takes that number. Both classes end
    // in the one handler, which tells messages apart by their code.
    explicit ConfigListener(TestCore& core) : MessageSubscriber<ConfigListener>(&core), mCore(core) {
        Subscribe(core.GetMsgClassId(PluginCore::kConfigurationClass), 1, &ConfigListener::OnConfig);
        Subscribe(core.GetMsgClassId(PluginCore::kClipClass), 2, &ConfigListener::OnConfig);
    }
    void OnConfig(MsgCode code) {
        if (code == 'srte')
            mCore.events.push_back("srte " + std::to_string(int(mCore.GetSampleRate())));
        else if (code == 'blok')
            mCore.events.push_back("blok " + std::to_string(mCore.GetBlockSize()));
        else if (code == 'clcl')
            mCore.events.push_back("clcl");
        else if (code == kMsgClassDestroyed)
            ++destroyed;
        internalChange = mCore.IsInternalChange();
    }
    int destroyed = 0;
    bool internalChange = false;

private:
    TestCore& mCore;
};

class PluginCoreTest : public ::testing::Test {
protected:
    explicit PluginCoreTest(ChannelConfiguration configuration = {2, 2})
        : core(std::make_unique<TestCore>(&platform, configuration)) {}

    // Runs one block of `frames` through the wrapper and gives the state the product saw.
    BypassState Block(int bypass, int frames = 4) {
        // The outputs start at zero and are replaced, not added to. The state returned is that of
        // the last piece, so frames should stay within the block size, 1024 by default, for it to
        // stand for the whole block.
        std::vector<float> left(static_cast<std::size_t>(frames), 1.0f), right(left);
        float* in[2] = {left.data(), right.data()};
        std::vector<float> outLeft(left.size()), outRight(left.size());
        float* out[2] = {outLeft.data(), outRight.data()};
        core->ProcessHostBlock(in, out, frames, false, bypass);
        return core->states.back();
    }

    TestPlatform platform;
    std::unique_ptr<TestCore> core;
};

TEST_F(PluginCoreTest, NewCoreHasItsDefaultsAndNamesItsPrograms) {
    EXPECT_EQ(core->GetSampleRate(), 44100.0f);
    EXPECT_EQ(core->GetBlockSize(), 1024);
    EXPECT_EQ(core->GetChannelConfiguration(), (ChannelConfiguration{2, 2}));
    EXPECT_EQ(core->GetProgramName(0), "User Config 1");
    EXPECT_EQ(core->GetProgramName(1), "User Config 2");
    EXPECT_EQ(core->GetCurrentProgram(), 0);
    EXPECT_EQ(core->GetHostName(), "Test Host");
    EXPECT_EQ(core->GetEditor(), nullptr);
    EXPECT_EQ(core->GetSideChainInput(), nullptr);
    EXPECT_FALSE(core->IsInternalChange());
    EXPECT_NE(core->GetMessagingServer(), nullptr);
    EXPECT_NE(core->GetTimerManager(), nullptr);
}

TEST_F(PluginCoreTest, BypassStatesMarkTheFirstBlockOfEachChange) {
    const struct {
        int bypass;
        BypassState state;
    } sequence[] = {
        {0, kBypassActive},      {0, kBypassActive},        {1, kBypassFirstBypassed}, {1, kBypassBypassed},
        {1, kBypassBypassed},    {0, kBypassFirstActive},   {0, kBypassActive},        {5, kBypassFirstBypassed},
        {0, kBypassFirstActive}, {1, kBypassFirstBypassed}, {0, kBypassFirstActive},
    };
    for (const auto& step : sequence)
        EXPECT_EQ(Block(step.bypass), step.state);
}

TEST_F(PluginCoreTest, AccumulateAddsTheProcessedSignalToTheHostsOutput) {
    // 0.25 + 0.5 and -1.0 + 0.5 are exact in binary, so the sums can be compared without a
    // tolerance.
    std::vector<float> outLeft(8, 0.25f), outRight(8, -1.0f);
    float* out[2] = {outLeft.data(), outRight.data()};
    core->ProcessHostBlock(nullptr, out, 8, true, 0); // the product writes 0.5
    for (float sample : outLeft)
        EXPECT_EQ(sample, 0.75f);
    for (float sample : outRight)
        EXPECT_EQ(sample, -0.5f);
    core->ProcessHostBlock(nullptr, out, 8, false, 0); // replacing
    EXPECT_EQ(outLeft[0], 0.5f);
}

TEST_F(PluginCoreTest, SampleRateIsAnnouncedBetweenItsHooksAsAnInternalChange) {
    ConfigListener listener(*core);
    // The order is fixed: a hook before the change, a hook that already sees the new rate, the
    // message, then a closing hook.
    core->SetSampleRate(96000.0f);
    EXPECT_EQ(core->events,
              (std::vector<std::string>{"changing 96000", "change 96000 now 96000", "srte 96000", "changed"}));
    EXPECT_TRUE(listener.internalChange);
    EXPECT_FALSE(core->IsInternalChange());
}

TEST_F(PluginCoreTest, BlockSizeIsAnnouncedBetweenItsHooksAndSizesTheBuffers) {
    ConfigListener listener(*core);
    core->SetBlockSize(512);
    EXPECT_EQ(core->events, (std::vector<std::string>{"block change 512 now 512", "blok 512", "block changed"}));
    // Every output's accumulate buffer holds 512 samples: a 512-frame accumulate block is whole.
    std::vector<float> outLeft(512, 0.25f), outRight(512, 0.25f);
    float* out[2] = {outLeft.data(), outRight.data()};
    core->ProcessHostBlock(nullptr, out, 512, true, 0);
    EXPECT_EQ(outLeft[511], 0.75f);
    EXPECT_EQ(outRight[511], 0.75f);
}

TEST_F(PluginCoreTest, ARateOrSizeAskedForInsideTheCoresOwnBlockIsNotTaken) {
    core->SetBlockSize(512);
    core->SetSampleRate(48000.0f);
    // Taken there, it would wait for its own block and replace the buffers the block is using.
    core->onProcess = [&] {
        core->SetBlockSize(8);
        core->SetSampleRate(96000.0f);
    };
    std::vector<float> outLeft(512, 0.25f), outRight(512, 0.25f);
    float* out[2] = {outLeft.data(), outRight.data()};
    core->ProcessHostBlock(nullptr, out, 512, true, 0);
    EXPECT_EQ(core->GetBlockSize(), 512);
    EXPECT_EQ(core->GetSampleRate(), 48000.0f);
    EXPECT_EQ(outLeft[511], 0.75f);
    EXPECT_EQ(outRight[0], 0.75f);
    // Outside a block they are taken as ever.
    core->onProcess = nullptr;
    core->SetBlockSize(8);
    EXPECT_EQ(core->GetBlockSize(), 8);
}

TEST_F(PluginCoreTest, RatesAndSizesThatAreNoneAreRefused) {
    ConfigListener listener(*core);
    for (float rate :
         {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        core->SetSampleRate(rate);
    core->SetBlockSize(0);
    core->SetBlockSize(-5);
    EXPECT_TRUE(core->events.empty());
    EXPECT_EQ(core->GetSampleRate(), 44100.0f);
    EXPECT_EQ(core->GetBlockSize(), 1024);
}

TEST_F(PluginCoreTest, RatesAboveAnyAudioRateAreRefused) {
    core->SetSampleRate(96000.0f);
    core->events.clear();
    // 1000000 is the highest rate taken. Both it and 1000001 are exact as floats, so the limit is
    // tested to within one.
    for (float rate : {1000001.0f, 1e11f, 2e11f, std::numeric_limits<float>::max()})
        core->SetSampleRate(rate);
    EXPECT_TRUE(core->events.empty());
    EXPECT_EQ(core->GetSampleRate(), 96000.0f);
    core->SetSampleRate(1000000.0f);
    EXPECT_EQ(core->GetSampleRate(), 1000000.0f);
}

TEST_F(PluginCoreTest, BlockSizeTakenWhenAHookFailsHasBuffersOfThatSize) {
    // By the time the hook runs the new size is in force, so the buffers must have grown already;
    // otherwise the 4096-frame accumulate below would run past ones sized for 1024.
    struct Throwing : TestCore {
        using TestCore::TestCore;
        void OnBlockSizeChange(int) override { throw std::runtime_error("hook"); }
    } throwing(&platform, {2, 2});
    EXPECT_THROW(throwing.SetBlockSize(4096), std::runtime_error);
    ASSERT_EQ(throwing.GetBlockSize(), 4096);
    std::vector<float> outLeft(4096, 0.25f), outRight(4096, 0.25f);
    float* out[2] = {outLeft.data(), outRight.data()};
    throwing.ProcessHostBlock(nullptr, out, 4096, true, 0);
    EXPECT_EQ(throwing.frameCounts, std::vector<int>{4096});
    EXPECT_EQ(outLeft[4095], 0.75f);
    EXPECT_EQ(outRight[4095], 0.75f);
}

TEST_F(PluginCoreTest, HookThatThrowsStillEndsTheInternalChange) {
    struct Throwing : TestCore {
        using TestCore::TestCore;
        void OnBlockSizeChange(int) override { throw std::runtime_error("hook"); }
    } throwing(&platform, {1, 1});
    // The flag must be ended during unwinding, or the core would look as if it were changing
    // itself from then on.
    EXPECT_THROW(throwing.SetBlockSize(256), std::runtime_error);
    EXPECT_FALSE(throwing.IsInternalChange());
}

TEST_F(PluginCoreTest, OverlongHostBlockGoesThroughInAnnouncedPieces) {
    core->SetBlockSize(4);
    std::vector<float> outLeft(10, 0.25f), outRight(10, 0.25f);
    float* out[2] = {outLeft.data(), outRight.data()};
    // 10 frames at a size of 4 make pieces of 4, 4 and 2. Only the first carries the
    // first-bypassed mark, and the output pointers move along with the pieces, or the samples from
    // 4 on would not all become 0.75.
    core->ProcessHostBlock(nullptr, out, 10, true, 1);
    EXPECT_EQ(core->frameCounts, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(core->states, (std::vector<BypassState>{kBypassFirstBypassed, kBypassBypassed, kBypassBypassed}));
    for (float sample : outLeft)
        EXPECT_EQ(sample, 0.75f);
    core->ProcessHostBlock(nullptr, out, 0, true, 1); // an empty block is harmless
    EXPECT_EQ(core->frameCounts.back(), 0);
}

TEST_F(PluginCoreTest, EachPieceOfAnOverlongBlockSeesItsOwnPartOfTheSideChain) {
    struct Keyed : TestCore {
        using TestCore::TestCore;
        void ProcessAudio(float** in, float** out, int frames, BypassState state) override {
            // The side chain pointer has to advance with the pieces, giving samples 0, 4 and 8,
            // and be put back after the block, as the last check requires.
            firstKeys.push_back(GetSideChainInput()[0]);
            TestCore::ProcessAudio(in, out, frames, state);
        }
        std::vector<float> firstKeys;
    } keyed(&platform, {2, 2});
    keyed.SetBlockSize(4);
    std::vector<float> key{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, left(10), right(10);
    float* out[2] = {left.data(), right.data()};
    keyed.SetSideChainInput(key.data());
    keyed.ProcessHostBlock(nullptr, out, 10, false, 0);
    EXPECT_EQ(keyed.firstKeys, (std::vector<float>{0, 4, 8}));
    EXPECT_EQ(keyed.GetSideChainInput(), key.data());
}

TEST_F(PluginCoreTest, ProcessWrapperAllocatesNothing) {
    std::vector<float> inLeft(1024, 0.1f), inRight(1024, 0.1f), outLeft(1024, 0.2f), outRight(1024, 0.2f);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    core->SetBlockSize(256);
    // TestCore appends to both lists for each piece. These calls make 9 entries, 4 + 4 + 1, so 64
    // leaves no growth to be counted as the wrapper's.
    core->states.reserve(64);
    core->frameCounts.reserve(64);
    const std::size_t before = ThreadAllocationCount();
    for (int bypass : {0, 1, 1, 0})
        core->ProcessHostBlock(in, out, 256, true, bypass);
    core->ProcessHostBlock(in, out, 1024, true, 0); // in pieces
    core->ProcessHostBlock(in, out, 100, false, 0);
    EXPECT_EQ(ThreadAllocationCount(), before);
}

TEST_F(PluginCoreTest, ResetMetersClearsTheEditorsClipIndicatorsAndThePlatformsOnRequest) {
    ConfigListener listener(*core);
    core->ResetMeters();
    EXPECT_EQ(core->events, (std::vector<std::string>{"clcl"}));
    EXPECT_EQ(platform.clipClears, 0);
    core->ClearPlatformClipIndicators();
    EXPECT_EQ(platform.clipClears, 1);
}

TEST_F(PluginCoreTest, LatencyAndEditorQuestionsGoToThePlatform) {
    // Stores the latency without a notice: the single notice counted below comes from the second
    // call.
    core->SetLatency(64);
    EXPECT_EQ(platform.latency, 64);
    core->SetLatencyAndNotifyHost(128);
    EXPECT_EQ(platform.latency, 128);
    EXPECT_EQ(platform.latencyNotices, 1);
    platform.editorOpen = true;
    EXPECT_TRUE(core->IsEditorOpen());
    EXPECT_EQ(core->GetEditor(), nullptr); // the host's view, not the editor member
    float key[4] = {};
    core->SetSideChainInput(key);
    EXPECT_EQ(core->GetSideChainInput(), key);
}

TEST_F(PluginCoreTest, DestructionWithdrawsTheClassesAndGivesBackTheMetaClass) {
    ConfigListener listener(*core);
    // One use per core. The last core to go releases the meta class, after which GetMetaClass
    // gives null.
    EXPECT_EQ(GetMetaClassUseCount(), 1);
    auto second = std::make_unique<TestCore>(&platform, ChannelConfiguration{1, 1});
    EXPECT_EQ(GetMetaClassUseCount(), 2);
    second.reset();
    core.reset();
    EXPECT_EQ(listener.destroyed, 2);
    EXPECT_FALSE(listener.IsSubscribed(1));
    EXPECT_EQ(GetMetaClass(), nullptr);
    // The listener outlives the core it was constructed with, so it is detached before its own
    // destructor runs.
    listener.SetServices(nullptr);
}

class MonoCoreTest : public PluginCoreTest {
protected:
    MonoCoreTest() : PluginCoreTest({1, 1}) {}
};

TEST_F(MonoCoreTest, MonoInstanceAccumulatesItsOneChannel) {
    std::vector<float> outMono(16, 0.25f);
    // A one-element array: any access to a second channel would run past it.
    float* out[1] = {outMono.data()};
    core->ProcessHostBlock(nullptr, out, 16, true, 0);
    EXPECT_EQ(outMono[15], 0.75f);
}

} // namespace

namespace {

TEST(PluginCoreWithoutPlatformTest, ProductUnderTestRunsWithoutAHost) {
    // A plain TEST, as the fixture always supplies a platform. With null, questions get neutral
    // answers and calls meant for the host must simply return; of the post and the set, one value
    // in all reaches the product.
    TestCore core(nullptr, {2, 2});
    EXPECT_EQ(core.GetHostName(), "");
    EXPECT_FALSE(core.IsEditorOpen());
    core.SetLatency(10);
    core.SetLatencyAndNotifyHost(10);
    core.ClearPlatformClipIndicators();
    core.PostParameterToHost('inGn', 1.0f, true);
    core.SetParameterValue(core.GetPluginMetaClass()->GetParameterById('inGn'), 2.0f);
    EXPECT_EQ(core.applied.size(), 1u);
}

} // namespace

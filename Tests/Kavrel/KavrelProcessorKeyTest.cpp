// The key path: key sources, key filters, key gain, RMS and peak detection, and key audition.
// Detected levels are read from level meter 0 (the block's highest detector level, dB).
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/EngineFixture.h"
#include "Tests/VSTOrvak/Support/FilterReference.h"
#include "VSTOrvak/Source/Filters.h"

// Feeds constants and sines through a two-channel engine and compares what the key path makes of
// them with values worked out by hand or from a reference filter response. The fixture owns the
// engine: a test changes the workspace, then Level runs a second of signal and reads the
// detector's level in dB. Settings and detector state carry over from run to run within a test, so
// a plain level has to be measured before a filter is switched on.
QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

constexpr double kRate = 44100.0;

class Key : public ::testing::Test {
protected:
    Key() : e(2) {}

    // Runs left and right (and the side chain) for a second; the detector level of the last block.
    double Level(const std::vector<float>& left, const std::vector<float>& right,
                 const std::vector<float>* sideChain = nullptr) {
        last = e.Run({left, right}, 512, sideChain);
        return e.common->GetLevelMeter(0)->GetLastLevel();
    }
    double DcLevel(double left, double right, const std::vector<float>* sideChain = nullptr) {
        return Level(Constant(left, 44100), Constant(right, 44100), sideChain);
    }
    // With two channels, -1 mixes both inputs, 0 and 1 pick the left and right one, and 2 is the
    // side chain.
    void SetKeyInput(int value) { e.ws().GetKeyInputController()->SetValueSilently(value); }
    // A key filter of a type, with its settings (type first: it brings back the type's own).
    void SetFilter(int index, int type, float hz, float gainDb, float shape) {
        e.ws().GetKeyFilterTypeController(index)->SetValue(type);
        e.ws().SetKeyFilterFreq(index, hz, true);
        e.ws().SetKeyFilterGain(index, gainDb, true);
        e.ws().SetKeyFilterShape(index, shape, true);
        e.ws().SetKeyFilterEnabled(index, true, true);
    }

    Engine e;
    std::vector<std::vector<float>> last;
};

TEST_F(Key, SourcesMixOrPickTheInputsOrTakeTheSideChain) {
    e.ws().SetInputGain(6.0f, false);
    const double gain = std::pow(10.0, 6.0 / 20.0);
    const std::vector<float> side = Constant(0.1, 44100);
    struct Case {
        int keyInput;
        const std::vector<float>* sideChain;
        double expected;
    };
    // With a gain of 1.995 the expected levels are about -6.04, -0.02, -54, -20 and -6.02 dB, in
    // this order. One engine runs them all, so the second of signal must also be long enough for
    // the level to fall from the case before.
    const Case cases[] = {
        {-1, nullptr, Db(0.25 * gain)}, // both: the mean, half the left alone
        {0, nullptr, Db(0.5 * gain)},
        {1, nullptr, Db(0.001 * gain)},
        {2, &side, Db(0.1)},   // the side chain is not input-gained
        {2, nullptr, Db(0.5)}, // no side chain: input 0, still not input-gained
    };
    for (const Case& c : cases) {
        SetKeyInput(c.keyInput);
        // The mix case leaves the right input out of its expected value: the true mean, 0.2505, is
        // only 0.017 dB above 0.25, well inside the tolerance.
        EXPECT_NEAR(DcLevel(0.5, 0.001, c.sideChain), c.expected, 0.05) << c.keyInput;
    }
}

TEST_F(Key, KeyGainScalesTheKeyAndSilenceSitsAtTheBottomOfTheRange) {
    e.ws().SetKeyGain(10.0f, false);
    EXPECT_NEAR(DcLevel(0.1, 0.1), -10.0, 0.05);
    e.ws().SetKeyGain(0.0f, false);
    // Zero has no finite level in dB, so the range ends at -120 dB; the level has a second to fall
    // there from -10 dB.
    EXPECT_FLOAT_EQ(float(DcLevel(0.0, 0.0)), -120.0f);
}

TEST_F(Key, PeakDetectionNeverReportsLessThanRms) {
    const std::vector<float> sine = Sine(0.5, 1000.0, kRate, 44100);
    const double peak = Level(sine, sine);
    e.ws().GetRMSController()->SetValueSilently(1);
    const double rms = Level(sine, sine);
    EXPECT_NEAR(peak, Db(0.5), 0.05);
    EXPECT_NEAR(rms, Db(0.5 / std::sqrt(2.0)), 0.1);
    EXPECT_GE(peak, rms);
}

struct FilterCase {
    int keyType;
    FilterType type;
    double f0, gainDb, sineHz;
};

// Key already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KeyFilter : public Key, public ::testing::WithParamInterface<FilterCase> {};

// A sine on the side chain through one key filter: the RMS level moves by |H| of the filter's
// analog prototype at the sine's frequency.
TEST_P(KeyFilter, MovesTheDetectedLevelByItsResponse) {
    const FilterCase& c = GetParam();
    e.ws().GetRMSController()->SetValueSilently(1);
    SetKeyInput(2);
    const std::vector<float> side = Sine(0.3, c.sineHz, kRate, 44100);
    const std::vector<float> silent = Constant(0.0, 44100);
    const double plain = Level(silent, silent, &side);
    SetFilter(1, c.keyType, float(c.f0), float(c.gainDb), 0.3f);
    Filter* filter = e.processor->GetKeyFilter(1, nullptr);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(GetFilterType(filter), c.type);
    // Reads the shape back from the filter in its own unit, so the expected response doesn't
    // depend on how 0.3 is mapped. The first parameter that the type's mask contains wins, in the
    // order Q, slope, bandwidth.
    const std::int32_t mask = GetFilterParameterMask(c.type);
    const double shape = GetFilterParameter(filter, mask & kFilterParamQ       ? kFilterParamQ
                                                    : mask & kFilterParamSlope ? kFilterParamSlope
                                                                               : kFilterParamBandwidth);
    // Response takes one shape number. Only a type with a bandwidth and no Q needs its octaves
    // turned into Q; a Q or a slope goes through unchanged.
    const double q = mask & kFilterParamBandwidth && !(mask & kFilterParamQ)
                         ? FilterReference::BandwidthToQ(c.f0 / kRate, shape)
                         : shape;
    const double response = std::abs(FilterReference::Response(c.type, c.gainDb, c.f0 / kRate, q, c.sineHz / kRate));
    EXPECT_NEAR(Level(silent, silent, &side) - plain, Db(response), 0.05);
}

// The notch is measured at 1200 Hz, beside its centre: at 1000 Hz the response is zero and has no
// finite level in dB.
INSTANTIATE_TEST_SUITE_P(Kinds, KeyFilter,
                         ::testing::Values(FilterCase{kKeyFilterHighPass, kFilterHipass, 1000.0, 0.0, 250.0},
                                           FilterCase{kKeyFilterLowPass, kFilterLowpass, 1000.0, 0.0, 3000.0},
                                           FilterCase{kKeyFilterParametric, kFilterParametricEQ, 2000.0, 12.0, 2000.0},
                                           FilterCase{kKeyFilterHighShelf, kFilterHiShelfEQ, 2000.0, -12.0, 8000.0},
                                           FilterCase{kKeyFilterNotch, kFilterBandReject, 1000.0, 0.0, 1200.0}));

TEST_F(Key, AllThreeFiltersInSeries) {
    e.ws().GetRMSController()->SetValueSilently(1);
    SetKeyInput(2);
    const std::vector<float> side = Sine(0.3, 1000.0, kRate, 44100);
    const std::vector<float> silent = Constant(0.0, 44100);
    const double plain = Level(silent, silent, &side);
    SetFilter(0, kKeyFilterParametric, 1000.0f, 6.0f, 0.3f);
    SetFilter(1, kKeyFilterParametric, 1000.0f, 6.0f, 0.3f);
    SetFilter(2, kKeyFilterParametric, 1000.0f, -3.0f, 0.3f);
    EXPECT_NEAR(Level(silent, silent, &side) - plain, 9.0, 0.05); // peaks multiply
}

TEST_F(Key, ADisabledFilterLeavesTheKeyButFollowsTheWorkspace) {
    SetKeyInput(2);
    const std::vector<float> side = Sine(0.3, 250.0, kRate, 44100);
    const std::vector<float> silent = Constant(0.0, 44100);
    const double plain = Level(silent, silent, &side);
    SetFilter(0, kKeyFilterHighPass, 2000.0f, 0.0f, 0.3f);
    e.ws().SetKeyFilterEnabled(0, false, true);
    bool enabled = true;
    Filter* filter = e.processor->GetKeyFilter(0, &enabled);
    EXPECT_FALSE(enabled);
    // A second-order high-pass at 2000 Hz would take about 36 dB off a tone three octaves lower,
    // so this fails if the filter still runs.
    EXPECT_NEAR(Level(silent, silent, &side), plain, 1e-3);
    e.ws().SetKeyFilterFreq(0, 3000.0f, true);
    // The filter stores its frequency as a fraction of the sample rate, 3000 / 44100 = 0.068. The
    // pointer was fetched before the edit, so the change has to reach that same object.
    EXPECT_NEAR(GetFilterParameter(filter, kFilterParamFrequency) * kRate, 3000.0, 0.01);
}

TEST_F(Key, ChoosingATypeAgainBringsBackItsSettings) {
    SetFilter(0, kKeyFilterHighPass, 2000.0f, 0.0f, 0.4f);
    e.ws().GetKeyFilterTypeController(0)->SetValue(kKeyFilterLowPass);
    e.ws().SetKeyFilterFreq(0, 500.0f, true);
    // A filter slot keeps separate settings for each type: the 500 Hz given to the low-pass must
    // not overwrite the high-pass's 2000 Hz, and the last switch checks the other direction.
    e.ws().GetKeyFilterTypeController(0)->SetValue(kKeyFilterHighPass);
    EXPECT_NEAR(e.ws().GetKeyFilterFreq(0), 2000.0f, 0.01f);
    EXPECT_NEAR(e.ws().GetKeyFilterShape(0), 0.4f, 1e-5f);
    e.ws().GetKeyFilterTypeController(0)->SetValue(kKeyFilterLowPass);
    EXPECT_NEAR(e.ws().GetKeyFilterFreq(0), 500.0f, 0.01f);
}

TEST_F(Key, ShapeReadOutsConvertBothWays) {
    struct Case {
        int type;
        float shape;
        float display;
    };
    // Q 0.1 .. 10, slope 1/3 .. 1 shown as 6 x S, bandwidth 0.02 .. 4 octaves.
    const Case cases[] = {{kKeyFilterHighPass, 0.5f, 0.1f + 0.5f * 9.9f},
                          {kKeyFilterHighShelf, 0.5f, 6.0f * (1.0f / 3.0f + 0.5f * (2.0f / 3.0f))},
                          {kKeyFilterParametric, 0.25f, 0.02f + 0.25f * 3.98f}};
    for (const Case& c : cases) {
        // The conversion depends on the slot's current type, so the type is chosen first. The
        // three read-outs are 5.05, 4.0 and 1.015.
        e.ws().GetKeyFilterTypeController(2)->SetValue(c.type);
        EXPECT_NEAR(e.processor->ShapeToDisplay(2, c.shape), c.display, 1e-4f) << c.type;
        EXPECT_NEAR(e.processor->ShapeFromDisplay(2, c.display), c.shape, 1e-5f) << c.type;
        e.ws().SetKeyFilterShape(2, c.shape, true);
        EXPECT_NEAR(e.processor->GetKeyFilterShape(2), c.shape, 1e-5f) << c.type;
    }
}

// Counts 'kfrs' with its argument.
class ResponseListener {
public:
    ResponseListener(PluginServices& services, KavrelProcessor& p) : mServices(services), mP(p) {
        // The server gets this object's address as the target word, so the listener must stay at
        // one place in memory until its destructor unsubscribes.
        mSub = services.GetMessagingServer()->Subscribe(p.GetMsgClassId(KavrelProcessor::kMsgClass), &Heard,
                                                        reinterpret_cast<MsgWord>(this), 0);
    }
    ~ResponseListener() {
        mServices.GetMessagingServer()->Unsubscribe(mP.GetMsgClassId(KavrelProcessor::kMsgClass), mSub);
    }
    std::vector<MsgWord> heard;

private:
    // Static, because a plain function pointer can't carry an object; the target word gives the
    // listener back. Other codes of the same message class are ignored.
    static void Heard(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord a, MsgWord) {
        if (code == KavrelProcessor::kMsgKeyFilterResponse)
            reinterpret_cast<ResponseListener*>(target)->heard.push_back(a);
    }
    // Both references are borrowed and used again in the destructor, so the engine has to outlive
    // the listener.
    PluginServices& mServices;
    KavrelProcessor& mP;
    MsgSubscriptionId mSub;
};

TEST_F(Key, ResponseChangesAreAnnounced) {
    ResponseListener listener(e.core, *e.processor);
    e.ws().SetKeyFilterFreq(1, 3000.0f, true);
    e.ws().SetKeyFilterEnabled(2, true, true);
    e.ws().SetKeyFilterFreq(1, 3000.0f, false); // silent: nothing
    EXPECT_EQ(listener.heard, (std::vector<MsgWord>{1, 2}));
    listener.heard.clear();
    e.common->GetWorkspaceSelector()->SetValue(1);
    ASSERT_FALSE(listener.heard.empty());
    // A workspace switch ends with -1 in place of a filter index; messages before it are allowed.
    EXPECT_EQ(listener.heard.back(), -1);
    listener.heard.clear();
    e.ws().GetKeyFilterTypeController(0)->SetValue(kKeyFilterBandPass);
    ASSERT_FALSE(listener.heard.empty());
    EXPECT_EQ(listener.heard.back(), 0);
}

TEST_F(Key, AuditionSendsTheRawOrProcessedKeyOut) {
    e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    e.ws().SetKeyGain(6.0f, false);
    e.ws().SetInputGain(-6.0f, false);
    const double keyGain = std::pow(10.0, 6.0 / 20.0), inputGain = std::pow(10.0, -6.0 / 20.0);
    struct Case {
        int audition;
        double expected;
    };
    // Left 0.4, right 0.2: the raw key is their mean; "Out" key- and input-gained.
    const double key = 0.3, processed = 0.3 * keyGain * inputGain;
    // "Processed Key": the processed key through the dynamics at its own level (-10.5 dB, zone 3
    // at 15:6), output gain 1 after.
    const double level = Db(processed);
    // Worked through: 0.3 is -10.46 dB, 4.54 dB above the threshold at -15, which adds 4.54 / 2.5
    // = 1.82 dB to -27. The result, -25.18 dB, is an amplitude of 0.055.
    const double compressed = std::pow(10.0, (-27.0 + (level + 15.0) / 2.5) / 20.0);
    const Case cases[] = {{1, key}, {2, processed}, {3, compressed}};
    for (const Case& c : cases) {
        e.common->GetKeyAuditionController()->SetValue(c.audition);
        const auto out = e.Run({Constant(0.4, 44100), Constant(0.2, 44100)});
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR(out[ch].back(), c.expected, c.expected * 0.006) << "mode " << c.audition;
    }
}

} // namespace

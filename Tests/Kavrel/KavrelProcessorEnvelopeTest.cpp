// Time behaviour of the gain: attack and release follow the one-pole coefficient of their zone,
// release is held to the 0.5 s cap for 0.1 s after the level last rose, a curve change bounds
// attack and release to the 20 ms and 2 s coefficients for int(rate x 0.005) samples, and
// expander zones lengthen the shortest attacks. The references are the closed forms of the
// one-pole recursion, g(n) - T = (g(0) - T) (1 - c)^n.
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/EngineFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

constexpr double kRate = 44100.0;

// The gain applied to each sample of a DC input (no look-ahead), dB.
std::vector<double> GainsOf(const std::vector<float>& out, double input) {
    std::vector<double> g(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        g[i] = Db(double(out[i]) / input);
    return g;
}

double Amplitude(double db) { return std::pow(10.0, db / 20.0); }

// The decay per sample of g - target between two samples, as ln(1 - c).
double DecayPerSample(const std::vector<double>& g, double target, std::size_t n1, std::size_t n2) {
    return std::log((g[n2] - target) / (g[n1] - target)) / double(n2 - n1);
}

class Envelope : public ::testing::Test {
protected:
    Envelope() : e(1, float(kRate)) {}

    // A compressor: zone 0 ratio 1, zones 1 to 3 compress.
    void Compressor() { e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21}); }
    // Zone 0 compresses 2:1 just above -40 dB; below it the gain is 0 dB.
    void ReleaseMap() { e.SetMap({-40, -30, -20, -10, 0}, {-40, -35, -27, -18, -8}); }

    // Runs a DC level (dB) for a number of samples; returns the gains.
    std::vector<double> Hold(double db, std::size_t frames, int block = 512) {
        return GainsOf(e.RunAll(Constant(Amplitude(db), frames), block)[0], Amplitude(db));
    }

    Engine e;
};

TEST_F(Envelope, AttackFollowsTheCoefficientOfTheZoneTheLevelIsIn) {
    Compressor();
    e.SetTimes(0.001f, 0.2f);
    e.ws().SetZoneAttack(2, 0.01f, false);
    e.Refresh();
    Hold(-50.0, 44100); // zone 0: no gain change, and every smoothing settled
    const std::vector<double> g = Hold(-20.0, 22050);
    const double target = g.back();
    EXPECT_NEAR(target, -35.0 + 10.0 / 1.875 + 20.0, 0.05);
    const double c = ReferenceDecayCoefficient(0.01, kRate);
    for (std::size_t n : {0u, 10u, 100u, 441u, 1000u, 2000u})
        EXPECT_NEAR((g[n] - target) / (0.0 - target), std::pow(1.0 - c, double(n + 1)), 2e-3) << n;
}

TEST_F(Envelope, ReleaseIsHeldToTheCapForATenthOfASecondThenRunsAtTheZonesSpeed) {
    ReleaseMap();
    e.SetTimes(0.001f, 0.05f);
    Hold(-36.0, 44100); // zone 0 at 2:1: -2 dB
    // Down below the map: the target is the gain below it (0 dB) and the release that of the
    // first zone; the detector's RMS passes the first boundary within 15 ms.
    const std::vector<double> g = Hold(-80.0, 13230);
    EXPECT_NEAR(g.back(), 0.0, 1e-3);
    const double cap = ReferenceDecayCoefficient(0.5, kRate);
    const double own = ReferenceDecayCoefficient(0.05, kRate);
    // The hold lasts int(rate x 0.1) samples from the last rise.
    EXPECT_NEAR(DecayPerSample(g, 0.0, 1323, 3969), std::log(1.0 - cap), 1e-2 * -std::log(1.0 - cap));
    EXPECT_NEAR(DecayPerSample(g, 0.0, 4630, 4850), std::log(1.0 - own), 1e-2 * -std::log(1.0 - own));
}

TEST_F(Envelope, SlowReleaseIsNotSpedUpByTheCap) {
    ReleaseMap();
    e.SetTimes(0.001f, 2.0f);
    Hold(-36.0, 44100);
    const std::vector<double> g = Hold(-80.0, 13230);
    const double own = ReferenceDecayCoefficient(2.0, kRate);
    EXPECT_NEAR(DecayPerSample(g, 0.0, 1323, 3969), std::log(1.0 - own), 1e-2 * -std::log(1.0 - own));
    EXPECT_NEAR(DecayPerSample(g, 0.0, 4630, 13000), std::log(1.0 - own), 1e-2 * -std::log(1.0 - own));
}

TEST_F(Envelope, CurveChangeBoundsTheAttackToTwentyMillisecondsForAWhile) {
    Compressor();
    e.SetTimes(0.0005f, 0.2f);
    Hold(-50.0, 44100);
    const int bound = int(kRate * 0.005);
    ASSERT_EQ(bound, 220);
    e.processor->RebuildIOMapTables();
    const std::vector<double> g = Hold(-20.0, 22050);
    const double target = g.back();
    const double bounded = ReferenceDecayCoefficient(0.02, kRate);
    for (std::size_t n : {0u, 50u, 150u, 219u})
        EXPECT_NEAR((g[n] - target) / -target, std::pow(1.0 - bounded, double(n + 1)), 2e-3) << n;
    // Then the zone's own attack: far faster than the bound.
    const double own = ReferenceDecayCoefficient(0.0005, kRate);
    const double at = (g[221] - target) / -target;
    EXPECT_NEAR((g[231] - target) / -target, at * std::pow(1.0 - own, 10.0), 2e-3);

    // Without a curve change the same step is not bounded.
    Hold(-50.0, 44100);
    const std::vector<double> free = Hold(-20.0, 512);
    EXPECT_NEAR((free[50] - target) / -target, std::pow(1.0 - own, 51.0), 2e-3);
}

TEST_F(Envelope, CurveChangeBoundsTheReleaseToTwoSecondsForAWhile) {
    ReleaseMap();
    e.SetTimes(0.001f, 0.05f);
    Hold(-36.0, 44100);
    const std::vector<double> before = Hold(-80.0, 1024, 1024); // into the hold, below the map
    e.processor->RebuildIOMapTables();
    const std::vector<double> g = Hold(-80.0, 1024, 1024);
    const double bounded = ReferenceDecayCoefficient(2.0, kRate);
    const double cap = ReferenceDecayCoefficient(0.5, kRate);
    EXPECT_NEAR(DecayPerSample(g, 0.0, 10, 210), std::log(1.0 - bounded), 2e-2 * -std::log(1.0 - bounded));
    EXPECT_NEAR(DecayPerSample(g, 0.0, 300, 1000), std::log(1.0 - cap), 1e-2 * -std::log(1.0 - cap));
    EXPECT_LT(before.back(), 0.0);
}

TEST_F(Envelope, ExpanderZonesLengthenTheShortestAttacks) {
    // Zone 0 compresses 2:1, zone 1 expands 0.5:1, zones 2 and 3 are unity: from zone 1 up the
    // shortest attacks are lengthened.
    e.SetMap({-80, -60, -50, -40, 0}, {-80, -70, -50, -40, 0});
    e.SetTimes(0.00002f, 0.2f);
    const double mapped = 0.0011 - (0.00108 / 0.0011) * 0.5 * 0.001; // about 0.61 ms
    EXPECT_NEAR(mapped, 0.000609, 1e-6);
    // Entry z + 1 serves zone z; entry 0 the levels below the first zone.
    EXPECT_NEAR(e.processor->GetAttackCoefficient(1), ReferenceDecayCoefficient(0.00002, kRate), 1e-6);
    for (int z = 1; z < 5; ++z)
        EXPECT_NEAR(e.processor->GetAttackCoefficient(z + 1), ReferenceDecayCoefficient(mapped, kRate), 1e-6) << z;
    EXPECT_FLOAT_EQ(e.processor->GetAttackCoefficient(0), e.processor->GetAttackCoefficient(1));

    // Attacks of 1.1 ms and more keep their time; releases never change.
    e.SetTimes(0.002f, 0.3f);
    for (int z = 0; z < 5; ++z) {
        EXPECT_NEAR(e.processor->GetAttackCoefficient(z + 1), ReferenceDecayCoefficient(0.002, kRate), 1e-6);
        EXPECT_NEAR(e.processor->GetReleaseCoefficient(z + 1), ReferenceDecayCoefficient(0.3, kRate), 1e-6);
    }

    // A compressor keeps even the shortest attack.
    e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    e.SetTimes(0.00002f, 0.2f);
    for (int z = 0; z < 5; ++z)
        EXPECT_NEAR(e.processor->GetAttackCoefficient(z + 1), ReferenceDecayCoefficient(0.00002, kRate), 1e-6);
}

TEST_F(Envelope, ExpanderAttackFloorShowsInTheGain) {
    e.SetMap({-80, -60, -50, -40, 0}, {-80, -70, -50, -40, 0});
    e.SetTimes(0.00002f, 0.2f);
    Hold(-55.0, 44100);                              // zone 1 expands: -70 + (-55 + 60) * 2 = -60, gain -5 dB
    const std::vector<double> g = Hold(-45.0, 4410); // zone 2, unity: gain 0 dB
    const double start = -5.0, target = g.back();
    EXPECT_NEAR(target, 0.0, 0.05);
    const double c = ReferenceDecayCoefficient(0.0011 - (0.00108 / 0.0011) * 0.5 * 0.001, kRate);
    for (std::size_t n : {0u, 5u, 20u, 40u})
        EXPECT_NEAR((g[n] - target) / (start - target), std::pow(1.0 - c, double(n + 1)), 5e-3) << n;
}

} // namespace

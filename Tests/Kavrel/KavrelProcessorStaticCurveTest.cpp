// The settled gain of the engine against the transfer law of its map: for a level L in zone z
// (z the highest active boundary at or below L) the output level is out[z] + (L - in[z]) / ratio,
// below the first active boundary the gain below it, above Max In the top zone's slope.
#include <gtest/gtest.h>

#include "Tests/Kavrel/Support/EngineFixture.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using namespace EngineSignals;

// The output level (dB) that the map gives a settled level (dB), from the workspace's own
// boundaries in double precision.
double TransferLaw(KavrelWorkspace& ws, double level) {
    const int first = ws.GetFirstActiveZone();
    const int top = ws.GetTopBoundary();
    const auto in = [&](int b) { return double(ws.GetZoneBoundary(b, false)); };
    const auto out = [&](int b) { return double(ws.GetZoneBoundary(b, true)); };
    if (level <= in(first))
        return level + out(first) - in(first);
    int z = first;
    while (z < top && in(z + 1) <= level)
        ++z;
    const auto ratioOf = [&](int zone) { return (in(zone + 1) - in(zone)) / (out(zone + 1) - out(zone)); };
    // Above Max In: 1, or with the extension the ratio of the zone below.
    const double topRatio = ws.GetTopZoneRatioExtController()->GetValue() != 0 ? ratioOf(top - 1) : 1.0;
    const double ratio = z < top ? ratioOf(z) : topRatio;
    return out(z) + (level - in(z)) / ratio;
}

struct CurveCase {
    const char* name;
    std::vector<float> in, out;
    int firstActive;
};

class StaticCurve : public ::testing::TestWithParam<CurveCase> {};

// DC at levels across every zone, from below the first active boundary to above Max In; RMS
// and peak detection agree on DC.
TEST_P(StaticCurve, SettledDcFollowsTheTransferLaw) {
    const CurveCase& c = GetParam();
    for (bool rms : {true, false}) {
        for (double level : {-75.0, -62.0, -52.0, -43.0, -37.0, -31.0, -26.0, -18.0, -11.0, -4.0, -0.5, 3.0}) {
            Engine e(2);
            e.SetMap(c.in, c.out);
            e.ws().SetFirstActiveZone(c.firstActive, false);
            e.ws().GetRMSController()->SetValueSilently(rms ? 1 : 0);
            e.Refresh();
            const double amplitude = std::pow(10.0, level / 20.0);
            const auto out = e.RunAll(Constant(amplitude, 66150));
            const double expected = TransferLaw(e.ws(), level);
            EXPECT_NEAR(Db(out[0].back()), expected, 0.05) << c.name << " at " << level << " dB, rms " << rms;
            EXPECT_NEAR(Db(out[1].back()), expected, 0.05) << c.name << " at " << level << " dB, rms " << rms;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, StaticCurve,
    ::testing::Values(CurveCase{"compressor", {-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21}, 0},
                      CurveCase{"expander", {-80, -60, -45, -30, 0}, {-80, -70, -50, -30, 0}, 0},
                      CurveCase{"unity", {-40, -30, -20, -10, 0}, {-40, -30, -20, -10, 0}, 0},
                      CurveCase{"first zone 2", {-70, -50, -30, -15, 0}, {-70, -50, -20, -12, -6}, 2}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

// Above Max In the top zone's slope applies: 1:1, or with the extension that of the zone below.
TEST(StaticCurveTop, AboveMaxInFollowsTheTopZone) {
    for (bool extension : {false, true}) {
        for (double level : {1.0, 4.0, 9.0}) {
            Engine e(2);
            e.SetMap({-60, -45, -30, -15, -6}, {-60, -45, -35, -27, -23});
            e.ws().GetTopZoneRatioExtController()->SetValueSilently(extension ? 1 : 0);
            e.Refresh();
            const auto out = e.RunAll(Constant(std::pow(10.0, level / 20.0), 44100));
            const double expected = extension ? -23.0 + (level + 6.0) / (9.0 / 4.0) : -23.0 + level + 6.0;
            EXPECT_NEAR(Db(out[0].back()), expected, 0.05) << level << " extension " << extension;
            EXPECT_NEAR(TransferLaw(e.ws(), level), expected, 1e-9);
        }
    }
}

// A settled sine in RMS mode: the detector sees its RMS, so the output RMS is the input RMS
// moved by the law's gain at that level.
TEST(StaticCurveSine, RmsDetectedSineTakesTheGainOfItsRmsLevel) {
    for (double level : {-50.0, -33.0, -20.0, -8.0}) {
        Engine e(1);
        e.SetMap({-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
        e.ws().GetRMSController()->SetValueSilently(1);
        e.Refresh();
        const double rmsLevel = level;
        const double amplitude = std::pow(10.0, rmsLevel / 20.0) * std::sqrt(2.0);
        const auto out = e.RunAll(Sine(amplitude, 1000.0, 44100.0, 88200));
        const double expected = TransferLaw(e.ws(), rmsLevel);
        EXPECT_NEAR(Db(Rms(out[0], 66150, 88200)), expected, 0.05) << "at " << level << " dB RMS";
    }
}

} // namespace

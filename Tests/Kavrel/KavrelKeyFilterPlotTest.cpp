// The key-filter plot against filter responses worked out here from the filters' closed forms,
// and its marker drags with their modifier rules.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "Kavrel/Source/KavrelKeyFilterPlot.h"
#include "Tests/Kavrel/Support/KeySectionEditorFixture.h"
#include "VSTOrvak/Source/FilterTypes.h"

// Checks the key-filter plot by setting filters through the workspace and reading back the plot's
// curve values, painted pixels and marker positions. Expected curves come from the free helpers: a
// column becomes a frequency through the axis taper, and that frequency goes through a biquad
// response. Pointer tests drive the same editor with hover, press, drag and release, then check
// workspace values, selection and capture. The fixture disables all three filters first, so a test
// enables what it needs with SetFilter. The plot and helpers take frequencies as fractions of the
// rate, while the workspace holds Hz and dB.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

constexpr double kRate = 44100.0;
constexpr int kColumns = KavrelKeyFilterPlot::kWidth - 2;

// Maps 0 to 0 and 1 to 1 with a logarithmic bend set by c. With c = 0.7, y = 0.5 gives log(1.2 /
// 0.7) / log(1.7 / 0.7) = 0.607, so the middle of the axis lies past the middle of the log range.
double LogTaperInverse(double y, double c) {
    return (std::log10(y + c) - std::log10(c)) / (std::log10(1.0 + c) - std::log10(c));
}

// The frequency of a column, as a fraction of the rate: 10 Hz .. min(20 kHz, rate / 2) on the
// plot's taper.
double ColumnFrequency(int x, double rate) {
    // Both ends are capped at 0.5, half the rate: at 32 kHz the upper end would be 20000 / 32000 =
    // 0.625 and becomes 0.5, or 16 kHz.
    const double low = std::log10(std::min(10.0 / rate, 0.5));
    const double high = std::log10(std::min(20000.0 / rate, 0.5));
    // Negative columns count as column 0, but a column past the last one extrapolates, which the x
    // + 1 lookups in the tests rely on. At 44.1 kHz the middle of the axis is 10 * 2000^0.607,
    // about 1012 Hz.
    return std::pow(10.0, low + (high - low) * LogTaperInverse(double(std::max(x, 0)) / (kColumns - 1), 0.7));
}

// Biquad magnitude in dB at a fraction of the rate.
double BiquadDb(const double (&b)[3], const double (&a)[3], double f) {
    // The transfer function is evaluated on the unit circle, with z1 standing for a delay of one
    // sample and z2 for two.
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f);
    const std::complex<double> z2 = z1 * z1;
    return 20.0 * std::log10(std::abs(b[0] + b[1] * z1 + b[2] * z2) / std::abs(a[0] + a[1] * z1 + a[2] * z2));
}

// The library's bandwidth-to-Q relation at a centre frequency (fraction of the rate).
double BandwidthQ(double fc, double octaves) {
    // At 1000 / 44100 = 0.0227 and one octave this gives 0.982 / 2, a Q of about 0.491.
    return (0.99943435 - 0.70890266 * fc - 2.3372357 * fc * fc) / (2.0 * octaves);
}

// At the centre the response reduces to A / (1 / A) = A squared, which is why A uses gainDb / 40:
// 12 dB gives A = 1.995 and a peak of 3.98, or 12 dB again.
double PeakingDb(double fc, double gainDb, double octaves, double f) {
    const double A = std::pow(10.0, gainDb / 40.0), w0 = 2.0 * std::numbers::pi * fc;
    const double alpha = std::sin(w0) / (2.0 * BandwidthQ(fc, octaves));
    const double b[3] = {1.0 + alpha * A, -2.0 * std::cos(w0), 1.0 - alpha * A};
    const double a[3] = {1.0 + alpha / A, -2.0 * std::cos(w0), 1.0 - alpha / A};
    return BiquadDb(b, a, f);
}

// The numerator and denominator sums are both 2 - 2c at zero frequency, so the passband sits at 0
// dB. At fc the gain equals q, so 0.7071 gives -3 dB there.
double LowPassDb(double fc, double q, double f) {
    const double w0 = 2.0 * std::numbers::pi * fc, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    const double b[3] = {(1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0};
    const double a[3] = {1.0 + alpha, -2.0 * c, 1.0 - alpha};
    return BiquadDb(b, a, f);
}

class KeyFilterPlotTest : public ::testing::Test {
protected:
    // Opens the editor with the plot as its content and leaves the three filters disabled, so the
    // curve starts flat whatever the default settings are. The plot pointer is null until the
    // callback has run.
    void SetUp() override {
        editor.Open([this](Frame* content) { plot = new KavrelKeyFilterPlot(editor.kavrel.get(), content, 43, 170); });
        for (int i = 0; i < 3; ++i)
            ws().SetKeyFilterEnabled(i, false, true);
        editor.Flush();
    }

    KavrelWorkspace& ws() { return editor.ws(); }
    // Sets filter i completely, so no value left from the defaults affects the result. Enabling
    // comes after the other values, and the Flush at the end lets tests read pixels straight away.
    // The shape is the 0..1 control position, not a bandwidth or Q.
    void SetFilter(int i, int type, float hz, float gainDb, float shape) {
        ws().GetKeyFilterTypeController(i)->SetValue(type);
        ws().SetKeyFilterFreq(i, hz, true);
        ws().SetKeyFilterGain(i, gainDb, true);
        ws().SetKeyFilterShape(i, shape, true);
        ws().SetKeyFilterEnabled(i, true, true);
        editor.Flush();
    }
    // The marker of key filter i in plot coordinates.
    Point Marker(int i) {
        const int x = plot->FreqToX(ws().GetKeyFilterFreq(i) / float(kRate));
        return Point{x, KavrelKeyFilterPlot::GainToY(ws().GetKeyFilterGain(i))};
    }
    // Palette entries as used here: 0 is the curve line, 1 the guides, and 3 + i the marker of
    // filter i, so filter 2 has entry 5.
    COLORREF Colour(int i) { return plot->GetColour(i).ToColorValue(); }

    KeySectionEditor editor;
    KavrelKeyFilterPlot* plot = nullptr;
};

// Bandwidth 1 octave and Q 0.7071 on the shape control.
const float kOneOctave = (1.0f - 0.02f) / (4.0f - 0.02f);
// Both constants invert a linear 0..1 control, bandwidth running from 0.02 to 4 octaves and Q from
// 0.1 to 10. One octave is 0.98 / 3.98 = 0.246 and this Q is 0.607 / 9.9 = 0.0613.
const float kButterworthQ = (0.70710677f - 0.1f) / (10.0f - 0.1f);

TEST_F(KeyFilterPlotTest, AxisSpansTenHertzToTwentyKilohertzOrHalfTheRate) {
    EXPECT_NEAR(plot->FreqAt(0) * kRate, 10.0, 1e-3);
    EXPECT_NEAR(plot->FreqAt(kColumns - 1) * kRate, 20000.0, 0.05);
    for (int x : {20, 76, 130})
        EXPECT_NEAR(plot->FreqAt(x), ColumnFrequency(x, kRate), 3e-6 * ColumnFrequency(x, kRate)) << x;

    // A new rate has to move the axis as well: 20 kHz now exceeds half the rate, so the last
    // column must show 16 kHz.
    editor.kavrel->SetSampleRate(32000.0f);
    EXPECT_FLOAT_EQ(plot->GetLogHigh(), float(std::log10(0.5)));
    EXPECT_NEAR(plot->FreqAt(kColumns - 1) * 32000.0, 16000.0, 0.05);
    EXPECT_NEAR(plot->FreqAt(76), ColumnFrequency(76, 32000.0), 1e-6);
}

TEST_F(KeyFilterPlotTest, CurvesFollowTheClosedFormResponses) {
    // Filter 2 stays disabled, so its curve must be exactly flat while the other two follow their
    // formulas.
    SetFilter(1, kKeyFilterParametric, 1000.0f, 12.0f, kOneOctave);
    SetFilter(0, kKeyFilterLowPass, 5000.0f, 0.0f, kButterworthQ);
    for (int x = 0; x < kColumns; x += 7) {
        const double f = ColumnFrequency(x, kRate);
        // The column holding the centre shows the centre itself.
        const bool centre = f * kRate <= 1000.0 && 1000.0 < ColumnFrequency(x + 1, kRate) * kRate;
        // Near a narrow peak the column's own frequency can miss the top, so the expected value
        // uses the centre frequency in that one column.
        EXPECT_NEAR(plot->GetCurve(1)[x], PeakingDb(1000.0 / kRate, 12.0, 1.0, centre ? 1000.0 / kRate : f), 0.02) << x;
        EXPECT_NEAR(plot->GetCurve(0)[x], LowPassDb(5000.0 / kRate, 0.70710677, f), 0.02) << x;
        EXPECT_FLOAT_EQ(plot->GetCurve(2)[x], 0.0f) << x;
    }
    // Peak of about +12 dB at the centre column.
    const int centre = plot->FreqToX(1000.0f / float(kRate));
    EXPECT_NEAR(plot->GetCurve(1)[centre], 12.0, 0.01);

    // The drawn line passes through each column's point of the summed response.
    const int lowPass = plot->FreqToX(5000.0f / float(kRate));
    // Counts the pixels really compared, because the skips below could otherwise leave the loop
    // passing without a single check.
    int checked = 0;
    for (int x = 2; x < kColumns - 2; x += 5) {
        const double f = ColumnFrequency(x, kRate);
        const double row =
            47.0 - 2.0 * (PeakingDb(1000.0 / kRate, 12.0, 1.0, f) + LowPassDb(5000.0 / kRate, 0.70710677, f));
        // 0 dB is at row 47 and each dB takes two rows, so +6 dB is row 35. Points within 0.1 of a
        // row edge are skipped because a tiny numeric difference would change int(row). Columns
        // near either filter's frequency are skipped because a marker cross there can cover the
        // line.
        const double fraction = row - std::floor(row);
        if (row < 2.0 || row > 92.0 || fraction < 0.1 || fraction > 0.9 || std::abs(x + 1 - centre) <= 5 ||
            std::abs(x + 1 - lowPass) <= 5)
            continue;
        // Column x is painted at pixel x + 1, since the curve area has two columns fewer than the
        // plot.
        EXPECT_EQ(editor.PixelAt(*plot, x + 1, int(row)), Colour(0)) << x;
        ++checked;
    }
    EXPECT_GT(checked, 12);
    editor.WritePng("KeyFilterPlot.png");
}

TEST_F(KeyFilterPlotTest, DisabledFiltersDrawAStraightLineAtZeroDecibels) {
    // Runs over pixel columns 1 to kColumns, the inside of the plot, directly from the state SetUp
    // left. Testing row 46 too proves that the flat line does not spread upwards.
    for (int x = 1; x <= kColumns; ++x) {
        EXPECT_EQ(editor.PixelAt(*plot, x, 47), Colour(0)) << x;
        EXPECT_NE(editor.PixelAt(*plot, x, 46), Colour(0)) << x;
    }
}

TEST_F(KeyFilterPlotTest, NotchColumnAtItsOwnFrequencyShowsMinus160Decibels) {
    SetFilter(0, kKeyFilterNotch, 1000.0f, 0.0f, kOneOctave);
    // The column is searched with the test's own axis formula, so the check does not lean on
    // FreqToX. A value of -1 means not found and stops the test before it is used as an index.
    int centre = -1;
    for (int x = 0; x < kColumns; ++x)
        if (ColumnFrequency(x, kRate) * kRate <= 1000.0 && 1000.0 < ColumnFrequency(x + 1, kRate) * kRate)
            centre = x;
    ASSERT_GE(centre, 0);
    // A notch has zero gain at its centre, which would be minus infinity in dB, so the plot must
    // give a finite floor. The neighbouring column above -30 dB shows that the floor is confined
    // to the centre.
    EXPECT_NEAR(plot->GetCurve(0)[centre], -160.0f, 1e-3);
    EXPECT_GT(plot->GetCurve(0)[centre - 1], -30.0f);
}

TEST_F(KeyFilterPlotTest, MarkersOfEnabledFiltersAreCrossesLargestForTheSelected) {
    SetFilter(0, kKeyFilterParametric, 300.0f, 6.0f, kOneOctave);
    SetFilter(2, kKeyFilterParametric, 5000.0f, -6.0f, kOneOctave);
    ws().SetSelectedKeyFilter(2, true);
    editor.Flush();
    const Point m0 = Marker(0), m2 = Marker(2);
    // An unselected cross reaches 2 pixels from its centre but not 4, while the selected one below
    // reaches 4 both upwards and sideways.
    EXPECT_EQ(editor.PixelAt(*plot, m0.x + 2, m0.y), Colour(3));
    EXPECT_NE(editor.PixelAt(*plot, m0.x + 4, m0.y), Colour(3));
    EXPECT_EQ(editor.PixelAt(*plot, m2.x, m2.y - 4), Colour(5));
    EXPECT_EQ(editor.PixelAt(*plot, m2.x - 4, m2.y), Colour(5));
}

TEST_F(KeyFilterPlotTest, SwitchingWorkspacesShowsTheOtherWorkspacesFilters) {
    SetFilter(0, kKeyFilterParametric, 1000.0f, 12.0f, kOneOctave);
    const int centre = plot->FreqToX(1000.0f / float(kRate));
    ASSERT_NEAR(plot->GetCurve(0)[centre], 12.0, 0.05);
    KavrelEditorCommon& common = *editor.kavrel->GetEditorCommon();
    common.GetWorkspace(1)->SetKeyFilterEnabled(0, false, true);
    common.GetWorkspaceSelector()->SetValue(1);
    editor.Flush();
    EXPECT_FLOAT_EQ(plot->GetCurve(0)[centre], 0.0f);
    EXPECT_EQ(editor.PixelAt(*plot, centre + 1, 47), Colour(0));
    common.GetWorkspaceSelector()->SetValue(0);
    // Read without a Flush, so the curve must already hold the first workspace's response when
    // SetValue returns.
    EXPECT_NEAR(plot->GetCurve(0)[centre], 12.0, 0.05);
}

// A drag of a marker by (dx, dy) with modifiers held from the press.
struct DragCase {
    const char* name;
    bool control, shift;
    int dx, dy;
    // A false flag is a check as well: that parameter must keep its starting value even though the
    // pointer moved.
    bool frequencyMoves, gainMoves, shapeMoves;
    std::vector<std::uint32_t> touched; // of key filter 1
};

// WithParamInterface adds just the parameter access, so the fixture still has a single
// ::testing::Test base.
class KeyFilterDragTest : public KeyFilterPlotTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(KeyFilterDragTest, ModifiersChooseWhatTheDragChanges) {
    const DragCase& c = GetParam();
    // A gain of 0 dB and a shape of 0.5 leave room to move either way, so no case reaches a limit.
    SetFilter(0, kKeyFilterParametric, 1000.0f, 0.0f, 0.5f);
    const Point start = Marker(0);
    editor.SetModifiers(c.control, c.shift);
    editor.Press(*plot, start.x, start.y);
    ASSERT_NE(plot->GetDrag(), nullptr);
    // The host hears that the dragged parameters are touched.
    std::vector<std::uint32_t> touched;
    for (std::int32_t index : editor.root->GetFrameParameters(plot))
        touched.push_back(editor.kavrel->GetPluginMetaClass()->GetParameterByIndex(index)->mId);
    // Compared as a sequence, so the order matters too: frequency comes before gain.
    EXPECT_EQ(touched, c.touched);
    ASSERT_FALSE(editor.root->captureHooks.empty());
    EXPECT_TRUE(editor.root->captureHooks.back().started);
    EXPECT_EQ(editor.root->captureHooks.back().frame, plot);
    editor.DragTo(*plot, start.x + c.dx, start.y + c.dy);

    // Dragged frequencies are stored as whole Hz, hence the floor. The 1 Hz tolerance below covers
    // a rounding difference that pushes the floor to the neighbouring integer.
    const double expectedHz = std::floor(ColumnFrequency(start.x + c.dx, kRate) * kRate);
    if (c.frequencyMoves)
        EXPECT_NEAR(ws().GetKeyFilterFreq(0), expectedHz, 1.0);
    else
        EXPECT_FLOAT_EQ(ws().GetKeyFilterFreq(0), 1000.0f);
    EXPECT_EQ(ws().GetKeyFilterFreq(0), std::floor(ws().GetKeyFilterFreq(0)));
    // One pixel is half a dB and up is negative y, so dy = -8 gives +4 dB.
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), c.gainMoves ? -0.5f * float(c.dy) : 0.0f);
    // The plot height of 95 pixels spans the full shape range: dy = -19 gives 0.5 + 0.2 = 0.7 and
    // dy = 38 gives 0.1.
    EXPECT_NEAR(ws().GetKeyFilterShape(0), c.shapeMoves ? 0.5f - float(c.dy) / 95.0f : 0.5f, 1e-5);

    editor.Release(*plot, start.x + c.dx, start.y + c.dy);
    EXPECT_EQ(plot->GetDrag(), nullptr);
    EXPECT_EQ(editor.root->GetCapture(), nullptr);
    EXPECT_FALSE(editor.root->captureHooks.back().started);
}

// No modifier moves frequency and gain, Ctrl+Shift frequency alone, Shift gain alone and Ctrl the
// shape. Cases that lock an axis still move the pointer along it where possible, such as dx = 12
// in CtrlShapeUp, to show that the movement is ignored.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, KeyFilterDragTest,
    ::testing::Values(DragCase{"Plain", false, false, 12, -8, true, true, false, {'kfF1', 'kfg1'}},
                      DragCase{"CtrlShiftFrequencyOnly", true, true, 12, -8, true, false, false, {'kfF1'}},
                      DragCase{"ShiftGainOnly", false, true, 12, -8, false, true, false, {'kfg1'}},
                      DragCase{"CtrlShapeUp", true, false, 12, -19, false, false, true, {'kfS1'}},
                      DragCase{"CtrlShapeDown", true, false, 0, 38, false, false, true, {'kfS1'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyFilterPlotTest, DraggedValuesStayInTheirRanges) {
    SetFilter(0, kKeyFilterParametric, 1000.0f, 0.0f, 0.5f);
    const Point start = Marker(0);
    editor.Press(*plot, start.x, start.y);
    // 200 pixels up would be +100 dB and 400 to the right runs far past the axis, so both values
    // must stop at their limits.
    editor.DragTo(*plot, start.x + 400, start.y - 200);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterFreq(0), 20000.0f);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), 20.0f);
    editor.DragTo(*plot, start.x - 400, start.y + 200);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterFreq(0), 10.0f);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), -20.0f);
    editor.Release(*plot, 0, 0);

    // A full plot height up on the shape from 0.5 stops at 1; as far down stops at 0.
    ws().SetKeyFilterFreq(0, 1000.0f, true);
    ws().SetKeyFilterGain(0, 0.0f, true);
    editor.SetModifiers(true, false);
    editor.Press(*plot, Marker(0).x, Marker(0).y);
    // Marker(0) can be read again during the drag because Ctrl changes the shape alone and the
    // marker stands still.
    editor.DragTo(*plot, Marker(0).x, Marker(0).y - 95);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterShape(0), 1.0f);
    editor.DragTo(*plot, 0, 500);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterShape(0), 0.0f);
    editor.Release(*plot, 0, 0);
}

TEST_F(KeyFilterPlotTest, AnAxisThePointerIsNotMovedAlongKeepsItsValue) {
    SetFilter(0, kKeyFilterParametric, 1000.0f, 3.3f, 0.5f);
    const Point start = Marker(0);
    // The two {0, 0} entries return the pointer to its start after a movement, where both original
    // values must come back exactly.
    const struct { int dx, dy; } moves[] = {{0, -4}, {12, 0}, {0, 0}, {-3, 6}, {0, 0}};
    editor.Press(*plot, start.x, start.y);
    for (const auto& m : moves) {
        editor.DragTo(*plot, start.x + m.dx, start.y + m.dy);
        const double hz = m.dx == 0 ? 1000.0 : std::floor(ColumnFrequency(start.x + m.dx, kRate) * kRate);
        // 3.3 dB lies at 47 - 6.6 = 40.4, between two rows, so converting its row back would
        // change it. That snapped value is expected once dy is nonzero, and the untouched 3.3
        // otherwise.
        const float dB = m.dy == 0 ? 3.3f : KavrelKeyFilterPlot::YToGain(KavrelKeyFilterPlot::GainToY(3.3f) + m.dy);
        EXPECT_NEAR(ws().GetKeyFilterFreq(0), hz, m.dx == 0 ? 0.0 : 1.0) << m.dx << "," << m.dy;
        EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), dB) << m.dx << "," << m.dy;
    }
    editor.Release(*plot, start.x, start.y);
}

TEST_F(KeyFilterPlotTest, DragMovesTheFilterResponseWithIt) {
    SetFilter(0, kKeyFilterParametric, 1000.0f, 0.0f, kOneOctave);
    const Point start = Marker(0);
    editor.Press(*plot, start.x, start.y);
    editor.DragTo(*plot, start.x, start.y - 12);
    editor.Release(*plot, start.x, start.y - 12);
    // +6 dB, and the processor's filter, the curve and the marker followed.
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), 6.0f);
    const int x = plot->FreqToX(ws().GetKeyFilterFreq(0) / float(kRate));
    EXPECT_NEAR(plot->GetCurve(0)[x], 6.0, 0.05);
    // 12 pixels up puts the marker centre at row 35, and 2 more pixels test its upper arm, which a
    // selected and an unselected cross both cover.
    EXPECT_EQ(editor.PixelAt(*plot, x, 47 - 12 - 2), Colour(3));
}

TEST_F(KeyFilterPlotTest, HoverSelectsTheMarkerUnderThePointer) {
    SetFilter(0, kKeyFilterParametric, 200.0f, 0.0f, kOneOctave);
    SetFilter(1, kKeyFilterParametric, 5000.0f, 6.0f, kOneOctave);
    ws().SetSelectedKeyFilter(0, true);
    // Three pixels off in both directions still counts as being on the marker.
    editor.Hover(*plot, Marker(1).x + 3, Marker(1).y - 3);
    EXPECT_EQ(ws().GetSelectedKeyFilter(), 1);
    // Off every marker the selection stays.
    editor.Hover(*plot, 2, 90);
    EXPECT_EQ(ws().GetSelectedKeyFilter(), 1);
}

TEST_F(KeyFilterPlotTest, PressAwayFromMarkersEditsTheSelectedFilter) {
    SetFilter(0, kKeyFilterParametric, 200.0f, 0.0f, kOneOctave);
    SetFilter(2, kKeyFilterParametric, 5000.0f, 0.0f, kOneOctave);
    ws().SetSelectedKeyFilter(2, true);
    editor.SetModifiers(false, true);
    // Both markers are at row 47, far from this point, so the press falls back to the selected
    // filter.
    editor.Press(*plot, 5, 80);
    ASSERT_NE(plot->GetDrag(), nullptr);
    EXPECT_EQ(plot->GetDrag()->index, 2);
    editor.DragTo(*plot, 5, 76);
    editor.Release(*plot, 5, 76);
    // The drag is relative to the filter's own gain: 4 pixels up add 2 dB. Taking the gain from
    // pointer row 76 would give -14.5 dB instead.
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(2), 2.0f);
    EXPECT_FLOAT_EQ(ws().GetKeyFilterGain(0), 0.0f);
}

TEST_F(KeyFilterPlotTest, PressWithTheSelectedFilterDisabledOnlySelects) {
    SetFilter(0, kKeyFilterParametric, 200.0f, 0.0f, kOneOctave);
    ws().SetKeyFilterEnabled(1, false, true);
    ws().SetSelectedKeyFilter(1, true);
    const float before = ws().GetKeyFilterFreq(1);
    // Presses at the disabled filter's own frequency, where a marker could have been grabbed had
    // it been enabled.
    editor.Press(*plot, plot->FreqToX(before / float(kRate)), 47);
    EXPECT_EQ(plot->GetDrag(), nullptr);
    EXPECT_EQ(ws().GetSelectedKeyFilter(), 1);
    EXPECT_EQ(editor.root->GetCapture(), nullptr);
    // On an enabled marker the same press selects and grabs that filter.
    editor.Press(*plot, Marker(0).x, Marker(0).y);
    EXPECT_EQ(ws().GetSelectedKeyFilter(), 0);
    ASSERT_NE(plot->GetDrag(), nullptr);
    editor.Release(*plot, 0, 0);
}

TEST_F(KeyFilterPlotTest, GuidesShowWhileHoveringWithModifiers) {
    // +4 dB puts the marker at row 39, away from the curve, which is close to row 47 at the left
    // edge where the dashes are read.
    SetFilter(0, kKeyFilterParametric, 1000.0f, 4.0f, kOneOctave);
    const Point m = Marker(0);
    editor.SetModifiers(true, true);
    editor.Hover(*plot, 2, 2);
    // Frequency only: a dashed row through the marker, strokes at x = 3 .. 6, 9 .. 12, ...
    EXPECT_EQ(editor.PixelAt(*plot, 9, m.y), Colour(1));
    // Pixel 8 is in the gap between two strokes, so this tells a dashed row from a solid one.
    EXPECT_NE(editor.PixelAt(*plot, 8, m.y), Colour(1));
    editor.SetModifiers(false, true);
    editor.Hover(*plot, 3, 3);
    // With Shift alone the gain is what can move, so the guide becomes a column through the marker
    // and the row must be gone.
    EXPECT_EQ(editor.PixelAt(*plot, m.x, 15), Colour(1));
    EXPECT_NE(editor.PixelAt(*plot, 9, m.y), Colour(1));
    editor.WritePng("KeyFilterPlotGuides.png");
}

} // namespace

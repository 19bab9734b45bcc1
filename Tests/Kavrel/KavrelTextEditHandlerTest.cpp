// Typed-in read-outs: texts with their units, entered through the read-outs' text frames,
// reach the current workspace; texts without a number set the field's preset and values out
// of range are clamped by the workspace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "Kavrel/Source/KavrelTextEditHandler.h"
#include "Tests/Kavrel/Support/KeySectionEditorFixture.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextFrame.h"
#include "VSTOrvak/Source/FilterTypes.h"

// Defined outside the unnamed namespace, so it has external linkage and code in other translation
// units can link to it. Each call hands out a newly allocated object.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// Turns the samples rows into seconds: 441 typed samples are expected as 441 / 44100 = 0.01 s. It
// has to match the rate the plugin under test runs at, or those rows fail.
constexpr double kRate = 44100.0;
constexpr int kZone = 3; // the highest zone below Max In

using Getter = std::function<double(KavrelWorkspace&)>;

// One row: the text goes into the field registered under `code`, and `value` reads the result back
// from the workspace. `expected` is in the workspace's own unit, so times are in seconds whatever
// unit was typed. Codes 0 to 6 are single fields; 100, 200 and 300 plus a zone index are attack,
// release and ratio.
struct EntryCase {
    std::int32_t code;
    bool samplesDisplay;
    const char* text;
    double expected;
    Getter value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase; without it a failing row is printed as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << "code " << c.code << " '" << c.text << "'"; }

// The three filter getters look up the selected filter when they run, so they follow the selection
// made in SetUp instead of a fixed index.
const Getter kFrequency = [](KavrelWorkspace& ws) { return ws.GetKeyFilterFreq(ws.GetSelectedKeyFilter()); };
const Getter kFilterGain = [](KavrelWorkspace& ws) { return ws.GetKeyFilterGain(ws.GetSelectedKeyFilter()); };
const Getter kShape = [](KavrelWorkspace& ws) { return ws.GetKeyFilterShape(ws.GetSelectedKeyFilter()); };
const Getter kKeyGain = [](KavrelWorkspace& ws) { return ws.GetKeyGain(); };
const Getter kLookAhead = [](KavrelWorkspace& ws) { return ws.GetLookAheadTime(); };
const Getter kInputGain = [](KavrelWorkspace& ws) { return ws.GetInputGainDb(); };
const Getter kOutputGain = [](KavrelWorkspace& ws) { return ws.GetOutputGainDb(); };
const Getter kAttack = [](KavrelWorkspace& ws) { return ws.GetZoneAttack(kZone); };
const Getter kRelease = [](KavrelWorkspace& ws) { return ws.GetZoneRelease(kZone); };
const Getter kRatio = [](KavrelWorkspace& ws) { return ws.GetZoneRatio(kZone); };

// Rows cover plain numbers, units, both ends of a range and texts without a number. "99k" is 99000
// Hz and ends at 20000, while "loud" gives the preset 10. A bare "0.6" for the attack lies above
// 0.5 and so counts as 0.6 ms, but "0.3" stays 0.3 s. Shape is stored as a fraction of the
// bandwidth span 0.02 to 4: "1" gives 0.98 / 3.98, about 0.246, and "9" ends at 1. The micro sign
// appears both as one Latin-1 byte and as UTF-8.
const EntryCase kCases[] = {
    // Key filter frequency: "k" for kilohertz, a decimal comma; 10 .. 20000 Hz.
    {0, false, "1,5k", 1500.0, kFrequency},
    {0, false, "2.5 kHz", 2500.0, kFrequency},
    {0, false, "12K", 12000.0, kFrequency},
    {0, false, " 440 Hz", 440.0, kFrequency},
    {0, false, "99k", 20000.0, kFrequency},
    {0, false, "loud", 10.0, kFrequency},
    // Gains in dB.
    {1, false, "-6,5", -6.5, kFilterGain},
    {1, false, "+30 dB", 20.0, kFilterGain},
    {1, false, "", 0.0, kFilterGain},
    {3, false, "12", 12.0, kKeyGain},
    {3, false, "-99", -20.0, kKeyGain},
    {5, false, "3", 3.0, kInputGain},
    {5, false, "100", 36.5, kInputGain},
    {5, false, "1e60", 36.5, kInputGain},
    {5, false, "-1e400 dB", -36.5, kInputGain},
    {6, false, "-4,5", -4.5, kOutputGain},
    // Shape as displayed: the parametric filter shows its bandwidth.
    {2, false, "1", (1.0 - 0.02) / (4.0 - 0.02), kShape},
    {2, false, "9", 1.0, kShape},
    // Look-ahead in the milliseconds display: a bare number above 0.01 is milliseconds.
    {4, false, "5", 0.005, kLookAhead},
    {4, false, "0.004", 0.004, kLookAhead},
    {4, false, "3 ms", 0.003, kLookAhead},
    {4, false, "20ms", 0.01, kLookAhead},
    {4, false, "soon", 0.01, kLookAhead},
    // ... and in the samples display: whole samples.
    {4, true, "441", 441.0 / kRate, kLookAhead},
    {4, true, "220.7", 220.0 / kRate, kLookAhead},
    {4, true, "-5", 0.0, kLookAhead},
    {4, true, "none", 0.0, kLookAhead},
    // Attack: a bare number above 0.5 is milliseconds.
    {100 + kZone, false, "30", 0.03, kAttack},
    {100 + kZone, false, "0.3", 0.3, kAttack},
    {100 + kZone, false, "0.6", 0.0006, kAttack},
    {100 + kZone, false, "30ms", 0.03, kAttack},
    {100 + kZone, false, "300us", 0.0003, kAttack},
    {100 + kZone, false, "300 \xB5s", 0.0003, kAttack},
    {100 + kZone, false, "300 \xC2\xB5s", 0.0003, kAttack},
    {100 + kZone, false, "40 mcs", 0.00004, kAttack},
    {100 + kZone, false, "600 ms", 0.5, kAttack},
    {100 + kZone, false, "fast", 0.01, kAttack},
    // Release: a bare number above 5 is milliseconds.
    {200 + kZone, false, "2", 2.0, kRelease},
    {200 + kZone, false, "50", 0.05, kRelease},
    {200 + kZone, false, "0,5", 0.5, kRelease},
    {200 + kZone, false, "6 s", 5.0, kRelease},
    {200 + kZone, false, "1 ms", 0.005, kRelease},
    // Ratio: a plain number, 1.0 without one.
    {300 + kZone, false, "4", 4.0, kRatio},
    {300 + kZone, false, "4:1", 4.0, kRatio},
    {300 + kZone, false, "steep", 1.0, kRatio},
    {300 + kZone, false, "1000", 40.0, kRatio},
};

class TextEntryTest : public ::testing::TestWithParam<EntryCase> {
protected:
    void SetUp() override {
        editor.Open([this](Frame* content) {
            // Built inside the callback because the frames created below register with it at once.
            handler = std::make_unique<KavrelTextEditHandler>(editor.kavrel.get());
            std::vector<std::int32_t> codes = {0, 1, 2, 3, 4, 5, 6};
            for (std::int32_t zone = 0; zone < 4; ++zone)
                codes.insert(codes.end(), {100 + zone, 200 + zone, 300 + zone});
            // Seven single codes plus three for each of four zones make 19 frames, stacked 12
            // units apart so that none overlaps the next.
            for (std::size_t k = 0; k < codes.size(); ++k) {
                auto* frame = new TextFrame(content, 10, 70 + std::int32_t(k) * 12, 50, 12, 0, 0);
                handler->Register(frame, codes[k]);
                // The map keeps plain pointers for lookup by code and deletes none of them.
                frames[codes[k]] = frame;
            }
        });
        // A parametric filter selected, its gain and frequency clear of the limits.
        ws().GetKeyFilterTypeController(1)->SetValue(kKeyFilterParametric);
        ws().SetKeyFilterEnabled(1, true, true);
        // Filter 1 has to be the selected one, since the filter getters read the selected filter.
        ws().SetSelectedKeyFilter(1, true);
        // These starting values differ from what the rows expect for the same field. A text that
        // was ignored would therefore leave 3 dB, 0.1 s or 0.002 s behind and fail, even where the
        // preset is expected.
        ws().SetKeyFilterGain(1, 3.0f, true);
        ws().SetZoneAttack(kZone, 0.1f, true);
        ws().SetZoneRelease(kZone, 0.1f, true);
        ws().SetLookAheadTime(0.002f, true);
    }
    // Runs before the members are destroyed, so the handler goes while the editor is still there.
    void TearDown() override { handler.reset(); }

    KavrelWorkspace& ws() { return editor.ws(); }
    // at() throws for a code that was never registered, where operator[] would insert a null frame
    // and call through it.
    void Enter(std::int32_t code, const std::string& text) { frames.at(code)->TextEditDone(&text); }

    KeySectionEditor editor;
    std::unique_ptr<KavrelTextEditHandler> handler;
    std::map<std::int32_t, TextFrame*> frames;
};

TEST_P(TextEntryTest, TextSetsTheFieldsValue) {
    const EntryCase& c = GetParam();
    // The display mode decides how a look-ahead text is read, so it is set before the entry: "5"
    // is 0.005 s in the milliseconds display.
    editor.kavrel->GetEditorCommon()->GetLookAheadInSamplesController()->SetValue(c.samplesDisplay ? 1 : 0);
    // Counted after the mode switch, so that a notice caused by the switch isn't taken for one
    // from the entry.
    const int notices = editor.platform.latencyNotices;
    Enter(c.code, c.text);
    // Ratios get a fixed 0.01. Other values get a relative 1e-5, which is 0.2 Hz at 20000 Hz, with
    // a floor of 1e-6 so that an expected 0 still has some room.
    const double tolerance = c.code >= 300 ? 0.01 : std::max(1e-6, std::abs(c.expected) * 1e-5);
    EXPECT_NEAR(c.value(ws()), c.expected, tolerance) << "code " << c.code << " text '" << c.text << "'";
    // The host hears the latency of a typed look-ahead at once.
    if (c.code == kTextEditLookAhead) {
        // Exactly one notice, also for rows whose value was clamped or came from the preset.
        EXPECT_EQ(editor.platform.latencyNotices, notices + 1);
        EXPECT_EQ(editor.platform.latency, editor.kavrel->GetLookAheadLatency());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, TextEntryTest, ::testing::ValuesIn(kCases));

// A TEST_F on the parameterized fixture has no row, so neither this test nor SetUp may call
// GetParam.
TEST_F(TextEntryTest, ReadOutsOpenTheEntryOnADoubleClick) {
    for (const auto& [code, frame] : frames)
        EXPECT_EQ(frame->GetEditMode(), TextFrame::kEditOnDoubleClick) << code;
}

TEST_F(TextEntryTest, CancelledOrMissingTextsChangeNothing) {
    const int notices = editor.platform.latencyNotices;
    // A null text pointer is how a cancelled entry reaches the frame.
    frames.at(kTextEditLookAhead)->TextEditDone(nullptr);
    frames.at(100 + kZone)->TextEditDone(nullptr);
    // An entry without its text.
    TextFrame::EditResult result{frames.at(100 + kZone), nullptr};
    // Delivered by hand, so that the handler receives the "entered" code together with a null
    // text, a different route from the two calls above.
    static_cast<PluginServices*>(editor.kavrel.get())
        ->GetMessagingServer()
        ->Deliver(frames.at(100 + kZone)->GetEditMsgClassId(), TextFrame::kEditEntered, 0,
                  reinterpret_cast<MsgWord>(&result));
    EXPECT_FLOAT_EQ(ws().GetLookAheadTime(), 0.002f);
    EXPECT_FLOAT_EQ(ws().GetZoneAttack(kZone), 0.1f);
    EXPECT_EQ(editor.platform.latencyNotices, notices);
}

TEST_F(TextEntryTest, EntriesActOnTheWorkspaceShownNow) {
    // The selector moves after SetUp has built the handler, so the test passes only if the handler
    // finds the workspace anew for an entry. Workspace 0 has to keep its 0 dB.
    editor.kavrel->GetEditorCommon()->GetWorkspaceSelector()->SetValue(1);
    Enter(3, "7");
    EXPECT_FLOAT_EQ(editor.kavrel->GetEditorCommon()->GetWorkspace(1)->GetKeyGain(), 7.0f);
    EXPECT_FLOAT_EQ(editor.kavrel->GetEditorCommon()->GetWorkspace(0)->GetKeyGain(), 0.0f);
}

} // namespace

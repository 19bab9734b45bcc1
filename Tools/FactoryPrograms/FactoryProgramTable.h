/*
 * Keeps 21 presets as constant data behind one accessor that returns the same table on each call.
 * A row's position is its program number, and the generator walks the rows in that order. Values
 * stay in the units people edit, and the generator converts them when writing: times from
 * milliseconds to seconds and the out gain from dB to a linear factor. Rows are filled by
 * position, so the order of the struct fields is part of the table's format.
 */
#pragma once
// The factory programs as values: the generator writes the module's bank text from this table,
// and the tests check what each program loads against it.
//
// Levels in dB from boundary 0 (lowest) to boundary 4 (Max In / Max Out); times in milliseconds
// per zone entry 0..4; links as five flags for entries 0..4 ('1' on); the out gain in dB as
// stored (the automatic value where automatic gain is on); key input -1 both inputs, 0 the first.
#include <array>

// Filled by position as well. The generator does not write a filter as one object: it writes the
// types one by one, then one sequence each for the enabled flags, frequencies, gains and shapes,
// across the three slots.
struct FactoryKeyFilter {
    int type;  // 0 Parametric, 1 Low Shelf, 2 High Shelf, 3 Low Pass, 4 High Pass, 5 Band Pass, 6 Notch
    bool enabled;
    float frequency;  // Hz
    float gain;       // dB
    float shape;
};

// Moving or inserting a field shifts the values of all rows after it. Neighbouring int, bool and
// float fields accept a literal 0 or 1 alike, so the compiler may not notice; change the struct
// and the rows together.
struct FactoryProgram {
    const char* name;
    // Boundaries rise from this index upward, but may drop on reaching it: DeEsser has 3 here, and
    // its input levels go from -20 at boundary 2 to -36 at boundary 3. Code must not assume that
    // the whole array is sorted.
    int firstActiveZone;
    std::array<float, 5> in, out;
    std::array<float, 5> attackMs, releaseMs;
    // Both link strings need at least five characters, since the generator reads positions 0 to 4
    // without checking the length. Any character other than '1' counts as off.
    const char* attackLinks;
    const char* releaseLinks;
    // With autoGain on, the rows hold the negated top output level, divided by the square root of
    // 2 when rms is on too. Moderate 2 ends at -19.2 and stores 19.2; Smooth 1 ends at -12 with
    // rms and stores 12 / 1.4142 = 8.485. Nothing computes this here, so a changed top level needs
    // a new gain by hand.
    float outGainDb;
    bool autoGain, rms;
    int limiter;
    int keyInput;
    // selectedKeyFilter is an index into keyFilters, counted from 0.
    int view, advanced, selectedKeyFilter;
    // Written out in dB as it stands, unlike outGainDb, which becomes a linear factor.
    float keyGainDb;
    // Stored in seconds by the generator: 10 here becomes 0.01.
    float lookAheadMs;
    std::array<FactoryKeyFilter, 3> keyFilters;
    bool linkDown;
    // The metadata of the program's settings text.
    const char* productName;
    // Used for both the input and the output count in the metadata. It cannot be derived from
    // productName: Drums has the plain name with 2 channels, while Smooth 1 has it with 1.
    int channels;
};

namespace FactoryProgramValues {

// The three usual slots, all switched off with 0 dB gain. A program that needs another filter
// replaces single slots and keeps the rest, as DeEsser does with its middle one.
constexpr FactoryKeyFilter kLowShelf{1, false, 100.0f, 0.0f, 1.0f};
constexpr FactoryKeyFilter kParametric{0, false, 1000.0f, 0.0f, 0.2462311536073685f};
constexpr FactoryKeyFilter kHighShelf{2, false, 10000.0f, 0.0f, 1.0f};
constexpr std::array<FactoryKeyFilter, 3> kKeyFilters{kLowShelf, kParametric, kHighShelf};

// For rows in which all five zone entries have the same time.
constexpr std::array<float, 5> Each(float value) { return {value, value, value, value, value}; }

constexpr const char* kTwoChannelName = "Thrumvane 2ch";
constexpr const char* kPlainName = "Thrumvane";

} // namespace FactoryProgramValues

// The table is a local static, built once even when several threads make the first call, and the
// reference stays valid until the program ends. The size 21 is fixed in the type: more rows do not
// compile, but fewer would leave zero-filled programs with a null name at the end.
inline const std::array<FactoryProgram, 21>& FactoryProgramTable() {
    using namespace FactoryProgramValues;
    // The outer braces are for std::array and the inner ones for the array within it. To read a
    // row's tail, take Brutal after its link strings: out gain 34.517, autoGain on, rms off,
    // limiter 1, key input -1, view 1, advanced 1, selected filter 1, key gain 0, look-ahead 4 ms,
    // then the filters.
    static const std::array<FactoryProgram, 21> table = {{
        {"Default", 0, {-32, -24, -16, -8, 0}, {-32, -24, -16, -8, 0}, Each(5), Each(200), "11111", "11111",
         0, false, false, 0, -1, 1, 0, 0, 0, 0, kKeyFilters, false, kTwoChannelName, 2},
        {"Smooth 1", 0, {-24, -18, -12, -6, 0}, {-24, -21, -18, -15, -12}, {3.5f, 3.5f, 1, 0.6f, 0.6f}, Each(300),
         "11001", "11111", 8.485f, true, true, 0, 0, 0, 0, 0, 0, 0, kKeyFilters, false, kPlainName, 1},
        {"Smooth 2", 0, {-39.775f, -33.775f, -30.775f, -24.975f, -17.975f},
         {-27.525f, -26.025f, -23.025f, -21.575f, -18}, Each(2), Each(1450), "11111", "11111", 0, false, true, 0,
         -1, 1, 1, 0, -10.5f, 0,
         {{{4, true, 318, 0, 0.061f}, {0, false, 50, -19.5f, 0.099f}, kHighShelf}}, false, kTwoChannelName, 2},
        {"Moderate 1", 0, {-20, -18, -12, -6, 0}, {-20.015f, -18.963f, -16.563f, -14.627f, -13.127f},
         {0.8f, 0.8f, 0.8f, 0.5f, 0.8f}, Each(1200), "11101", "11111", 9.282f, true, true, 0, -1, 0, 0, 0, 0, 0,
         kKeyFilters, false, kTwoChannelName, 2},
        {"Moderate 2", 0, {-48, -36, -24, -12.2f, 0}, {-48, -36, -24, -21.64f, -19.2f}, Each(2),
         {100, 200, 2000, 4000, 1050}, "11111", "00001", 19.2f, true, false, 0, -1, 1, 1, 0, 0, 0, kKeyFilters,
         false, kTwoChannelName, 2},
        {"Strong", 0, {-48, -30, -12, -3, 0}, {-7.598f, -4.325f, -1.325f, -0.2f, 0},
         {0.15f, 0.15f, 0.07f, 0.02f, 0.15f}, {900, 900, 225, 100, 900}, "11001", "11001", 0, true, false, 0, -1, 1,
         0, 0, 0, 0, kKeyFilters, false, kTwoChannelName, 2},
        {"Brutal", 0, {-36, -30, -21.6f, -12, 0}, {-36, -35.6f, -35.18f, -34.86f, -34.517f},
         {0.125f, 0.125f, 0.125f, 0.02f, 0.02f}, {100, 100, 100, 20, 100}, "11101", "11101", 34.517f, true, false,
         1, -1, 1, 1, 1, 0, 4, {{kLowShelf, {0, false, 1163, 0, 0.2462311536073685f}, kHighShelf}}, false,
         kTwoChannelName, 2},
        {"Subtle", 0, {-20, -18, -12, -6, 0}, {-20.015f, -18.015f, -13.4f, -9.4f, -6.4f}, Each(2.5f), Each(1200),
         "11111", "11111", 4.525f, true, true, 0, -1, 0, 0, 0, 0, 0, kKeyFilters, false, kTwoChannelName, 2},
        {"Mid Level Compression", 0, {-38, -34.6f, -30.4f, -24, -12}, {-19.9f, -17.7f, -15.6f, -14, -12},
         Each(0.5f), Each(775), "11111", "11111", -0.2f, false, false, 0, -1, 1, 1, 0, 0, 0, kKeyFilters, false,
         kTwoChannelName, 2},
        {"Vocal 1", 1, {-40, -20, -12, -5.9f, 0}, {-40, -12.243f, -6.91f, -3.86f, -1.5f},
         {1.25f, 1.25f, 1.25f, 0.25f, 1.25f}, Each(150), "11101", "11111", 0, false, false, 0, 0, 0, 0, 0, 0, 0,
         kKeyFilters, false, kPlainName, 1},
        {"Vocal 2", 2, {-40, -30, -20, -10, 0}, {-27, -19.2f, -11.8f, -5, 0}, Each(0.1f),
         {775, 775, 225, 225, 225}, "11111", "00111", 0, false, false, 2, -1, 0, 0, 0, 0, 0, kKeyFilters, false,
         kTwoChannelName, 2},
        {"Intimate Vocal", 0, {-42, -32.4f, -21, -9, 0}, {-11.859f, -9.939f, -8.25f, -6.75f, -6}, Each(0.125f),
         {2500, 1550, 1550, 825, 1550}, "11111", "01101", 0, false, false, 0, -1, 1, 0, 0, 0, 0, kKeyFilters,
         false, kTwoChannelName, 2},
        {"Full Range Vocal Comp", 0, {-40, -32.4f, -21, -9, 0}, {-24.575f, -19.825f, -14.125f, -10.125f, -9},
         {1, 1, 0.9f, 0.4f, 1}, Each(325), "11001", "11111", 0, false, true, 0, -1, 1, 0, 0, 0, 0, kKeyFilters,
         false, kTwoChannelName, 2},
        {"DeEsser", 3, {-40, -30, -20, -36, 0}, {-40, -37.059f, -35.059f, -36, -32.4f}, Each(1), Each(125),
         "11111", "11111", 0, false, false, 0, -1, 1, 0, 1, 0, 0,
         {{kLowShelf, {5, true, 6000, 0, 0.051f}, kHighShelf}}, false, kTwoChannelName, 2},
        {"Full Mix 1", 0, {-9.05f, -6.8f, -4.5f, -3, 0}, {-2.008f, -0.883f, -0.307f, -0.12f, 0},
         {0.5f, 0.5f, 0.1f, 0.04f, 0.5f}, Each(50), "11001", "11111", 0, true, false, 1, -1, 0, 0, 0, 0, 0,
         kKeyFilters, false, kTwoChannelName, 2},
        {"Full Mix 2", 0, {-20.2f, -15.2f, -12.8f, -10, 0}, {-20.2f, -17.7f, -16.9f, -16.2f, -14.2f},
         {1, 1, 1, 0.5f, 1}, Each(525), "11101", "11111", 9, false, true, 2, -1, 0, 1, 1, 7, 10,
         {{kLowShelf, {0, false, 69, -3, 0.2462311536073685f}, kHighShelf}}, false, kTwoChannelName, 2},
        {"Drums", 2, {-40, -30, -24, -18, 0}, {-40, -30, -7, -4, 0}, Each(0.06f), Each(100), "11111", "11111", 0,
         false, false, 0, -1, 1, 0, 0, 0, 0, kKeyFilters, false, kPlainName, 2},
        {"Inside Out Snare", 0, {-41.2f, -31.2f, -21.2f, -11.2f, 0}, {-30, -27.4f, -25, -23.2f, -12},
         {225, 68, 68, 10, 68}, {100, 300, 300, 50, 300}, "01101", "01101", 0, false, false, 1, -1, 1, 0, 0, 0, 0,
         kKeyFilters, true, kTwoChannelName, 2},
        {"Snare Pop", 2, {-40, -30, -30.2f, -10, 0}, {-40, -30, -9.3f, -4.25f, -3}, Each(0.15f), Each(375), "11111",
         "11111", 0, false, false, 0, -1, 1, 0, 0, 0, 0, kKeyFilters, false, kTwoChannelName, 2},
        {"Tight Snare", 3, {-40, -30, -20, -36, -12}, {-40, -30, -20, -14.4f, -12}, Each(0.09f), Each(65), "11111",
         "11111", 3, false, true, 0, -1, 1, 0, 1, 0, 8, {{kLowShelf, {0, true, 460, 17.5f, 0.067f}, kHighShelf}},
         false, kTwoChannelName, 2},
        {"Dynamics Restoration", 0, {-40, -30, -16.6f, -9.4f, 0}, {-36.783f, -34.283f, -11.95f, -2.35f, 0},
         {2, 2, 2, 0.3f, 2}, Each(70), "11101", "11111", -4, false, false, 0, -1, 1, 0, 0, 0, 0, kKeyFilters, false,
         kTwoChannelName, 2},
    }};
    return table;
}

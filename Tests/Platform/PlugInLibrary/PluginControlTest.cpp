// The library's control classes: tapers, positions, display texts and typed values, checked
// against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "Platform/PlugInLibrary/CPluginControl_Discrete.h"
#include "Platform/PlugInLibrary/CPluginControl_Linear.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearBoostCut.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearLevel.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearTime.h"
#include "Platform/PlugInLibrary/CPluginControl_LogFrequency.h"
#include "Platform/PlugInLibrary/CPluginControl_LogRatio.h"
#include "Platform/PlugInLibrary/CPluginControl_LogTimeS.h"
#include "Platform/PlugInLibrary/CPluginControl_OnOff.h"

namespace {

// Factors rise from entry to entry, and the empty prefix stands for a factor of one. With this
// table 0.005 s can be written as 5.0 ms.
const PrefixTableEntry kPrefixes[] = {{"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"m", 1e-3}, {"", 1.0},
                                      {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}, {"P", 1e15}};
constexpr OSType kId = FourCharCode("test");
constexpr double kMax = 2147483647.0;

// Gives the expected control position for a fraction of the range, where 0 is the low end and 1
// the high end. Halves round away from zero: 0.5 gives 1073741823.5 and so 1073741824.
std::int32_t Position(double normalised) { return std::int32_t(std::llround(normalised * kMax)); }

} // namespace

TEST(PlugInLibraryControl, LinearControlsMapTheirRangeOntoPositions) {
    CPluginControl_LinearLevel level(kId, "Level\nLv", -24.0, 24.0, 0.1, -6.0, true, 1);
    EXPECT_EQ(level.GetType(), 1);
    // The range of 48 dB divided by the step of 0.1 dB gives 480 steps.
    EXPECT_EQ(level.GetNumSteps(), 480);
    // The default of -6 lies 18 dB above the low end of a 48 dB range, which is 0.375 of the way
    // up.
    EXPECT_EQ(level.GetDefaultValue(), Position(18.0 / 48.0));
    EXPECT_EQ(level.GetValue(), level.GetDefaultValue());
    EXPECT_NEAR(level.GetContinuous(), -6.0, 1e-6);
    // 17.25 lies between two steps of 0.1, so this also shows that a value off the grid is kept
    // and not moved to the nearest step.
    for (double value : {-24.0, -3.3, 0.0, 17.25, 24.0})
        EXPECT_NEAR(level.ConvertControlToContinuous(level.ConvertContinuousToControl(value)), value, 1e-6);
    EXPECT_EQ(level.ConvertContinuousToControl(-100.0), 0) << "below the range";
    EXPECT_EQ(level.ConvertContinuousToControl(100.0), 0x7FFFFFFF);
    // NaN fails every ordered comparison, so range checks alone need not catch it, and converting
    // it to an integer is undefined in C++.
    EXPECT_EQ(level.ConvertContinuousToControl(NAN), 0);
    // Values on the step grid survive the 31-bit position exactly.
    EXPECT_EQ(level.ConvertControlToContinuous(level.ConvertContinuousToControl(0.0)), 0.0);
    // Neighbouring positions are about 2.2e-8 dB apart, so rounding to a position alone can be off
    // by about 1.1e-8. The bound of 1e-12 holds only if the way back returns to the step grid.
    for (int k = 0; k <= 480; ++k)
        ASSERT_NEAR(level.ConvertControlToContinuous(level.ConvertContinuousToControl(-24.0 + k * 0.1)),
                    -24.0 + k * 0.1, 1e-12)
            << k;
    level.SetValue(-5);
    EXPECT_EQ(level.GetValue(), 0) << "positions are clamped";

    // The last argument sets the number of decimals: 3 here gives 0.250, where the level control
    // above was given 1.
    CPluginControl_Linear plain(kId, "Q", 0.0, 1.0, 1.0 / 512, 0.5, true, 3);
    EXPECT_EQ(plain.GetNumSteps(), 512);
    EXPECT_EQ(plain.GetValueString(plain.ConvertContinuousToControl(0.25), 31), "0.250");
}

TEST(PlugInLibraryControl, LogControlsPutTheGeometricMeanInTheMiddle) {
    // Unlike the linear controls, this one takes the number of steps and not their size, so 19990
    // comes back unchanged.
    CPluginControl_LogFrequency frequency(kId, "Freq", 10.0, 20000.0, 19990, 1000.0, true, 1);
    EXPECT_EQ(frequency.GetNumSteps(), 19990);
    // The geometric mean is about 447.2 Hz. Equal ratios take equal distances on this taper, so it
    // lies halfway, give or take two positions of rounding.
    double mean = std::sqrt(10.0 * 20000.0);
    EXPECT_NEAR(frequency.ConvertContinuousToControl(mean), Position(0.5), 2);
    // A quarter of the way up multiplies the low end by the fourth root of the range's ratio: 10 x
    // 2000^0.25 is about 66.9 Hz.
    EXPECT_NEAR(frequency.ConvertControlToContinuous(Position(0.25)), 10.0 * std::pow(2000.0, 0.25), 1e-6);
    EXPECT_EQ(frequency.GetValueString(frequency.ConvertContinuousToControl(440.0), 31), "440.0 Hz");
    EXPECT_EQ(frequency.GetValueString(frequency.GetDefaultValue(), 31), "1.0 kHz");

    // A logarithmic taper cannot start at zero: such a range is linear.
    CPluginControl_LogTimeS fromZero(kId, "Time", 0.0, 2.0, 100, 1.0, true, std::begin(kPrefixes), std::end(kPrefixes),
                                     1);
    // On a linear taper 1.0 is the middle of 0 to 2, so the default sits at half the positions.
    EXPECT_EQ(fromZero.GetDefaultValue(), Position(0.5));
}

TEST(PlugInLibraryControl, TextsUseUnitsPrefixesSignsAndTheRoomGiven) {
    CPluginControl_LinearBoostCut boost(kId, "Boost", -12.0, 12.0, 0.5, 0.0, true, 1);
    CPluginControl_LinearTime time(kId, "Attack", 0.0, 2.0, 0.001, 0.005, true, std::begin(kPrefixes),
                                   std::end(kPrefixes), 1);
    CPluginControl_LogRatio ratio(kId, "Ratio", 0.1, 10000.0, 1000, 4.0, true, std::begin(kPrefixes),
                                  std::end(kPrefixes), 1);
    // Each value goes through its control's position before it becomes text, as it would for a
    // host. The room is the number of characters the text may take.
    struct Case {
        const CPluginControl* control;
        double value;
        std::int32_t room;
        const char* text;
    };
    // With room for 4 characters the unit is dropped and the number kept whole; with none the text
    // is empty. Zero takes neither sign nor prefix. A time below one uses a prefix, while the
    // ratio 0.5 stays 0.5:1 although the same table is given.
    const Case cases[] = {
        {&boost, 3.0, 31, "+3.0 dB"}, {&boost, -3.0, 31, "-3.0 dB"},  {&boost, 0.0, 31, "0.0 dB"},
        {&boost, 3.0, 4, "+3.0"},     {&boost, 3.0, 0, ""},           {&time, 0.005, 31, "5.0 ms"},
        {&time, 1.5, 31, "1.5 s"},    {&time, 0.0, 31, "0.0 s"},      {&ratio, 4.0, 31, "4.0:1"},
        {&ratio, 0.5, 31, "0.5:1"},   {&ratio, 2000.0, 31, "2.0k:1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control->GetValueString(c.control->ConvertContinuousToControl(c.value), c.room), c.text)
            << c.value << " in " << c.room;

    std::int32_t position = 0;
    // The prefix scales the number before the range applies: 20 with m is 0.020 s, and 2k:1 below
    // is a ratio of 2000.
    ASSERT_TRUE(time.ConvertStringToValue("20 ms", &position));
    EXPECT_NEAR(time.ConvertControlToContinuous(position), 0.020, 1e-6);
    ASSERT_TRUE(ratio.ConvertStringToValue("2k:1", &position));
    EXPECT_NEAR(ratio.ConvertControlToContinuous(position), 2000.0, 1e-3);
    ASSERT_TRUE(boost.ConvertStringToValue("+4.5", &position));
    EXPECT_NEAR(boost.ConvertControlToContinuous(position), 4.5, 1e-6);
    EXPECT_FALSE(boost.ConvertStringToValue("loud", &position));
    // The C library's number parsing accepts inf, so a control has to refuse it by a check of its
    // own.
    EXPECT_FALSE(boost.ConvertStringToValue("inf", &position));

    // A number without prefix or unit, in a buffer that ends at its terminator: nothing past it
    // is read while looking for a prefix.
    const std::unique_ptr<char[]> bare(new char[2]);
    // Copies the digit and its terminator, which fill the two bytes exactly.
    std::memcpy(bare.get(), "5", 2);
    ASSERT_TRUE(time.ConvertStringToValue(bare.get(), &position));
    EXPECT_NEAR(time.ConvertControlToContinuous(position), 2.0, 1e-6) << "5 s is beyond the range";
}

TEST(PlugInLibraryControl, DiscreteControlsHitEveryValueExactly) {
    // Eight values from -2 to 5 make seven steps, so value v sits at (v + 2) / 7 of the range. The
    // default of 1 is at 3/7.
    CPluginControl_Discrete list(kId, "Mode\nMd", -2, 5, 1, true);
    EXPECT_EQ(list.GetType(), 0);
    EXPECT_EQ(list.GetNumSteps(), 7);
    EXPECT_EQ(list.GetDiscrete(), 1);
    for (std::int32_t value = -2; value <= 5; ++value) {
        std::int32_t position = list.ConvertDiscreteToControl(value);
        EXPECT_EQ(position, Position((value + 2) / 7.0)) << value;
        EXPECT_EQ(list.ConvertControlToDiscrete(position), value);
        EXPECT_EQ(list.GetValueString(position, 31), std::to_string(value));
    }
    EXPECT_EQ(list.ConvertDiscreteToControl(99), 0x7FFFFFFF);
    // Typed numbers beyond what the integer holds are the range's ends, never wrapped around.
    const std::pair<const char*, std::int32_t> typed[] = {{"4294967297", 0x7FFFFFFF},
                                                          {"1e300", 0x7FFFFFFF},
                                                          {"-4294967299", 0},
                                                          {"-1e300", 0},
                                                          {"3.6", Position(6.0 / 7.0)}};
    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, a valid value here, so the
    // expected high end shows it was limited first. 3.6 rounds to 4, which sits at 6/7.
    for (const auto& [text, expected] : typed) {
        std::int32_t position = -1;
        ASSERT_TRUE(list.ConvertStringToValue(text, &position)) << text;
        EXPECT_EQ(position, expected) << text;
    }
    // Half a step above the low end is the border between -2 and -1. One position below that
    // border still belongs to -2.
    EXPECT_EQ(list.ConvertControlToDiscrete(Position(0.5 / 7.0) - 1), -2) << "positions round to the nearest value";

    // A range with a single value has a width of zero, so dividing by it has to be avoided. The
    // value sits at position 0, and any position reads back as 3.
    CPluginControl_Discrete single(kId, "One", 3, 3, 3, false);
    EXPECT_EQ(single.ConvertDiscreteToControl(3), 0);
    EXPECT_EQ(single.ConvertControlToDiscrete(12345), 3);

    // One string carries several names, separated by line feeds. A request gets the longest that
    // fits: 4 characters give MByp, 3 give Byp, and no room gives an empty text.
    CPluginControl_OnOff bypass(kId, "Master Bypass\nMstr Byp\nMByp\nByp", false, true);
    EXPECT_EQ(bypass.GetValueString(0, 31), "off");
    EXPECT_EQ(bypass.GetValueString(0x7FFFFFFF, 31), "on");
    EXPECT_EQ(bypass.GetNameOfLength(31), "Master Bypass");
    EXPECT_EQ(bypass.GetNameOfLength(4), "MByp");
    EXPECT_EQ(bypass.GetNameOfLength(3), "Byp");
    EXPECT_EQ(bypass.GetNameOfLength(0), "");
}

TEST(PlugInLibraryControl, NamesKeepTheirTrailingSpaces) {
    // Trailing spaces count as part of the length. If they were trimmed, KeyF1 would have 5
    // characters and fit into 6, where F1 is expected.
    CPluginControl_Discrete control(kId, "Key Filt 1 Enable\nKey F1 Enable\nKeyF1   \nKeyF1  \nF1", 0, 1, 0, true);
    EXPECT_EQ(control.GetNameOfLength(8), "KeyF1   ");
    EXPECT_EQ(control.GetNameOfLength(7), "KeyF1  ");
    EXPECT_EQ(control.GetNameOfLength(6), "F1");
}

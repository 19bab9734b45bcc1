/*
 * Pins the product's meta class to literal expectations: the parameter table, the value texts, the
 * answers that depend on the channel configuration, the meter lists and the core it creates. The
 * table gives the expected order, and a record's position in it doubles as its index. Most tests
 * query the fixture's meta class through the meta() and Text() helpers, while the filter test
 * builds one of its own with a predicate. A deliberate change to a parameter therefore has to be
 * made in the table here, and possibly in the text cases and the automatable count as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Kavrel/Source/Kavrel.h"
#include "Tests/Kavrel/Support/ProductFixture.h"

// Stands outside the unnamed namespace because it needs external linkage to be found by other
// translation units. It hands out a newly allocated object.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// The rows fill these fields by position, so reordering the members would silently shift values
// between fields of compatible types.
struct Expected {
    // Four characters packed into one integer with the first in the highest byte, the layout
    // IdText() unpacks.
    std::uint32_t id;
    const char* internalName;
    int kind;
    std::uint32_t flags;
    const char* unit;
    // Compared exactly, without tolerance, so a row needs the same float value as the record and
    // not a rounded one.
    float minimum, maximum, defaultValue, step;
    // Also decides what the filter test keeps: 31 of the 57 rows are true.
    bool automatable;
    const char* displayName;
};

// The table as hosts must see it, in its order.
const Expected kExpected[] = {
    {'kins', "prmKeyInputSelector", 3, 0, "", -1, 2, -1, 1, false, "Key Input"},
    {'krms', "prmKeyRMS", 0, 0, "", 0, 1, 0, 1, true, "RMS"},
    {'look', "prmLookAhead", 9, 0, "s", 0, 0.01f, 0, 0.0005f, false, "Look Ahead"},
    {'kfT1', "prmKeyFilterType1", 3, 0, "", 0, 6, 0, 1, false, "Key Filter 1 Type"},
    {'kfE1', "prmKeyFilterEnable1", 0, 0, "", 0, 1, 0, 1, false, "Key Filter 1 Enable"},
    {'kfF1', "prmKeyFilterFreq1", 6, 4, "Hz", 10, 20000, 1000, 1, true, "Key Filter 1 Fc"},
    {'kfg1', "prmKeyFilterGain1", 5, 4, "dB", -20, 20, 0, 0.5f, true, "Key Filter 1 Gain"},
    {'kfS1', "prmKeyFilterShape1", 2, 4, "", 0, 1, 0.5f, 0.001f, true, "Key Filter 1 Shape"},
    {'kfT2', "prmKeyFilterType2", 3, 0, "", 0, 6, 0, 1, false, "Key Filter 2 Type"},
    {'kfE2', "prmKeyFilterEnable2", 0, 0, "", 0, 1, 0, 1, false, "Key Filter 2 Enable"},
    {'kfF2', "prmKeyFilterFreq2", 6, 4, "Hz", 10, 20000, 1000, 1, true, "Key Filter 2 Fc"},
    {'kfg2', "prmKeyFilterGain2", 5, 4, "dB", -20, 20, 0, 0.5f, true, "Key Filter 2 Gain"},
    {'kfS2', "prmKeyFilterShape2", 2, 4, "", 0, 1, 0.5f, 0.001f, true, "Key Filter 2 Shape"},
    {'kfT3', "prmKeyFilterType3", 3, 0, "", 0, 6, 0, 1, false, "Key Filter 3 Type"},
    {'kfE3', "prmKeyFilterEnable3", 0, 0, "", 0, 1, 0, 1, false, "Key Filter 3 Enable"},
    {'kfF3', "prmKeyFilterFreq3", 6, 4, "Hz", 10, 20000, 1000, 1, true, "Key Filter 3 Fc"},
    {'kfg3', "prmKeyFilterGain3", 5, 4, "dB", -20, 20, 0, 0.5f, true, "Key Filter 3 Gain"},
    {'kfS3', "prmKeyFilterShape3", 2, 4, "", 0, 1, 0.5f, 0.001f, true, "Key Filter 3 Shape"},
    {'kgan', "prmKeyGain", 5, 0, "dB", -20, 20, 0, 0.5f, true, "Key Gain"},
    {'kAud', "prmKeyAudition", 3, 0, "", 0, 3, 0, 1, false, "Key Audition"},
    {'inGn', "prmInputGain", 5, 0, "dB", -36.5f, 36.5f, 0, 0.5f, true, "In Gain"},
    {'outG', "prmOutGain", 5, 4, "dB", -36.5f, 36.5f, 0, 0.5f, true, "Out Gain"},
    {'outA', "prmAutoOutGain", 0, 0, "", 0, 1, 0, 1, false, "Auto Makeup"},
    {'limT', "prmLimiter", 3, 0, "", 0, 3, 0, 1, false, "Limiter"},
    {'inz5', "prmMaxIn", 4, 4, "dB", -80, 0, 0, 0.5f, true, "Max In"},
    {'inz1', "prmZone1In", 4, 4, "dB", -80, 0, -10, 0.5f, true, "Zone 1 TH"},
    {'inz2', "prmZone2In", 4, 4, "dB", -80, 0, -20, 0.5f, true, "Zone 2 TH"},
    {'inz3', "prmZone3In", 4, 4, "dB", -80, 0, -30, 0.5f, true, "Zone 3 TH"},
    {'inz4', "prmZone4In", 4, 4, "dB", -80, 0, -40, 0.5f, true, "Zone 4 TH"},
    {'rat1', "prmZone1Ratio", 11, 4, "", 0.2f, 40, 1, 0.1f, true, "Zone 1 Ratio"},
    {'rat2', "prmZone2Ratio", 11, 4, "", 0.2f, 40, 1, 0.1f, true, "Zone 2 Ratio"},
    {'rat3', "prmZone3Ratio", 11, 4, "", 0.2f, 40, 1, 0.1f, true, "Zone 3 Ratio"},
    {'rat4', "prmZone4Ratio", 11, 4, "", 0.2f, 40, 1, 0.1f, true, "Zone 4 Ratio"},
    {'mxOu', "prmMaxOut", 4, 4, "dB", -80, 0, 0, 0.5f, true, "Max Out"},
    {'atz1', "prmZone1Attack", 10, 4, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "Zone 1 Attack"},
    {'atz2', "prmZone2Attack", 10, 4, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "Zone 2 Attack"},
    {'atz3', "prmZone3Attack", 10, 4, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "Zone 3 Attack"},
    {'atz4', "prmZone4Attack", 10, 4, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "Zone 4 Attack"},
    {'rez1', "prmZone1Release", 10, 4, "s", 0.005f, 5, 0.01f, 0.000001f, true, "Zone 1 Release"},
    {'rez2', "prmZone2Release", 10, 4, "s", 0.005f, 5, 0.01f, 0.000001f, true, "Zone 2 Release"},
    {'rez3', "prmZone3Release", 10, 4, "s", 0.005f, 5, 0.01f, 0.000001f, true, "Zone 3 Release"},
    {'rez4', "prmZone4Release", 10, 4, "s", 0.005f, 5, 0.01f, 0.000001f, true, "Zone 4 Release"},
    {'wksp', "prmWorkspace", 0, 2, "", 0, 1, 0, 1, false, "Workspace"},
    {'adva', "prmAdvancedMode", 0, 8, "", 0, 1, 0, 1, false, "Advanced Mode"},
    {'lnkU', "prmLinkUp", 0, 8, "", 0, 1, 0, 1, false, "Link Up"},
    {'lnkD', "prmLinkDown", 0, 8, "", 0, 1, 0, 1, false, "Link Down"},
    {'1stZ', "prmFirstActiveZone", 3, 8, "", 0, 3, 0, 1, false, "First Active Zone"},
    {'ioSc', "prmIOMapScale", 3, 8, "", 0, 3, 1, 1, false, "IOMapScale"},
    {'aLk1', "prmZone1LinkAttack", 0, 8, "", 0, 1, 1, 1, false, "Zone1LinkAttack"},
    {'aLk2', "prmZone2LinkAttack", 0, 8, "", 0, 1, 1, 1, false, "Zone2LinkAttack"},
    {'aLk3', "prmZone3LinkAttack", 0, 8, "", 0, 1, 1, 1, false, "Zone3LinkAttack"},
    {'aLk4', "prmZone4LinkAttack", 0, 8, "", 0, 1, 1, 1, false, "Zone4LinkAttack"},
    {'rLk1', "prmZone1LinkRelease", 0, 8, "", 0, 1, 1, 1, false, "prmZone1LinkRelease"},
    {'rLk2', "prmZone2LinkRelease", 0, 8, "", 0, 1, 1, 1, false, "prmZone2LinkRelease"},
    {'rLk3', "prmZone3LinkRelease", 0, 8, "", 0, 1, 1, 1, false, "prmZone3LinkRelease"},
    {'rLk4', "prmZone4LinkRelease", 0, 8, "", 0, 1, 1, 1, false, "prmZone4LinkRelease"},
    {'seKf', "prmSelectedKeyFilter", 3, 8, "", 0, 2, 0, 1, false, "prmSelectedKeyFilter"},
};

// Unpacks from the high byte down, so 0x6B696E73 reads "kins". The braces select the
// character-list constructor, and the casts are needed because narrowing is not allowed inside
// them.
std::string IdText(std::uint32_t id) { return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)}; }

class MetaClassTest : public ProductFixture {
protected:
    // The downcast is unchecked: it relies on the fixture holding a QRBKavrelMetaClass or a class
    // derived from it.
    QRBKavrelMetaClass& meta() { return *static_cast<QRBKavrelMetaClass*>(metaClass.GetMetaClass()); }
    // Formatting works by index, so the id is first resolved to its record. The id must exist,
    // since the record is dereferenced without a check.
    std::string Text(std::uint32_t id, float value, int maxLength = -1) {
        return meta().FormatParameterValue(Record(id)->mIndex, value, maxLength);
    }
};

} // namespace

TEST_F(MetaClassTest, RecordsStandInTheirOrderWithTheirValues) {
    // Fatal on purpose: the loop below indexes both the records and the expected rows up to 56, so
    // a different count must stop the test here.
    ASSERT_EQ(meta().GetNumParameters(), 57);
    std::set<std::uint32_t> ids;
    for (int i = 0; i < 57; ++i) {
        const Expected& e = kExpected[i];
        const ParameterRecord* r = meta().GetParameterByIndex(i);
        // Names the parameter in any failure of this pass, which would otherwise show only the
        // loop's source line.
        SCOPED_TRACE(IdText(e.id));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mId, e.id);
        EXPECT_EQ(r->mIndex, i);
        EXPECT_STREQ(r->mInternalName, e.internalName);
        EXPECT_EQ(r->mKind, e.kind);
        EXPECT_EQ(r->mFlags, e.flags);
        EXPECT_EQ(r->mUnitText, e.unit);
        EXPECT_EQ(r->mMinimum, e.minimum);
        EXPECT_EQ(r->mMaximum, e.maximum);
        EXPECT_EQ(r->mDefault, e.defaultValue);
        EXPECT_EQ(r->mStep, e.step);
        EXPECT_EQ(r->mAutomatable, e.automatable);
        // Names are looked up by index, in stereo and in mono; neither configuration may change
        // them.
        EXPECT_EQ(meta().GetParameterName({2, 2}, i), e.displayName);
        EXPECT_EQ(meta().GetParameterName({1, 1}, i), e.displayName);
        ids.insert(r->mId);
    }
    // A set drops duplicates, so two records sharing an id would leave fewer than 57 entries and
    // make lookup by id ambiguous.
    EXPECT_EQ(ids.size(), 57u);
    // 57 is one past the last index. An index out of range and an unknown id both give the
    // placeholder text, not a failure.
    EXPECT_EQ(meta().GetParameterName({2, 2}, 57), "N/A");
    EXPECT_EQ(QRBKavrelMetaClass::GetDisplayName('ratX'), "N/A");
}

TEST_F(MetaClassTest, ValueTextsOfListsAndSwitches) {
    struct Case {
        std::uint32_t id;
        float value;
        // The room the host offers, in characters; -1 sets no limit. Shorter room selects a
        // shorter form of the name: for 'kins' at 2 with room for 4, "Side Chain Input", "Side
        // Chain", "SideChain" and "SideCh" are too long and "Side" fits.
        int maxLength;
        const char* text;
    } cases[] = {
        {'kins', -1, -1, "Left & Right"},
        {'kins', 0, -1, "Left Channel"},
        {'kins', 1, 5, "Right"},
        {'kins', 2, -1, "Side Chain Input"},
        {'kins', 2, 4, "Side"},
        {'krms', 0, -1, "peak"},
        {'krms', 0, 2, "pk"},
        {'krms', 1, -1, "rms"},
        {'kfT1', 0, -1, "Parametric"},
        {'kfT2', 1, -1, "Low Shelf"},
        {'kfT3', 2, 5, "Hi Sh"},
        {'kfT1', 3, -1, "Low Pass"},
        {'kfT2', 4, 6, "HiPass"},
        {'kfT3', 5, -1, "Band Pass"},
        {'kfT1', 6, 3, "Nch"},
        {'kAud', 0, -1, "Off"},
        {'kAud', 1, -1, "In"},
        {'kAud', 2, -1, "Out"},
        {'kAud', 3, -1, "Processed Key"},
        {'kAud', 3, 4, "Proc"},
        {'outA', 1, -1, "On"},
        {'limT', 0, -1, "Off"},
        {'limT', 1, 3, "Fst"},
        {'limT', 2, -1, "Med"},
        {'limT', 3, -1, "Slow"},
        {'wksp', 0, -1, "A"},
        {'wksp', 1, -1, "B"},
        {'kfE2', 1, -1, "On"},
        {'aLk1', 0, 1, "0"},
        {'1stZ', 2, -1, "2.0"},
        {'kfF1', 1500, -1, "2k"},
        {'inz1', -10, -1, "-10.0"},
        {'inz1', -0.01f, -1, "0.0"},
        // Times: the shortest steps read apart, and as many digits as the host has room for.
        {'look', 0.005f, -1, "0.005"},
        {'look', 0.0005f, -1, "0.0005"},
        {'look', -0.0f, -1, "0.0"},
        {'look', 0.0f, -1, "0.0"},
        {'atz1', 0.00002f, -1, "0.00002"},
        {'atz1', 0.000125f, -1, "0.000125"},
        {'atz1', 0.00015f, -1, "0.00015"},
        {'atz1', 0.000125f, 6, "0.0001"},
        {'atz1', 0.000125f, 2, "*"},
        {'rez1', 5.0f, -1, "5.0"},
        {'rez1', 0.105f, -1, "0.105"},
        {'rez1', 0.115f, 4, "0.12"},
    };
    // Numbers follow the room as well. 0.000125 reads in full without a limit, becomes "0.0001" in
    // 6 characters, and turns into "*" in 2, where no usable digits fit. Values that round to zero
    // lose their minus sign, so -0.01 dB reads "0.0".
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.id, c.value, c.maxLength), c.text) << IdText(c.id) << " " << c.value;
    // The unit is asked for separately; the value texts above leave it out, as in "2k" for 1500
    // Hz.
    EXPECT_EQ(meta().GetParameterUnitLabel(Record('kfF1')->mIndex), "Hz");
    EXPECT_EQ(meta().GetParameterUnitLabel(Record('atz1')->mIndex), "s");
}

TEST_F(MetaClassTest, KeyInputTextsAndRangeFollowTheConfiguration) {
    const ChannelConfiguration mono{1, 1}, stereo{2, 2}, quad{4, 4};
    // A mono input has no left or right to name, so value 0 is simply the input. The answer is a
    // list of alternatives from longest to shortest, separated by semicolons.
    EXPECT_EQ(meta().GetKeyInputValueName(mono, 0), "Input;Inpt;In");
    // The side chain takes the value just after the last channel, which equals the input count: 1
    // in mono, 2 in stereo, 4 in quad.
    EXPECT_EQ(meta().GetKeyInputValueName(mono, 1), "Side Chain Input;Side Chain;SideChain;SideCh;Side;Sde");
    EXPECT_EQ(meta().GetKeyInputValueName(stereo, -1), "Left & Right;Left&Right;Lft&Rght;Lt&Rt;L&R");
    EXPECT_EQ(meta().GetKeyInputValueName(stereo, 0), "Left Channel;Left;Lft");
    EXPECT_EQ(meta().GetKeyInputValueName(stereo, 1), "Right Channel;Right;Rght;Rt");
    // Beyond stereo the channels are numbered from 1, so value 2 is "Channel 3".
    EXPECT_EQ(meta().GetKeyInputValueName(quad, 2), "Channel 3;Chan 3;Ch 3;Ch3");
    EXPECT_EQ(meta().GetKeyInputValueName(quad, 4), "Side Chain Input;Side Chain;SideChain;SideCh;Side;Sde");
    // Mono has no combined choice at -1, so its range starts at 0. The table's own range for
    // 'kins', -1 to 2, is the stereo one. The outer parentheses keep the macro from splitting its
    // arguments at the comma inside the braces.
    EXPECT_EQ(meta().GetKeyInputRange(mono), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(meta().GetKeyInputRange(stereo), (std::pair<int, int>{-1, 2}));
}

TEST_F(MetaClassTest, ProductAnswersAndMeters) {
    EXPECT_STREQ(meta().GetSignature(), "Thrumvane");
    EXPECT_STREQ(meta().GetName(), "Thrumvane");
    EXPECT_STREQ(meta().GetVersion(), "1.0.2");
    EXPECT_STREQ(meta().GetManufacturer(), "Quorbalix Audio Systems");
    EXPECT_NE(std::string(meta().GetCopyright()).find("Quorbalix Audio Systems"), std::string::npos);
    std::vector<ChannelConfiguration> configurations;
    meta().GetChannelConfigurations(configurations);
    // Vector equality includes the order, so stereo has to come first.
    EXPECT_EQ(configurations, (std::vector<ChannelConfiguration>{{2, 2}, {1, 1}}));
    EXPECT_TRUE(meta().HasSideChainInput());
    EXPECT_TRUE(meta().SuppressesSettingsChunk());
    EXPECT_EQ(meta().GetNumPrograms(), 21);

    // Starts with a leftover entry and is reused for the calls below, which shows that a call
    // replaces the list instead of appending to it.
    std::vector<MeterDescription> meters{{'xxxx', 0, 0, "stale"}};
    const ChannelConfiguration stereo{2, 2}, mono{1, 1}, quad{4, 4};
    // Captures the vector by reference, so a call reflects its present content. An entry reads as
    // id, role and second number run together, then name: "attm 21 Comp Reduction" has role 2 and
    // second 1.
    auto ids = [&] {
        std::string text;
        for (const MeterDescription& m : meters)
            text += IdText(m.id) + " " + std::to_string(m.role) + std::to_string(m.second) + " " + m.name + "|";
        return text;
    };
    EXPECT_TRUE(meta().GetMeterDescriptions(&stereo, &meters));
    EXPECT_EQ(ids(), "siLm 00 Left In|siRm 00 Right In|attm 21 Comp Reduction|soLm 10 Left Out|soRm 10 Right Out|");
    EXPECT_TRUE(meta().GetMeterDescriptions(&mono, &meters));
    EXPECT_EQ(ids(), "mInm 00 Input|attm 21 Comp Reduction|mOtm 10 Output|");
    // A configuration without meters still succeeds, but has to empty the list; the mono entries
    // from the call before must not survive.
    EXPECT_TRUE(meta().GetMeterDescriptions(&quad, &meters));
    EXPECT_TRUE(meters.empty());
    // Null for both arguments is accepted and also reports success.
    EXPECT_TRUE(meta().GetMeterDescriptions(nullptr, nullptr));
    // One fixed order covers the mono and stereo meters together, with 'attm' shared by both, so
    // it differs from the order of the lists above.
    EXPECT_EQ(QRBKavrelMetaClass::kMeterIds,
              (std::array<std::uint32_t, 7>{'mInm', 'siLm', 'siRm', 'attm', 'mOtm', 'soLm', 'soRm'}));
}

TEST_F(MetaClassTest, AFilterKeepsOnlyTheRecordsItAdmits) {
    // The predicate is applied to the records themselves; those it turns down are gone for lookup
    // by id as well as by index.
    ProductMetaClass automatable([](const ParameterRecord& r) { return r.mAutomatable; });
    EXPECT_EQ(automatable.GetNumParameters(), 31);
    EXPECT_EQ(automatable.GetParameterById('limT'), nullptr);
    EXPECT_EQ(automatable.GetParameterById('look'), nullptr);
    // Indices close up after filtering: 'kins' is not automatable, so 'krms' moves from index 1 to
    // 0. The cast gives the literal, an int, the unsigned type of the id.
    EXPECT_EQ(automatable.GetParameterByIndex(0)->mId, std::uint32_t('krms'));
    // Names follow the records that are kept.
    EXPECT_EQ(automatable.GetParameterName({2, 2}, 0), "RMS");
}

TEST_F(MetaClassTest, CreatesTheProductForEachConfiguration) {
    for (ChannelConfiguration configuration : {ChannelConfiguration{2, 2}, ChannelConfiguration{1, 1}}) {
        // The caller owns the created core; the smart pointer deletes it at the end of the pass,
        // before the next configuration is tried.
        std::unique_ptr<PluginCore> made(metaClass->CreatePluginCore(&platform, configuration));
        // Checks the dynamic type, since a plain PluginCore would also satisfy the pointer, and
        // stops before the calls below if nothing was created.
        ASSERT_NE(dynamic_cast<Kavrel*>(made.get()), nullptr);
        EXPECT_EQ(made->GetChannelConfiguration(), configuration);
        EXPECT_EQ(made->GetProgramName(0), "Default");
        EXPECT_EQ(made->GetEditorSize(), (std::pair<int, int>{632, 419}));
    }
}

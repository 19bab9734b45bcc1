/*
 * Checks what a metaclass reports about its product: parameter lookup, value texts, unit labels,
 * filtering, and the counted shared instance. The fixture owns a TestMetaClass of its own, so its
 * tests look up a record by id and use its index without touching the shared one. The last test
 * works on the shared instance through AcquireMetaClass and ReleaseMetaClass, and it needs a use
 * count of zero when it starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tests/VSTFramework/Support/TestMetaClass.h"
#include "VSTFramework/Source/MetaClassHolder.h"

// Supplies the object that AcquireMetaClass shares. It comes from new because the last release
// deletes it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

class MetaClassTest : public ::testing::Test {
protected:
    // The id must be a published one: an unknown id yields a null record, which is dereferenced
    // here.
    int Index(std::uint32_t id) { return meta.GetParameterById(id)->mIndex; }
    // A maxLength of -1 sets no limit, while 0 leaves room for no text at all.
    std::string Format(std::uint32_t id, float value, int maxLength) {
        return meta.FormatParameterValue(Index(id), value, maxLength);
    }
    TestMetaClass meta;
};

struct FormatCase {
    std::uint32_t id;
    float value;
    int maxLength;
    const char* text;
};

TEST_F(MetaClassTest, FormatsValuesAsTheHostsAndEditorShowThem) {
    // Two roundings are pinned down here. The kilo form is chosen from the unrounded value, so
    // 999.6 prints as "1000" and not "1k", and 2500 goes up to "3k". With one decimal, 3.25 is an
    // exact tie and ends on the even digit, "3.2".
    const FormatCase cases[] = {
        // A switch without value texts gets "Off;0" and "On;1".
        {'byps', 0.0f, -1, "Off"},
        {'byps', 1.0f, -1, "On"},
        {'byps', 0.0f, 3, "Off"},
        {'byps', 1.0f, 3, "On"},
        {'byps', 0.0f, 2, "0"},
        {'byps', 1.0f, 2, "On"},
        {'byps', 0.0f, 1, "0"},
        {'byps', 1.0f, 1, "1"},
        // The longest variant that fits, else the longest cut.
        {'keyI', 1.0f, 5, "Left"},
        {'keyI', 1.0f, 3, "Lft"},
        {'keyI', 1.0f, 2, "Le"},
        {'keyI', 1.0f, 20, "Left Channel"},
        {'keyI', 1.0f, 15, "Left Channel"},
        {'keyI', 1.0f, -1, "Left Channel"},
        {'keyI', 2.9f, 4, "Rgt"}, // truncated toward zero
        {'keyI', 0.0f, 0, ""},
        // Frequencies: whole hertz, kilo form from 1000 on.
        {'kfFr', 999.6f, -1, "1000"},
        {'kfFr', 999.9f, -1, "1000"},
        {'kfFr', 1000.0f, -1, "1k"},
        {'kfFr', 1499.0f, -1, "1k"},
        {'kfFr', 1500.0f, -1, "2k"},
        {'kfFr', 2500.0f, -1, "3k"},
        {'kfFr', 20000.0f, -1, "20k"},
        {'kfFr', 10.0f, -1, "10"},
        // Levels: one decimal; a number that does not fit becomes "*" (or nothing at 0).
        {'inGn', -10.0f, -1, "-10.0"},
        {'inGn', -10.0f, 5, "-10.0"},
        {'inGn', -10.0f, 4, "*"},
        {'inGn', -10.0f, 0, ""},
        {'inGn', 3.25f, -1, "3.2"},
        {'rat1', 4.0f, -1, "4.0"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c.id, c.value, c.maxLength), c.text) << "value " << c.value << " maxLength " << c.maxLength;
}

TEST_F(MetaClassTest, UnitLabelIsTheRecordsOwnOrItsKinds) {
    EXPECT_EQ(meta.GetParameterUnitLabel(Index('inGn')), "dB");
    EXPECT_EQ(meta.GetParameterUnitLabel(Index('kfFr')), "Hz");
    EXPECT_EQ(meta.GetParameterUnitLabel(Index('rat1')), ":1");
    EXPECT_EQ(meta.GetParameterUnitLabel(Index('byps')), "");
}

TEST_F(MetaClassTest, RecordsKeepTheirOrderAndTheFirstOfAnId) {
    EXPECT_EQ(meta.GetNumParameters(), 6);
    // The repeated id arrives with another kind, so a record that replaced the first would show up
    // as kParamRatio below.
    meta.AddParameter(ParameterRecord('inGn', 0, kParamRatio, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "dup"));
    EXPECT_EQ(meta.GetNumParameters(), 6);
    EXPECT_EQ(meta.GetParameterById('inGn')->mKind, kParamLevel);
    for (int i = 0; i < meta.GetNumParameters(); ++i)
        EXPECT_EQ(meta.GetParameterByIndex(i)->mIndex, i);
    EXPECT_EQ(meta.GetParameterByIndex(-1), nullptr);
    EXPECT_EQ(meta.GetParameterByIndex(6), nullptr);
    EXPECT_EQ(meta.GetParameterById('none'), nullptr);
}

TEST_F(MetaClassTest, NameVariantsStandAtTheirLength) {
    // The outer index is the parameter's value and the inner one the text length. "Left Channel"
    // has 12 characters, so the list for value 1 needs 13 entries, and lengths without a variant
    // stay empty.
    const ParameterRecord* key = meta.GetParameterById('keyI');
    ASSERT_EQ(key->mNameVariants.size(), 3u);
    const std::vector<std::string>& left = key->mNameVariants[1];
    ASSERT_EQ(left.size(), 13u);
    EXPECT_EQ(left[3], "Lft");
    EXPECT_EQ(left[4], "Left");
    EXPECT_EQ(left[12], "Left Channel");
    EXPECT_EQ(left[5], "");
}

TEST(MetaClassFilterTest, FilterDecidesWhatIsPublished) {
    TestMetaClass meta([](const ParameterRecord& record) { return record.mKind != kParamSwitch; });
    EXPECT_EQ(meta.GetNumParameters(), 5);
    EXPECT_EQ(meta.GetParameterById('byps'), nullptr);
    EXPECT_EQ(meta.GetParameterById('keyI')->mIndex, 1);
}

TEST(MetaClassFilterTest, BaseAnswersForMetersChunksAndMaker) {
    TestMetaClass meta;
    // Starts with two entries so that the call can be seen to empty the vector even though it
    // returns false.
    std::vector<MeterDescription> meters(2);
    const ChannelConfiguration stereo{2, 2};
    EXPECT_FALSE(meta.GetMeterDescriptions(&stereo, &meters));
    EXPECT_TRUE(meters.empty());
    EXPECT_FALSE(meta.GetMeterDescriptions(&stereo, nullptr));
    EXPECT_FALSE(meta.SuppressesSettingsChunk());
    EXPECT_FALSE(meta.HasSideChainInput());
    EXPECT_STREQ(meta.GetManufacturer(), "Quorbalix Audio Systems");
}

TEST(MetaClassUseTest, LastReleaseDeletesAndANewAcquisitionCreatesAgain) {
    ASSERT_EQ(GetMetaClass(), nullptr);
    // A baseline instead of an assumed zero, so the checks measure just what this test creates and
    // deletes.
    const int live = TestMetaClass::sLive;
    QRBPluginMetaClass* first = AcquireMetaClass();
    EXPECT_EQ(AcquireMetaClass(), first);
    EXPECT_EQ(TestMetaClass::sLive, live + 1);
    // Two acquisitions need two releases: after this one the object must still be there.
    ReleaseMetaClass();
    EXPECT_EQ(GetMetaClass(), first);
    ReleaseMetaClass();
    EXPECT_EQ(GetMetaClass(), nullptr);
    EXPECT_EQ(TestMetaClass::sLive, live);
    ReleaseMetaClass(); // nothing left to release
    EXPECT_EQ(GetMetaClassUseCount(), 0);
    {
        // The inner scope ends the holder's life, and with it its use, before the check that
        // follows.
        MetaClassHolder holder;
        EXPECT_NE(holder.GetMetaClass(), nullptr);
        EXPECT_EQ(GetMetaClassUseCount(), 1);
    }
    EXPECT_EQ(GetMetaClass(), nullptr);
}

} // namespace

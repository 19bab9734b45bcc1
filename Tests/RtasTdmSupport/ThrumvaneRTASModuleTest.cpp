// ThrumvaneRTAS's own part of its module: the converter of its resource file and the process
// group with its two effect types. The entries it shares are tested in PlugInModuleEntryTest.
#include <cstring>

#include "Tests/RtasTdmSupport/Support/ThrumvaneHost.h"
#include "Tools/PtHost/PtHostLimits.h"

namespace {

// Loads the built module and checks what it declares to the host and how it converts resource
// data. Load comes first, then Open, and only then are the group, its types or the converter asked
// for. The group test compares each type with a table by position, so the order of declaration
// counts. The converter test feeds known bytes in place and compares them with a swap worked out
// independently.
std::string ResourceFile() { return std::string(THRUMVANE_RTAS_MODULE) + ".rsr"; }

} // namespace

using ThrumvaneRTASModule = ThrumvaneHost;

TEST_F(ThrumvaneRTASModule, GroupNamesTheMakerAndDeclaresStereoThenMono) {
    Load();
    ASSERT_EQ(module->Open(), 0);
    PlugInHostAbi::Group* group = module->GetGroup();
    EXPECT_STREQ(group->GetManufacturerNames(), "Quorbalix Audio Systems\nQRB");
    EXPECT_EQ(group->GetManufacturerId(), FourCharCode("Qorb"));
    EXPECT_STREQ(group->GetPlugInNames(), "Thrumvane\nThrum\nThr");
    EXPECT_EQ(group->GetPlugInVersion(), 1);
    ASSERT_EQ(group->GetNumGroupOptions(), 1);
    EXPECT_EQ(group->GetGroupOption(0), 14);

    struct Expected {
        OSType id;
        std::vector<std::int32_t> options;
        std::int32_t stems;
    };
    // Stereo comes first, and its option list has one entry more than the mono one. The fields
    // that both types share are checked as constants in the loop.
    const Expected expected[] = {{FourCharCode("StRT"), {8, 30, 5}, PlugInLib::kStemStereo},
                                 {FourCharCode("mnRT"), {8, 5}, PlugInLib::kStemMono}};
    const std::vector<PtModule::TypeDescription> types = module->GetTypes();
    // A hard stop, because the loop below indexes two types without checking again.
    ASSERT_EQ(types.size(), 2u) << "no AudioSuite types";
    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const PlugInHostAbi::TypeInfo& info = types[t].info;
        EXPECT_EQ(info.typeId, expected[t].id);
        EXPECT_EQ(info.productId, FourCharCode("KvrM"));
        EXPECT_EQ(info.category, 2);
        EXPECT_EQ(info.settingsVersion, 6);
        EXPECT_STREQ(info.names, "Thrumvane\nThrum\nThr");
        EXPECT_EQ(types[t].options, expected[t].options);
        EXPECT_EQ(info.inputFormat, expected[t].stems);
        EXPECT_EQ(info.outputFormat, expected[t].stems);
        // The side chain is mono for both types, the stereo one included.
        EXPECT_EQ(info.sideChainFormat, PlugInLib::kStemMono);
        EXPECT_EQ(info.processCode, FourCharCode("rt71"));
        EXPECT_EQ(info.processType, PlugInLib::kProcessTypeRTAS);
        EXPECT_FALSE(info.audioSuite);
        EXPECT_TRUE(info.hasProcessCreator);
        EXPECT_EQ(types[t].texts, std::vector<std::string>{"MonoPageTables"});
    }
    EXPECT_TRUE(PtHostLimits::CheckGroup(*module).empty());
}

TEST_F(ThrumvaneRTASModule, ResourceConverterSwapsTheFixedFieldsOfItsTwoTypes) {
    Load();
    ASSERT_EQ(module->Open(), 0);
    // Each byte holds its own offset, so a byte that moved shows where it came from.
    auto pattern = [] {
        std::vector<unsigned char> data(48);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i);
        return data;
    };
    // 32-bit fields reverse their four bytes, 16-bit fields their two.
    auto swapped = [](std::vector<unsigned char> data, std::vector<std::size_t> at32, std::vector<std::size_t> at16) {
        for (std::size_t o : at32) {
            // A field at 32 holding 32 33 34 35 becomes 35 34 33 32.
            std::swap(data[o], data[o + 3]);
            std::swap(data[o + 1], data[o + 2]);
        }
        for (std::size_t o : at16)
            std::swap(data[o], data[o + 1]);
        return data;
    };
    std::vector<unsigned char> cfrg = pattern();
    // A return of 1 reports that the type was converted. The bytes change in the caller's own
    // buffer, and here just the one field at 32 is swapped.
    EXPECT_EQ(environment->ConvertResource(ResourceFile(), FourCharCode("cfrg"), 0, cfrg.data()), 1);
    EXPECT_EQ(cfrg, swapped(pattern(), {32}, {}));

    std::vector<unsigned char> thng = pattern();
    EXPECT_EQ(environment->ConvertResource(ResourceFile(), FourCharCode("thng"), 128, thng.data()), 1);
    // The fields cover bytes 0 to 43 without gaps. From 24 on, 16-bit fields alternate with 32-bit
    // ones, so the long fields at 26 and 38 are not aligned to four bytes. Bytes 44 to 47 must
    // stay as they were.
    EXPECT_EQ(thng, swapped(pattern(), {0, 4, 8, 12, 16, 20, 26, 32, 38}, {24, 30, 36, 42}));

    std::vector<unsigned char> other = pattern();
    // A type the converter does not handle returns 0 and leaves the data untouched.
    EXPECT_EQ(environment->ConvertResource(ResourceFile(), FourCharCode("PICT"), 0, other.data()), 0);
    EXPECT_EQ(other, pattern());
}

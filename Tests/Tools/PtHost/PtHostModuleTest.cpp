// What the test module's group declares, its resource converter, and the host model around a
// module: closing under live instances, an environment that ends first, missing libraries.
// The entries themselves are tested in PlugInModuleEntryTest.
#include <cstring>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tests/Tools/PtHost/Support/TestGainHost.h"

namespace {

// The resource file lies beside the module, under the module's full name with ".rsr" added.
std::string ResourceFile() { return std::string(THRUMVANE_TEST_GAIN_RTAS) + ".rsr"; }

} // namespace

using PtHostModule = TestGainHost;

TEST_F(PtHostModule, TheResourceConverterSwapsItsOwnTypesOnly) {
    Load();
    ASSERT_EQ(module->Open(), 0);
    unsigned char known[4] = {1, 2, 3, 4};
    // A return of 1 goes with converted data: the four bytes are reversed in place. For a type the
    // module does not own, the answer is 0 and the bytes must stay as they were.
    EXPECT_EQ(environment->ConvertResource(ResourceFile(), FourCharCode("tres"), 128, known), 1);
    // Compared byte by byte, so the expectation does not depend on the machine's byte order.
    EXPECT_EQ(std::memcmp(known, "\4\3\2\1", 4), 0);
    unsigned char other[4] = {1, 2, 3, 4};
    EXPECT_EQ(environment->ConvertResource(ResourceFile(), FourCharCode("STR#"), 128, other), 0);
    EXPECT_EQ(std::memcmp(other, "\1\2\3\4", 4), 0);
}

TEST_F(PtHostModule, TheGroupNamesTheMakerAndDeclaresItsTypesInOrder) {
    Load();
    ASSERT_EQ(module->Open(), 0);
    PlugInHostAbi::Group* group = module->GetGroup();
    EXPECT_STREQ(group->GetManufacturerNames(), TestGain::kManufacturerNames);
    EXPECT_EQ(group->GetManufacturerId(), TestGain::kManufacturerId);
    EXPECT_STREQ(group->GetPlugInNames(), TestGain::kPlugInNames);
    EXPECT_EQ(group->GetPlugInVersion(), 1);
    // Asserted because option 0 is read next.
    ASSERT_EQ(group->GetNumGroupOptions(), 1);
    EXPECT_EQ(group->GetGroupOption(0), 14);

    // The fields in which the two types differ; what they share is checked directly in the loop.
    struct Expected {
        OSType id;
        std::vector<std::int32_t> options;
        std::int32_t stems;
    };
    // The position counts as well as the contents: other tests create instances by index, with 0
    // for the stereo type. The stereo type has one option more, and the format code 1 where mono
    // has 0.
    const Expected expected[] = {{TestGain::kStereoType, {8, 30, 5}, 1}, {TestGain::kMonoType, {8, 5}, 0}};
    std::vector<PtModule::TypeDescription> types = module->GetTypes();
    ASSERT_EQ(types.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const PlugInHostAbi::TypeInfo& info = types[t].info;
        EXPECT_EQ(info.typeId, expected[t].id);
        EXPECT_EQ(info.productId, TestGain::kProductId);
        EXPECT_EQ(info.category, 2);
        EXPECT_EQ(info.settingsVersion, 6);
        EXPECT_STREQ(info.names, TestGain::kPlugInNames);
        EXPECT_EQ(types[t].options, expected[t].options);
        // Input and output are checked against the same value, since neither type changes the
        // channel layout.
        EXPECT_EQ(info.inputFormat, expected[t].stems);
        EXPECT_EQ(info.outputFormat, expected[t].stems);
        EXPECT_EQ(info.sideChainFormat, 0);
        EXPECT_EQ(info.processCode, FourCharCode("rt71"));
        EXPECT_EQ(info.processType, PlugInLib::kProcessTypeRTAS);
        EXPECT_EQ(types[t].texts, std::vector<std::string>{"MonoPageTables"});
        EXPECT_FALSE(info.audioSuite);
        EXPECT_TRUE(info.hasProcessCreator);
    }
}

TEST_F(PtHostModule, ClosingTheModuleUnderLiveInstancesLeavesThemHarmless) {
    std::unique_ptr<PtInstance> instance = Instance(TestGain::kStereoType);
    ASSERT_TRUE(instance->IsAlive());
    EXPECT_EQ(module->Close(), 0);
    EXPECT_FALSE(instance->IsAlive()) << "the group took its instances with it";
    std::vector<float*> none;
    // The buffer lists are empty although 64 frames are asked for, so Render has to fail before it
    // reaches for a buffer.
    EXPECT_LT(instance->Render(none, none, 64), 0);
    EXPECT_LT(instance->SetValue(TestGain::kGain, 0), 0);
    // Saving has no error code to return here; an empty result is the sign of failure.
    EXPECT_TRUE(instance->SaveSettings().empty());
    // The PtInstance object outlives the plug-in's side of it. It is released before the module is
    // unloaded, and its destructor must cope with an instance already gone.
    instance.reset();
    EXPECT_TRUE(module->Unload());
}

TEST_F(PtHostModule, AnEnvironmentEndingFirstUnloadsItsModules) {
    // Runs with and without the open and close registration, because a module has to be shut down
    // properly in both kinds of host.
    for (bool registration : {true, false}) {
        SCOPED_TRACE(registration);
        Load(registration);
        ASSERT_EQ(module->Open(), 0);
        std::unique_ptr<PtInstance> instance = module->CreateInstance(0);
        // The reverse of TearDown, which lets go of the module first. The module and instance
        // objects still exist afterwards but have nothing loaded behind them.
        environment.reset();
        EXPECT_FALSE(module->IsLoaded());
        EXPECT_FALSE(instance->IsAlive());
        // Use after the environment's end must raise an error, not call into unloaded code.
        EXPECT_THROW(module->Open(), PtHostError);
        EXPECT_THROW(module->CreateInstance(0), PtHostError);
        // Both destructors run with the environment already gone, which is a part of the test.
        instance.reset();
        module.reset();
    }
}

TEST_F(PtHostModule, AHostWithoutItsLibrariesIsRefused) {
    // Wrapped in a lambda because the comma inside the braces would split the argument of the
    // EXPECT_THROW macro.
    auto missing = [] { PtHostEnvironment environment(PtHostEnvironment::Options{"/nonexistent", true}); };
    EXPECT_THROW(missing(), PtHostError);
    // A constructor that throws must not leave itself registered as the current environment, or
    // the Load below would be refused.
    EXPECT_EQ(PtHostEnvironment::Current(), nullptr);
    Load();
    EXPECT_THROW(module->CreateInstance(0), PtHostError) << "not open yet";
    ASSERT_EQ(module->Open(), 0);
    // The module declares two types, so 2 is the first index past the end.
    EXPECT_THROW(module->CreateInstance(2), PtHostError) << "no such type";
    EXPECT_THROW(module->CreateInstance(-1), PtHostError);
    // The fixture's environment from Load is still alive at this point, which is what makes the
    // second one fail.
    auto second = [] { PtHostEnvironment environment; };
    EXPECT_THROW(second(), PtHostError) << "one environment per process";
    EXPECT_THROW(PtModule(*environment, "/nonexistent/module.so"), PtHostError);
}

// The entries every Pro Tools module shares, through both modules built on them: open and close
// count users, the registration, a host without it, WinPlugInOpen's code, and a failing open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainIds.h"
#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtModule.h"

namespace {

// Holds a simulated host environment and one module loaded into it. The module is built on a
// reference to the environment, so the environment has to outlive it, both here and on every
// reload.
class ModuleEntryHost : public ::testing::Test {
protected:
    void TearDown() override {
        module.reset();
        environment.reset();
    }

    void Load(const std::string& path, bool offerRegistration = true) {
        // A test may call this several times. The old module has to go while its environment still
        // exists; assigning the new environment first would destroy the old one under a loaded
        // module.
        module.reset();
        environment.reset();
        modulePath = path;
        environment = std::make_unique<PtHostEnvironment>(PtHostEnvironment::Options{"", offerRegistration});
        module = std::make_unique<PtModule>(*environment, path);
    }

    bool ResourceFileOpen() const {
        // Being listed is not enough: the open flag must be set too, so an entry that remains
        // after its file was closed does not count.
        for (const auto& file : environment->GetResourceFiles())
            if (file.path == modulePath + ".rsr" && file.open)
                return true;
        return false;
    }

    std::string modulePath;
    std::unique_ptr<PtHostEnvironment> environment;
    std::unique_ptr<PtModule> module;
};

class PlugInModuleEntry : public ModuleEntryHost, public ::testing::WithParamInterface<const char*> {
protected:
    // Hides the base's Load, since the path comes from the test parameter and a test only chooses
    // whether the host offers its registration.
    void Load(bool offerRegistration = true) { ModuleEntryHost::Load(GetParam(), offerRegistration); }
};

// The use count runs 1, 2, 1, 0 through the first two opens and closes, stays at 0 on the extra
// close, and is 1 again after the last open.
TEST_P(PlugInModuleEntry, RegisteredProceduresCountUsersAndTheLastCloseTakesTheGroup) {
    Load();
    ASSERT_TRUE(module->Registered());
    EXPECT_EQ(module->GetGroup(), nullptr) << "the host opens a registered module, attach does not";
    EXPECT_TRUE(environment->GetResourceFiles().empty());

    EXPECT_EQ(module->Open(), 0);
    PlugInHostAbi::Group* group = module->GetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(ResourceFileOpen()) << "the module's own path with .rsr";
    EXPECT_FALSE(group->OpenedThroughWinPlugInOpen());
    EXPECT_EQ(module->Open(), 0);
    EXPECT_EQ(module->GetGroup(), group) << "a second open only counts";
    EXPECT_EQ(environment->GetResourceFiles().size(), 1u);

    EXPECT_EQ(module->Close(), 0);
    EXPECT_EQ(module->GetGroup(), group) << "two opens and one close leave it open";
    EXPECT_EQ(module->Close(), 0);
    EXPECT_EQ(module->GetGroup(), nullptr);
    EXPECT_FALSE(ResourceFileOpen());
    // If the extra close took the count below zero, the next open would bring it back only to
    // zero, and the group expected below would be missing.
    EXPECT_EQ(module->Close(), 0) << "a close too many does no harm";

    EXPECT_EQ(module->Open(), 0) << "a closed module opens again";
    EXPECT_NE(module->GetGroup(), nullptr);
    // One use is still outstanding here, so the resource file can only be closed as part of
    // unloading.
    EXPECT_TRUE(module->Unload());
    EXPECT_FALSE(ResourceFileOpen()) << "the host closed it before it let it go";
}

// Attach runs under the loader lock: without the registration it opens nothing, and the host's
// first call opens the module in full.
TEST_P(PlugInModuleEntry, WithoutRegistrationTheFirstCallOpensAndWinPlugInCloseCloses) {
    struct FirstCall {
        const char* name;
        // A pointer to member lets each row start the module through a different entry while the
        // checks below stay the same.
        short (PtModule::*call)();
        bool throughWinPlugInOpen;
    };
    const FirstCall calls[] = {{"NewPlugIn", &PtModule::CallNewPlugIn, false},
                               {"WinPlugInOpen", &PtModule::Open, true}};
    for (const FirstCall& first : calls) {
        SCOPED_TRACE(first.name);
        // Each row needs a freshly loaded module, because only the first call into an unopened
        // module is under test.
        Load(false);
        EXPECT_FALSE(module->Registered());
        EXPECT_EQ(module->GetGroup(), nullptr) << "attach opened the module";
        EXPECT_TRUE(environment->GetResourceFiles().empty()) << "attach opened the resource file";

        EXPECT_EQ(((*module).*first.call)(), 0);
        PlugInHostAbi::Group* group = module->GetGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(ResourceFileOpen());
        EXPECT_EQ(group->OpenedThroughWinPlugInOpen(), first.throughWinPlugInOpen);
        // NewPlugIn takes a use only when it has to open the module. Here the module is open
        // already, so the count stays at 1 and the single close below is enough to remove the
        // group.
        EXPECT_EQ(module->CallNewPlugIn(), 0);
        EXPECT_EQ(module->GetGroup(), group) << "a later NewPlugIn keeps the one group";

        EXPECT_EQ(module->CallWinPlugInClose(), 0);
        EXPECT_EQ(module->GetGroup(), nullptr) << "the first call took the one use";
        EXPECT_FALSE(ResourceFileOpen());
        EXPECT_TRUE(environment->GetGroups().empty());
        EXPECT_TRUE(module->Unload()) << "the module left the process";
    }
}

TEST_P(PlugInModuleEntry, WinPlugInOpenOpensOnlyWithItsCodeAndNewPlugInKeepsTheGroup) {
    // The code must be checked whether or not the host offered its registration, so both ways of
    // loading run the same steps.
    for (bool registration : {true, false}) {
        SCOPED_TRACE(registration);
        Load(registration);
        // The refused call must leave nothing behind: no group and no resource file, so that the
        // accepted call after it starts from a closed module.
        EXPECT_EQ(module->CallWinPlugInOpen(72), -1);
        EXPECT_EQ(module->GetGroup(), nullptr);
        EXPECT_TRUE(environment->GetResourceFiles().empty());

        EXPECT_EQ(module->CallWinPlugInOpen(73), 0);
        PlugInHostAbi::Group* group = module->GetGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->OpenedThroughWinPlugInOpen());
        EXPECT_EQ(module->CallNewPlugIn(), 0);
        EXPECT_EQ(module->GetGroup(), group);
        EXPECT_EQ(environment->GetGroups().size(), 1u);
        // One close is enough although two entries were called, since only WinPlugInOpen took a
        // use.
        EXPECT_EQ(module->CallWinPlugInClose(), 0);
        EXPECT_EQ(module->GetGroup(), nullptr);
        EXPECT_TRUE(module->Unload());
    }
}

INSTANTIATE_TEST_SUITE_P(BothModules, PlugInModuleEntry,
                         ::testing::Values(THRUMVANE_TEST_GAIN_RTAS, THRUMVANE_RTAS_MODULE),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The parameter is a C string, so it is turned into a std::string to
                             // compare the text and not the pointers. Test names allow no path
                             // characters, hence the fixed words.
                             return std::string(info.param) == THRUMVANE_RTAS_MODULE ? "ThrumvaneRTAS" : "TestGain";
                         });

// The test module's group fails its set-up on request.
class FailingOpen : public ModuleEntryHost {
protected:
    // Environment variables belong to the whole process. Clearing this one here keeps a test that
    // ends early from making later opens of the test module fail.
    void TearDown() override {
        unsetenv(TestGain::kOpenErrorVariable);
        ModuleEntryHost::TearDown();
    }
};

TEST_F(FailingOpen, LeavesTheModuleClosedWithTheKitErrorAndALaterOpenTriesAgain) {
    for (bool registration : {true, false}) {
        SCOPED_TRACE(registration);
        Load(THRUMVANE_TEST_GAIN_RTAS, registration);
        // The number travels as text: the group's set-up reads it, throws it as a kit error, and
        // the module's entry turns that into the return value -7777.
        setenv(TestGain::kOpenErrorVariable, "-7777", 1);
        EXPECT_EQ(module->Open(), -7777);
        EXPECT_EQ(module->GetGroup(), nullptr);
        EXPECT_TRUE(environment->GetGroups().empty()) << "the failed group was announced";
        EXPECT_FALSE(ResourceFileOpen()) << "the resource file stayed open";

        unsetenv(TestGain::kOpenErrorVariable);
        // Had the failed open kept its use, this one would make the count 2 and the single close
        // below would leave the group in place.
        EXPECT_EQ(module->Open(), 0) << "the failed open took its use back";
        EXPECT_NE(module->GetGroup(), nullptr);
        EXPECT_EQ(module->Close(), 0);
        EXPECT_EQ(module->GetGroup(), nullptr) << "one close undoes the one open that succeeded";
        EXPECT_TRUE(module->Unload());
    }
}

} // namespace

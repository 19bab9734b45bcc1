// A workspace made for its plug-in instance: channels and sample rate from the core, the side
// chain from the module's meta class, one use of which it holds for its life.
#include <gtest/gtest.h>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/VSTFramework/Support/TestCore.h"
#include "VSTFramework/Source/MetaClassHolder.h"

namespace {

class SideChainMetaClass : public TestMetaClass {
public:
    bool HasSideChainInput() override { return true; }
};

} // namespace

QRBPluginMetaClass* CreatePluginMetaClass() { return new SideChainMetaClass; }

namespace {

TEST(WorkspaceOfAnInstance, TakesChannelsSideChainAndSampleRateFromItsOwner) {
    TestPlatform platform;
    TestCore core(&platform, ChannelConfiguration{2, 2});
    const int usesBefore = GetMetaClassUseCount();
    {
        KavrelWorkspace ws(&core);
        EXPECT_EQ(GetMetaClassUseCount(), usesBefore + 1);
        EXPECT_EQ(ws.GetPlugin(), &core);
        EXPECT_EQ(ws.GetKeyInputController()->GetMinimum(), -1);
        EXPECT_EQ(ws.GetKeyInputController()->GetMaximum(), 2); // both, left, right, side chain
        EXPECT_EQ(ws.GetKeyInputController()->GetValue(), -1);

        ws.SetLookAheadSamples(441, false);
        EXPECT_NEAR(ws.GetLookAheadTime(), 0.01, 1e-7); // at the core's 44100 Hz
        core.SetSampleRate(88200.0f);
        ws.SetLookAheadSamples(441, false);
        EXPECT_NEAR(ws.GetLookAheadTime(), 0.005, 1e-7);
    }
    EXPECT_EQ(GetMetaClassUseCount(), usesBefore);
}

TEST(WorkspaceOfAnInstance, MonoInstanceKeysFromItsInputOrTheSideChain) {
    TestPlatform platform;
    TestCore core(&platform, ChannelConfiguration{1, 1});
    KavrelWorkspace ws(&core);
    EXPECT_EQ(ws.GetKeyInputController()->GetMinimum(), 0);
    EXPECT_EQ(ws.GetKeyInputController()->GetMaximum(), 1);
    EXPECT_EQ(ws.GetExternalKeyIndex(), 1);
}

} // namespace

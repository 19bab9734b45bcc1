/*
 * Checks how parameter values travel between host, core and editor. A host value enters through
 * SetParameterValue, is applied to the product and waits for the next SyncParametersToEditor. An
 * editor value leaves through PostParameterToHost, which clamps it and compares it with the value
 * last sent. Internal-change guards keep one direction from setting off the other. TestCore
 * records what was applied and synced, TestPlatform what was sent.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>

#include "Tests/VSTFramework/Support/TestCore.h"

// A core acquires its metaclass while it is constructed, so the fixture cannot be built without
// this factory.
QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }

namespace {

using Sent = TestPlatform::Sent;
using Value = TestCore::Value;

class ParameterTrafficTest : public ::testing::Test {
protected:
    // Only for published ids, since the record is dereferenced. Record below hands on the null of
    // an unknown id instead.
    int Index(std::uint32_t id) { return core.GetPluginMetaClass()->GetParameterById(id)->mIndex; }
    const ParameterRecord* Record(std::uint32_t id) { return core.GetPluginMetaClass()->GetParameterById(id); }

    // Declared before the core, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the platform outlives the core.
    TestPlatform platform;
    TestCore core{&platform, {2, 2}};
};

TEST_F(ParameterTrafficTest, HostValueIsPushedIntoTheEditorOnceUnderAnInternalChange) {
    core.SetParameterValue(Record('inGn'), 6.0f);
    EXPECT_EQ(core.applied, (std::vector<Value>{{'inGn', 6.0f}}));
    EXPECT_TRUE(core.synced.empty());
    core.SyncParametersToEditor();
    EXPECT_EQ(core.synced, (std::vector<Value>{{'inGn', 6.0f}}));
    // The push runs as an internal change, so that an editor control reacting to it does not post
    // the value back to the host.
    EXPECT_TRUE(core.internalDuringSync);
    core.SyncParametersToEditor();
    EXPECT_EQ(core.synced.size(), 1u);
}

TEST_F(ParameterTrafficTest, SyncPassPushesEachChangedParameterWithItsLatestValue) {
    core.SetParameterValue(Record('inGn'), 6.0f);
    core.SetParameterValue(Record('rat1'), 3.0f);
    // The second change replaces the waiting 6.0 instead of queueing behind it.
    core.SetParameterValue(Record('inGn'), -2.0f);
    core.SyncParametersToEditor();
    // In parameter order, the later of two changes only.
    EXPECT_EQ(core.synced, (std::vector<Value>{{'inGn', -2.0f}, {'rat1', 3.0f}}));
}

TEST_F(ParameterTrafficTest, HostValueEqualToTheOnePushedBeforeIsPushedAgain) {
    // Between the two, an edit, a load or a workspace switch may have changed what the editor
    // shows; the engine has the host's value again, and so must the editor.
    core.SetParameterValue(Record('inGn'), 6.0f);
    core.SyncParametersToEditor();
    core.SetParameterValue(Record('inGn'), 6.0f);
    core.SyncParametersToEditor();
    EXPECT_EQ(core.synced, (std::vector<Value>{{'inGn', 6.0f}, {'inGn', 6.0f}}));
    EXPECT_EQ(core.applied.size(), 2u);
}

TEST_F(ParameterTrafficTest, ValueTheProductRefusesIsNotPushed) {
    core.refuse = true;
    // Pushing a refused value would leave the editor showing something the engine does not have.
    core.SetParameterValue(Record('inGn'), 6.0f);
    core.SyncParametersToEditor();
    EXPECT_TRUE(core.synced.empty());
}

TEST_F(ParameterTrafficTest, PostsAreClampedAndSentOnceUnlessForced) {
    // The comparison uses the clamped value. 100 becomes 24 and is sent, the following 24 equals
    // it and is dropped, the forced 24 goes out, and -30 becomes -24, which is new: three sends
    // from four posts.
    core.PostParameterToHost('inGn', 100.0f, false);
    core.PostParameterToHost('inGn', 24.0f, false);
    core.PostParameterToHost('inGn', 24.0f, true);
    core.PostParameterToHost('inGn', -30.0f, false);
    EXPECT_EQ(platform.sent,
              (std::vector<Sent>{{Index('inGn'), 24.0f}, {Index('inGn'), 24.0f}, {Index('inGn'), -24.0f}}));
    // Force overrides the comparison, not the lookup: an unknown id sends nothing.
    core.PostParameterToHost('none', 1.0f, true);
    EXPECT_EQ(platform.sent.size(), 3u);
}

TEST_F(ParameterTrafficTest, HostChangeMakesTheNextPostOfTheOldValueGoOut) {
    core.PostParameterToHost('rat1', 4.0f, false);
    // The host's 8.0 makes the remembered 4.0 stale. If it were kept, the editor's return to 4.0
    // would pass for already sent and the host would stay at 8.0.
    core.SetParameterValue(Record('rat1'), 8.0f);
    core.PostParameterToHost('rat1', 4.0f, false);
    EXPECT_EQ(platform.sent, (std::vector<Sent>{{Index('rat1'), 4.0f}, {Index('rat1'), 4.0f}}));
}

TEST_F(ParameterTrafficTest, PostsDuringAnInternalChangeAreDroppedAndLeaveTheCache) {
    core.onApply = [this](const ParameterRecord*, float value) { core.PostParameterToHost('rat1', value, true); };
    // Applying 2.0 makes the hook post 2.0 for 'rat1', and even force does not get it past the
    // internal change. Had that dropped post been remembered as sent, the unforced 2.0 at the end
    // would not go out.
    core.SetParameterValue(Record('inGn'), 2.0f);
    {
        InternalChangeGuard guard(core);
        core.PostParameterToHost('rat1', 5.0f, false);
    }
    EXPECT_TRUE(platform.sent.empty());
    core.PostParameterToHost('rat1', 2.0f, false); // the cache was left empty
    EXPECT_EQ(platform.sent, (std::vector<Sent>{{Index('rat1'), 2.0f}}));
}

TEST_F(ParameterTrafficTest, InternalChangeGuardsNestAndEndOnEveryWayOut) {
    {
        InternalChangeGuard outer(core);
        { InternalChangeGuard inner(core); }
        EXPECT_TRUE(core.IsInternalChange());
        try {
            // Stack unwinding has to end this guard before the handler runs.
            InternalChangeGuard throwing(core);
            throw 1;
        } catch (int) {
        }
        EXPECT_TRUE(core.IsInternalChange());
    }
    EXPECT_FALSE(core.IsInternalChange());
}

TEST_F(ParameterTrafficTest, AnInternalChangeOnOneThreadDropsNoPostOfAnother) {
    // A host change running on the host's thread while the editor posts a user's edit.
    InternalChangeGuard hostChange(core);
    // The internal change belongs to the thread that opened the guard, so the user's edit still
    // goes out from here.
    std::thread editor([&] {
        EXPECT_FALSE(core.IsInternalChange());
        core.PostParameterToHost('rat1', 2.0f, false);
    });
    // Joined before the check, because the other thread fills the list of sent values.
    editor.join();
    EXPECT_EQ(platform.sent, (std::vector<Sent>{{Index('rat1'), 2.0f}}));
    core.PostParameterToHost('inGn', 1.0f, false); // this thread's post is the change's own
    EXPECT_EQ(platform.sent.size(), 1u);
}

TEST_F(ParameterTrafficTest, HostEchoOfThePostUnderWayChangesNothingButOtherIdsApply) {
    // Stands for a host that answers from within the send call, while the post has not yet
    // returned.
    platform.onSend = [this](int, float value) {
        core.SetParameterValue(Record('inGn'), value); // the echo
        core.SetParameterValue(Record('rat1'), 7.0f);  // another parameter
    };
    core.PostParameterToHost('inGn', 3.0f, false);
    EXPECT_EQ(core.applied, (std::vector<Value>{{'rat1', 7.0f}}));
    platform.onSend = nullptr;
    // The echo did not empty the sent-value cache.
    core.PostParameterToHost('inGn', 3.0f, false);
    EXPECT_EQ(platform.sent.size(), 1u);
    // The guard ended with the post: the host may set the parameter again.
    core.SetParameterValue(Record('inGn'), 1.0f);
    EXPECT_EQ(core.applied.back(), (Value{'inGn', 1.0f}));
}

TEST_F(ParameterTrafficTest, EditorOnlyParameterFollowsTheHostOnlyWhileTheEditorIsOpen) {
    // Leaves -6.0 remembered as sent. The host's -12.0 is then ignored with the editor closed, so
    // posting -6.0 again must count as a repeat.
    core.PostParameterToHost('edOn', -6.0f, false);
    core.SetParameterValue(Record('edOn'), -12.0f);
    EXPECT_TRUE(core.applied.empty());
    core.PostParameterToHost('edOn', -6.0f, false); // its cache entry was left as it was
    EXPECT_EQ(platform.sent.size(), 1u);
    platform.editorOpen = true;
    core.SetParameterValue(Record('edOn'), -12.0f);
    EXPECT_EQ(core.applied, (std::vector<Value>{{'edOn', -12.0f}}));
}

TEST_F(ParameterTrafficTest, LookupsByIndex) {
    core.SetParameterValueByIndex(Index('rat1'), 2.5f);
    core.SetParameterValueByIndex(99, 1.0f);
    core.SetParameterValueByIndex(-1, 1.0f);
    EXPECT_EQ(core.applied, (std::vector<Value>{{'rat1', 2.5f}}));
    EXPECT_EQ(core.GetParameterValueByIndex(Index('rat1')), 2.5f);
    // An unset parameter reads 0 here, the same answer as for the index one past the end below.
    EXPECT_EQ(core.GetParameterValueByIndex(Index('inGn')), 0.0f);
    EXPECT_EQ(core.GetParameterValueByIndex(core.GetPluginMetaClass()->GetNumParameters()), 0.0f);
}

TEST_F(ParameterTrafficTest, HostValueThatIsNoNumberIsDropped) {
    core.SetParameterValue(Record('inGn'), std::numeric_limits<float>::quiet_NaN());
    core.SetParameterValue(nullptr, 1.0f);
    EXPECT_TRUE(core.applied.empty());
}

TEST(ClampValueTest, RaisesThenLowers) {
    EXPECT_EQ(PluginCore::ClampValue(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(PluginCore::ClampValue(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(PluginCore::ClampValue(0.5f, 0.0f, 1.0f), 0.5f);
    // The order of the two steps shows here: 0.5 is first raised to 2.0, then lowered to 1.0.
    EXPECT_EQ(PluginCore::ClampValue(0.5f, 2.0f, 1.0f), 1.0f); // minimum above maximum: the maximum
    // A NaN must not pass through; it comes out as the minimum.
    EXPECT_EQ(PluginCore::ClampValue(std::numeric_limits<float>::quiet_NaN(), -1.0f, 1.0f), -1.0f);
}

} // namespace

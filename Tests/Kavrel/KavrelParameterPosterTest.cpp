// The workspace observer follows A/B switches; the parameter poster turns workspace messages and
// controller changes into host values and reads every parameter back from the workspace.
#include <gtest/gtest.h>

#include <map>

#include "Kavrel/Source/KavrelParameterPoster.h"
#include "Kavrel/Source/KavrelWorkspaceObserver.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "Tests/Kavrel/Support/EngineFixture.h"

// Tests two classes that follow the editor's current workspace. An observer binds to the workspace
// chosen by the selector and receives its messages, and a parameter poster turns those messages
// and controller changes into posts on PostingCore. The tests edit a workspace or controller and
// compare the recorded posts by id, value, force flag and, where it matters, order. Posts
// accumulate in core.posts, so it is cleared before the edit being checked. The last tests check
// the static id table and the lookups from ids and keys.
QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

using Post = PostingCore::Post;

// Records callbacks instead of acting on them, so a test can tell a rebinding from an ordinary
// message.
class RecordingObserver : public KavrelWorkspaceObserver {
public:
    using KavrelWorkspaceObserver::KavrelWorkspaceObserver;
    // GetWorkspace() must already return the new workspace at this point, since the switch test
    // expects that one in the list.
    void OnWorkspaceAttached() override { attached.push_back(GetWorkspace()); }
    // The argument is fetched inside the callback and stored with its code, so each entry keeps
    // the value belonging to its own message.
    void OnWorkspaceMessage(MsgCode code) override { messages.push_back({code, GetMessageArgument()}); }
    std::vector<KavrelWorkspace*> attached;
    std::vector<std::pair<MsgCode, MsgWord>> messages;
};

class Poster : public ::testing::Test {
protected:
    // Constructing the poster posts 'wksp' by itself. Clearing that here leaves each test with the
    // posts of its own edits.
    Poster() : core(&platform, ChannelConfiguration{2, 2}), common(&core, 2), poster(&core, &common) {
        core.posts.clear();
    }
    KavrelWorkspace& A() { return *common.GetWorkspace(0); }
    KavrelWorkspace& B() { return *common.GetWorkspace(1); }

    // Declaration order matters: each object is built with pointers to those above it, and
    // destruction runs in reverse, so the poster goes before the workspaces and core it was given.
    TestPlatform platform;
    PostingCore core;
    KavrelEditorCommon common;
    KavrelParameterPoster poster;
};

TEST(WorkspaceObserver, FollowsTheCurrentWorkspaceAcrossSwitches) {
    TestPlatform platform;
    PostingCore core(&platform, ChannelConfiguration{2, 2});
    KavrelEditorCommon common(&core, 2);
    RecordingObserver observer(&core, &common);
    EXPECT_EQ(observer.GetWorkspace(), common.GetWorkspace(0));
    EXPECT_EQ(observer.GetPlugin(), &core);
    EXPECT_TRUE(observer.attached.empty()); // the first binding is silent

    common.GetWorkspace(0)->SetZoneAttack(2, 0.01f, true);
    ASSERT_FALSE(observer.messages.empty());
    // The argument is the zone index. Just the first message is compared, as one attack edit may
    // send more, for example through linked zones.
    EXPECT_EQ(observer.messages[0], std::make_pair(KavrelWorkspace::kMsgAttack, MsgWord(2)));

    common.GetWorkspaceSelector()->SetValue(1);
    EXPECT_EQ(observer.attached, std::vector<KavrelWorkspace*>{common.GetWorkspace(1)});
    EXPECT_EQ(observer.GetWorkspace(), common.GetWorkspace(1));
    observer.messages.clear();
    common.GetWorkspace(0)->SetInputGain(3.0f, true); // no longer followed
    EXPECT_TRUE(observer.messages.empty());
    common.GetWorkspace(1)->SetInputGain(3.0f, true);
    EXPECT_EQ(observer.messages.size(), 1u);

    // Re-announcing the same value re-binds too.
    common.GetWorkspaceSelector()->ForceSetValue(1);
    EXPECT_EQ(observer.attached.size(), 2u);
}

TEST(ParameterPosterConstruction, RegistersTheControllersAndPostsTheWorkspace) {
    TestPlatform platform;
    PostingCore core(&platform, ChannelConfiguration{2, 2});
    KavrelEditorCommon common(&core, 2);
    KavrelParameterPoster poster(&core, &common);
    EXPECT_EQ(core.posts, (std::vector<Post>{Post{'wksp', 0.0f, false}}));
    // The sum is 20 controllers. Keys have gaps, such as key 4 below, so the count is not the
    // highest key plus one.
    EXPECT_EQ(poster.GetControlCount(), 4u + 3u + 1u + 4u + 8u);
    EXPECT_EQ(poster.GetControl(13), common.GetKeyAuditionController());
    // Link controllers are keyed from the upper zones down: key 19 is the attack link of zone 3
    // and key 26 the release link of zone 0.
    EXPECT_EQ(poster.GetControl(19), common.GetWorkspace(0)->GetZoneAttackLinkController(3));
    EXPECT_EQ(poster.GetControl(26), common.GetWorkspace(0)->GetZoneReleaseLinkController(0));
    EXPECT_EQ(poster.GetControl(4), nullptr);
}

TEST_F(Poster, SwitchingPostsTheWorkspaceFromTheRebindingWithTheValuesOfB) {
    // Set without notification, so the 5 dB must be read from B's state later and does not show up
    // as a post of its own.
    B().SetInputGain(5.0f, false);
    common.GetWorkspaceSelector()->SetValue(1);
    EXPECT_EQ(core.posts, (std::vector<Post>{Post{'wksp', 1.0f, false}}));
    EXPECT_EQ(poster.GetControl(1), B().GetRMSController());
    // Still 20 after the switch, so A's controllers were replaced by B's and not kept beside them.
    EXPECT_EQ(poster.GetControlCount(), 20u);
    core.posts.clear();
    A().GetRMSController()->SetValue(1); // no longer followed
    EXPECT_TRUE(core.posts.empty());
    poster.PostAllParameters();
    // The table ends with the kNoParameterId marker, which must not be posted, so the expected
    // list stops one entry earlier.
    std::vector<std::uint32_t> expected(KavrelParameterPoster::ParameterIdTable.begin(),
                                        KavrelParameterPoster::ParameterIdTable.end() - 1);
    EXPECT_EQ(core.PostedIds(), expected);
    for (const Post& p : core.posts) {
        EXPECT_FALSE(p.force);
        if (p.id == 'inGn') {
            EXPECT_FLOAT_EQ(p.value, 5.0f);
        }
        if (p.id == 'wksp') {
            EXPECT_EQ(p.value, 1.0f);
        }
    }
}

TEST_F(Poster, CurveChangePostsEveryActiveBoundaryTopDownThenMaxOutForced) {
    // With zone 2 as the first active zone, boundaries 0 and 1 must produce no posts. The change
    // is silent and the list is cleared so that the boundary edit stands alone.
    A().SetFirstActiveZone(2, false);
    core.posts.clear();
    A().SetZoneBoundary(3, false, -12.0f, true);
    // Boundaries 2, 3 and 4 in that order: boundary b below the top has the digit 4 - b, so
    // boundary 2 is 'inz2' and boundary 3 is 'inz1', while the top one is 'inz5'.
    const std::vector<std::uint32_t> expected = {'inz2', 'rat2', 'inz1', 'rat1', 'inz5', 'mxOu'};
    std::vector<Post> curve;
    // Output gain posts are left out, so the sequence holds whether or not one comes with the
    // curve change.
    for (const Post& p : core.posts)
        if (p.id != 'outG')
            curve.push_back(p);
    ASSERT_EQ(curve.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(curve[k].id, expected[k]) << k;
        // The force flag belongs to the last entry, 'mxOu', alone; the others must be unforced.
        EXPECT_EQ(curve[k].force, k + 1 == expected.size()) << k;
    }
    EXPECT_FLOAT_EQ(curve[2].value, -12.0f); // 'inz1': boundary 3
}

TEST_F(Poster, AttackOfTheZoneBelowTheTopPostsItsIdThenTheTopZonesEntry) {
    // Links would carry an edit to other zones and add their posts. They are switched off
    // silently, so nothing is posted before the edit.
    for (int z = 0; z < 5; ++z) {
        A().GetZoneAttackLinkController(z)->SetValueSilently(0);
        A().GetZoneReleaseLinkController(z)->SetValueSilently(0);
    }
    A().SetZoneAttack(3, 0.02f, true);
    // Zone 3 has the digit 4 - 3 = 1, and its edit also posts the top entry 'atz5'. The release
    // edit of zone 0 below posts 'rez4' and nothing else.
    EXPECT_EQ(core.PostedIds(), (std::vector<std::uint32_t>{'atz1', 'atz5'}));
    EXPECT_FLOAT_EQ(core.posts[0].value, 0.02f);
    core.posts.clear();
    A().SetZoneRelease(0, 0.3f, true);
    EXPECT_EQ(core.PostedIds(), std::vector<std::uint32_t>{'rez4'});
}

TEST_F(Poster, EachWorkspaceMessagePostsItsParameter) {
    struct Case {
        std::function<void()> edit;
        std::uint32_t id;
    };
    const Case cases[] = {
        {[&] { A().SetInputGain(2.0f, true); }, 'inGn'},
        {[&] { A().SetOutputGain(-2.0f, true); }, 'outG'},
        {[&] { A().SetKeyGain(1.0f, true); }, 'kgan'},
        {[&] { A().SetLookAheadTime(0.002f, true); }, 'look'},
        {[&] { A().SetSelectedKeyFilter(2, true); }, 'seKf'},
        {[&] { A().SetKeyFilterEnabled(1, true, true); }, 'kfE2'},
        {[&] { A().SetKeyFilterFreq(2, 5000.0f, true); }, 'kfF3'},
        {[&] { A().SetKeyFilterGain(0, 6.0f, true); }, 'kfg1'},
        {[&] { A().SetKeyFilterShape(1, 0.5f, true); }, 'kfS2'},
    };
    // The edits are stored as lambdas and run after the clear, so the first post belongs to the
    // current case. Filter ids count from 1, so index 2 posts 'kfF3'.
    for (const Case& c : cases) {
        core.posts.clear();
        c.edit();
        ASSERT_FALSE(core.posts.empty()) << std::hex << c.id;
        EXPECT_EQ(core.posts[0].id, c.id);
        // The posted value must match what the read path returns, which ties the two directions
        // together without repeating each number.
        EXPECT_EQ(core.posts[0].value, poster.GetParameterValue(c.id));
    }
    core.posts.clear();
    A().SetFirstActiveZone(1, true);
    ASSERT_FALSE(core.posts.empty());
    // The new first active zone comes first and unforced; further posts may follow it.
    EXPECT_EQ(core.posts[0], (Post{'1stZ', 1.0f, false}));
}

TEST_F(Poster, ControllerChangesPostTheirKeysParameter) {
    struct Case {
        GenericControl* control;
        std::int32_t value;
        std::uint32_t id;
    };
    const Case cases[] = {
        {A().GetAutoOutGainController(), 1, 'outA'},         {A().GetRMSController(), 1, 'krms'},
        {A().GetLimiterSpeedController(), 3, 'limT'},        {A().GetKeyInputController(), 1, 'kins'},
        {A().GetKeyFilterTypeController(2), 4, 'kfT3'},      {common.GetKeyAuditionController(), 2, 'kAud'},
        {A().GetIOMapAdvancedViewController(), 1, 'adva'},   {A().GetIOMapHandleLinkUpController(), 1, 'lnkU'},
        {A().GetIOMapHandleLinkDownController(), 1, 'lnkD'}, {A().GetIOMapViewController(), 2, 'ioSc'},
        {A().GetZoneAttackLinkController(3), 0, 'aLk1'},     {A().GetZoneReleaseLinkController(1), 0, 'rLk3'},
    };
    for (const Case& c : cases) {
        core.posts.clear();
        c.control->SetValue(c.value);
        // The whole list is searched because a controller change may post other parameters too.
        // The flag makes a case fail when its id is absent, which the loop alone would not notice.
        bool found = false;
        for (const Post& p : core.posts)
            if (p.id == c.id) {
                found = true;
                EXPECT_FLOAT_EQ(p.value, float(c.value)) << std::hex << c.id;
            }
        EXPECT_TRUE(found) << std::hex << c.id;
    }
}

TEST_F(Poster, ReadsParametersBackFromTheCurrentWorkspace) {
    // These maps fix the ratios below as input span over output span: 'rat1' is 12 / 6 = 2, 'rat2'
    // is 15 / 8 = 1.875 and 'rat4' is 15 / 15 = 1.
    SetWorkspaceMap(A(), {-60, -45, -30, -15, -3}, {-60, -45, -35, -27, -21});
    // Zone 1 is read back as 'atz3' by the 4 - zone rule. The edits are silent, so the results
    // come from the workspace state and not from earlier posts.
    A().SetZoneAttack(1, 0.03f, false);
    A().SetZoneRelease(2, 0.4f, false);
    A().SetInputGain(6.0f, false);
    A().SetKeyFilterFreq(1, 3000.0f, false);
    A().SetKeyFilterEnabled(2, true, false);
    A().GetLimiterSpeedController()->SetValueSilently(2);
    common.GetKeyAuditionController()->SetValueSilently(3);
    struct Case {
        std::uint32_t id;
        float value;
    };
    const Case cases[] = {
        {'inz1', -15.0f}, {'inz4', -60.0f}, {'inz5', -3.0f}, {'mxOu', -21.0f}, {'rat1', 2.0f},    {'rat2', 1.875f},
        {'rat4', 1.0f},   {'atz3', 0.03f},  {'rez2', 0.4f},  {'inGn', 6.0f},   {'kfF2', 3000.0f}, {'kfE3', 1.0f},
        {'kfT1', 1.0f},   {'limT', 2.0f},   {'kAud', 3.0f},  {'wksp', 0.0f},   {'1stZ', 0.0f},    {'ratX', 0.0f},
        {'atz5', 0.0f},   {'zzzz', 0.0f},   {'aLk2', 1.0f},  {'look', 0.0f},
    };
    // Ids without a readable value, such as 'ratX' and the unknown 'zzzz', return 0 and raise no
    // error.
    for (const Case& c : cases)
        EXPECT_NEAR(poster.GetParameterValue(c.id), c.value, 1e-5f) << std::hex << c.id;
}

TEST(ParameterPosterIds, KeyFilterIndexOfIds) {
    struct Case {
        std::uint32_t id;
        std::int32_t index;
    };
    // Digits 1 to 3 map to indices 0 to 2. Digits 0 and 4 and ids of other parameters give -1.
    const Case cases[] = {{'kfS1', 0},  {'kfF2', 1},  {'kfE3', 2},  {'kfg1', 0}, {'kfT3', 2},
                          {'kfT4', -1}, {'inz1', -1}, {'kAud', -1}, {'kfF0', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KavrelParameterPoster::GetKeyFilterIndexOfId(c.id), c.index) << std::hex << c.id;
    // 58 ids plus the closing marker.
    EXPECT_EQ(KavrelParameterPoster::ParameterIdTable.size(), 59u);
    EXPECT_EQ(KavrelParameterPoster::ParameterIdTable.back(), kNoParameterId);
    EXPECT_EQ(KavrelParameterPoster::GetParameterIdOfKey(17), kNoParameterId);
    EXPECT_EQ(KavrelParameterPoster::GetParameterIdOfKey(26), std::uint32_t('rLk4'));
}

// The posting order is kept by hand; against the table it must miss no record and post none
// twice, and the one id without a record is 'ratX'.
TEST(ParameterPosterIds, TableCoversEveryRecordOnce) {
    // The product's own meta class, every record admitted.
    struct : QRBKavrelMetaClass {
        bool ProgramsKeepSettings() override { return false; }
    } product;
    std::map<std::uint32_t, int> posted;
    for (std::uint32_t id : KavrelParameterPoster::ParameterIdTable)
        if (id != kNoParameterId)
            ++posted[id];
    for (int i = 0; i < product.GetNumParameters(); ++i) {
        const std::uint32_t id = product.GetParameterByIndex(i)->mId;
        // The lookup creates a zero entry for an id missing from the table, so an omission fails
        // with 0 and a duplicate with 2.
        EXPECT_EQ(posted[id], 1) << std::hex << id;
        // Removing each matched id leaves just the table ids that have no record, which the final
        // comparison requires to be 'ratX' once.
        posted.erase(id);
    }
    EXPECT_EQ(posted, (std::map<std::uint32_t, int>{{'ratX', 1}}));
}

} // namespace

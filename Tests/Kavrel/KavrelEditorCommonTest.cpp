// The shared editor state: workspaces A and B, copy and reset, its settings object, the meters
// it owns and the ratio read-out's text.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "DizeZizaVod/Serialization/OruException.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/Kavrel/Support/EngineFixture.h"
#include "VSTFramework/Source/MetaClassHolder.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new EngineMetaClass; }

namespace {

// Every archived value of a workspace, as the archive writes it.
std::string ArchivedValues(KavrelWorkspace& ws) {
    // The workspace goes through its own WriteObject into an in-memory archive, so two workspaces
    // can be compared as plain strings without naming their fields one by one.
    std::ostringstream out;
    Serialization::XMLArchive archive(out, "T", true);
    archive.BeginWrite();
    ws.WriteObject(archive, "w");
    archive.EndWrite();
    std::string text = out.str();
    // Object ids are numbered afresh by every archive.
    for (auto id = text.find(" id=\""); id != std::string::npos; id = text.find(" id=\"", id))
        text.erase(id, text.find('"', id + 5) - id + 1);
    // With the ids cut out, two workspaces holding equal values give equal text. Each cut runs
    // from the space before id to the closing quote, so 8 characters go for a two-digit id, and
    // the search resumes at the same position because the rest has moved up.
    return text;
}

// Counts the messages of one class.
class Listener {
public:
    // The object's own address is handed over as the target word, so a Listener must stay where it
    // was built until its destructor unsubscribes. The services must outlive it, which is why the
    // tests declare it after them.
    Listener(PluginServices& services, MsgClassId msgClass) : mServices(services), mClass(msgClass) {
        mSubscription =
            services.GetMessagingServer()->Subscribe(msgClass, &Listener::Heard, reinterpret_cast<MsgWord>(this), 0);
    }
    ~Listener() { mServices.GetMessagingServer()->Unsubscribe(mClass, mSubscription); }
    std::vector<MsgCode> codes;

private:
    // Static, because the subscription takes a plain function; the target word leads back to the
    // object. The message about a class going away is dropped, so codes holds just what was
    // announced while the class lived.
    static void Heard(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        if (code != kMsgClassDestroyed)
            reinterpret_cast<Listener*>(target)->codes.push_back(code);
    }
    PluginServices& mServices;
    MsgClassId mClass;
    MsgSubscriptionId mSubscription = nullptr;
};

class EditorCommon : public ::testing::Test {
protected:
    EditorCommon() : core(&platform, ChannelConfiguration{2, 2}), common(&core, 2) {}
    KavrelWorkspace& A() { return *common.GetWorkspace(0); }
    KavrelWorkspace& B() { return *common.GetWorkspace(1); }

    // Declaration order matters: the core takes the platform's address and the shared state takes
    // the core's, so each is built after what it points to and destroyed before it.
    TestPlatform platform;
    PostingCore core;
    KavrelEditorCommon common;
};

TEST_F(EditorCommon, ConstructionGivesTwoWorkspacesMetersAndControllers) {
    EXPECT_EQ(common.GetNumWorkspaces(), 2);
    // Index -1 stands for the workspace the selector points at, which is 0 after construction.
    // Once the selector is set to 1 below, the same call gives B.
    EXPECT_EQ(common.GetWorkspace(-1), &A());
    EXPECT_NE(&A(), &B());
    EXPECT_EQ(common.GetWorkspaceSelector()->GetMaximum(), 1);
    EXPECT_EQ(common.GetKeyAuditionController()->GetMaximum(), 3);
    EXPECT_EQ(common.GetKeyAuditionController()->GetValue(), 0);
    EXPECT_EQ(common.GetLookAheadInSamplesController()->GetValue(), 0);
    EXPECT_TRUE(common.IsPublished(KavrelEditorCommon::kMsgClass));
    EXPECT_EQ(common.GetNumMeterChannels(), 2);
    EXPECT_TRUE(common.GetInputMeter(1)->IsLinearInput());
    EXPECT_TRUE(common.GetOutputMeter(1)->IsLinearInput());
    EXPECT_FALSE(common.GetLevelMeter(0)->IsLinearInput());
    EXPECT_TRUE(common.GetLevelMeter(1)->IsLinearInput());
    EXPECT_FALSE(common.GetLevelMeter(2)->IsLinearInput());
    EXPECT_FALSE(common.GetGainMeter(true)->IsLinearInput());
    EXPECT_FALSE(common.GetGainMeter(false)->IsLinearInput());
    EXPECT_NE(common.GetGainMeter(true), common.GetGainMeter(false));
    common.GetWorkspaceSelector()->SetValue(1);
    EXPECT_EQ(common.GetWorkspace(-1), &B());
    EXPECT_TRUE(common.HasKeyInputChoices());
}

TEST(EditorCommonMono, MonoInstanceHasOneMeterPerSideAndStillAKeyChoice) {
    TestPlatform platform;
    PostingCore core(&platform, ChannelConfiguration{1, 1});
    KavrelEditorCommon common(&core, 2);
    EXPECT_EQ(common.GetNumMeterChannels(), 1);
    EXPECT_TRUE(common.HasKeyInputChoices()); // the side chain
}

TEST(EditorCommonLifetime, HoldsTheMetaClassForItsLife) {
    TestPlatform platform;
    PostingCore core(&platform, ChannelConfiguration{2, 2});
    // Read after the core exists, so any uses the core holds count in both readings and the
    // difference comes from the editor state alone.
    const int before = GetMetaClassUseCount();
    {
        KavrelEditorCommon common(&core, 2);
        EXPECT_GT(GetMetaClassUseCount(), before);
    }
    EXPECT_EQ(GetMetaClassUseCount(), before);
}

TEST_F(EditorCommon, CopyMakesTheOtherWorkspaceEqualSilently) {
    // The edits go through different setters and one silent controller change, so the copy has to
    // carry map levels, gains, a filter frequency, a switch and the first active zone.
    SetWorkspaceMap(A(), {-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    A().SetInputGain(4.5f, false);
    A().SetKeyFilterFreq(1, 2500.0f, false);
    A().GetRMSController()->SetValueSilently(1);
    A().SetFirstActiveZone(1, false);
    const std::string before = ArchivedValues(A());
    // Guards the test: if the two workspaces were already equal here, their equality after the
    // copy would prove nothing.
    ASSERT_NE(before, ArchivedValues(B()));
    // Subscribed after the edits, so the lists can hold only what the copy itself sends.
    Listener onA(core, A().GetMsgClassId(KavrelWorkspace::kMsgClass));
    Listener onB(core, B().GetMsgClassId(KavrelWorkspace::kMsgClass));
    Listener onSelector(core, common.GetWorkspaceSelector()->GetMsgClassId());

    common.CopyWorkspace();
    EXPECT_EQ(ArchivedValues(B()), before);
    EXPECT_EQ(ArchivedValues(A()), before);
    EXPECT_TRUE(onA.codes.empty());
    EXPECT_TRUE(onB.codes.empty());
    EXPECT_TRUE(onSelector.codes.empty());
    EXPECT_EQ(common.GetWorkspace(-1), &A());

    // With B current the copy goes the other way.
    common.GetWorkspaceSelector()->SetValue(1);
    // Both workspaces hold 4.5 dB after the first copy; this edit makes them differ again before
    // the second.
    B().SetInputGain(-3.0f, false);
    common.CopyWorkspace();
    EXPECT_FLOAT_EQ(A().GetInputGainDb(), B().GetInputGainDb());
}

TEST(EditorCommonCopy, NeedsExactlyTwoWorkspaces) {
    TestPlatform platform;
    PostingCore core(&platform, ChannelConfiguration{2, 2});
    // One count on each side of two, so both too few and too many workspaces have to be refused.
    for (int count : {1, 3}) {
        KavrelEditorCommon common(&core, count);
        try {
            common.CopyWorkspace();
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next count.
            ADD_FAILURE() << "no failure with " << count << " workspaces";
        } catch (const Oru::Exception& e) {
            // The whole text is compared, including the expression and the number after the source
            // name, so rewording or moving that check in the source means updating this string.
            EXPECT_STREQ(e.what(),
                         "KavrelEditorCommon::CopyWorkspace: # of workspaces != 2\n"
                         "Expression 'mWorkspaces.size()==2' failed in Kavrel\\Source\\KavrelEditorCommon:105");
        }
    }
}

TEST_F(EditorCommon, RestoreDefaultBringsBackTheConstructedWorkspaceAndReannouncesTheSelector) {
    // Taken from A while it is untouched; it serves as the reference for B as well, since both
    // start with the same values.
    const std::string constructed = ArchivedValues(A());
    common.GetWorkspaceSelector()->SetValue(1);
    SetWorkspaceMap(B(), {-60, -45, -30, -15, 0}, {-60, -45, -35, -27, -21});
    B().SetLookAheadTime(0.004f, false);
    B().GetLimiterSpeedController()->SetValueSilently(2);
    // Subscribed after the switch to B, so that change of the selector is not counted.
    Listener onSelector(core, common.GetWorkspaceSelector()->GetMsgClassId());

    common.RestoreDefaultWorkspace(-1);
    EXPECT_EQ(ArchivedValues(B()), constructed);
    // Exactly one message, although the selector's value stays at 1: the restore announces it
    // again so that listeners refresh.
    EXPECT_EQ(onSelector.codes, std::vector<MsgCode>{kMsgControlValueChanged});
    EXPECT_EQ(common.GetWorkspaceSelector()->GetValue(), 1);

    // By index, the other workspace.
    A().SetKeyGain(7.0f, false);
    // B is still current here, so an explicit index reaches a workspace that is not selected.
    common.RestoreDefaultWorkspace(0);
    EXPECT_EQ(ArchivedValues(A()), constructed);
}

TEST_F(EditorCommon, SavesTheCurrentWorkspaceAndLoadsIntoTheCurrentOne) {
    // Saving happens with index 1 current and loading with index 0 current, so the values must
    // follow the selection and not the index they were saved from.
    common.GetWorkspaceSelector()->SetValue(1);
    B().SetOutputGain(-7.5f, false);
    B().SetKeyGain(3.0f, false);
    common.GetLookAheadInSamplesController()->SetValue(1);

    std::ostringstream out;
    {
        Serialization::XMLArchive archive(out, "settings", false);
        archive.BeginWrite();
        common.WriteObject(archive, "thrumvane_settings");
        archive.EndWrite();
    }
    const std::string text = out.str();
    EXPECT_NE(text.find("mLookAheadDispSamplesController"), std::string::npos);
    EXPECT_NE(text.find("current_workspace"), std::string::npos);
    EXPECT_NE(text.find("KavrelEditorCommon"), std::string::npos);

    TestPlatform otherPlatform;
    PostingCore otherCore(&otherPlatform, ChannelConfiguration{2, 2});
    KavrelEditorCommon other(&otherCore, 2);
    Listener onSelector(otherCore, other.GetWorkspaceSelector()->GetMsgClassId());
    Serialization::XMLArchive archive(text.data(), text.size());
    archive.BeginRead();
    other.ReadObject(archive, "thrumvane_settings");
    EXPECT_FLOAT_EQ(other.GetWorkspace(0)->GetOutputGainDb(), -7.5f);
    EXPECT_FLOAT_EQ(other.GetWorkspace(0)->GetKeyGain(), 3.0f);
    // A of the saving side was never edited, so it stands for the default that the second
    // workspace must still hold.
    EXPECT_EQ(ArchivedValues(*other.GetWorkspace(1)), ArchivedValues(A())); // untouched default
    EXPECT_EQ(other.GetLookAheadInSamplesController()->GetValue(), 1);
    EXPECT_EQ(onSelector.codes, std::vector<MsgCode>{kMsgControlValueChanged});
}

TEST_F(EditorCommon, LoadWithoutTheSwitchTurnsItOff) {
    // Switched on first, so the 0 at the end can only come from the load.
    common.GetLookAheadInSamplesController()->SetValue(1);
    std::ostringstream out;
    {
        Serialization::XMLArchive archive(out, "settings", false);
        archive.BeginWrite();
        // Writes a bare workspace under the name that full settings use for it, with no entry for
        // the look-ahead switch.
        A().WriteObject(archive, "current_workspace");
        archive.EndWrite();
    }
    const std::string text = out.str();
    Serialization::XMLArchive archive(text.data(), text.size());
    archive.BeginRead();
    common.Load(archive);
    EXPECT_EQ(common.GetLookAheadInSamplesController()->GetValue(), 0);
}

TEST(FormatRatioText, FormsOfTheRatioReadOut) {
    struct Case {
        float ratio;
        bool suffix;
        const char* text;
    };
    // From 1 up there is one decimal, and a zero decimal is dropped: 2.04 gives 2 and 2.96 gives
    // 3. Below 1 there are two decimals, except that 0.997 rounds to 1.00 and shows as 1. The
    // limit of 50 is inclusive, while 0 itself still prints as a number and only negative ratios
    // become "< 0".
    const Case cases[] = {{2.04f, true, "2:1"},   {2.5f, true, "2.5:1"}, {0.5f, false, "0.50"}, {60.0f, true, ">50:1"},
                          {1.0f, true, "1:1"},    {0.997f, false, "1"},  {2.96f, true, "3:1"},  {49.9f, false, "49.9"},
                          {-0.5f, true, "< 0:1"}, {0.0f, false, "0.00"}, {50.0f, false, ">50"}, {40.0f, true, "40:1"}};
    for (const Case& c : cases) {
        char buffer[32];
        FormatRatioText(c.ratio, c.suffix, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.text) << c.ratio;
    }
    // Room for two characters and the terminator, so "2.5:1" is cut to "2." and still ends
    // properly.
    char small[3];
    FormatRatioText(2.5f, true, small, sizeof small);
    EXPECT_STREQ(small, "2.");
}

} // namespace

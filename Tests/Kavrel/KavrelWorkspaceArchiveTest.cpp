/*
 * Writes a workspace to XML text, edits that text and reads it into another workspace, to pin down
 * what a load accepts, corrects or refuses. Save and Load wrap the archive, SetEverything moves a
 * workspace away from its defaults, and Snapshot flattens one into numbers that can be compared.
 * The text helpers cut out or overwrite single items, so they depend on the exact form the archive
 * writes. Most tests use three workspaces on one set of services: one as written, one fresh and
 * one to read into. What a load leaves untouched is visible only where the reading workspace held
 * other values beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/PluginServices.h"
#include "VSTOrvak/Source/Decibels.h"

namespace {

// The stream is read only after EndWrite, when the archive has finished the text. The object name
// "data" has to be the same one that Load asks for.
std::string Save(KavrelWorkspace& ws) {
    std::ostringstream out;
    Serialization::XMLArchive archive(out, "T", false);
    archive.BeginWrite();
    ws.WriteObject(archive, "data");
    archive.EndWrite();
    return out.str();
}

// The archive gets a pointer and a length, so `text` has to live until the read is done.
// Exceptions pass through to the caller, and several tests count on that.
void Load(KavrelWorkspace& ws, const std::string& text) {
    Serialization::XMLArchive archive(text.data(), text.size());
    archive.BeginRead();
    ws.ReadObject(archive, "data");
}

// Every stored item, in writing order.
std::vector<double> Snapshot(KavrelWorkspace& ws) {
    // Floats widen to double without loss, so comparing two snapshots with == compares the stored
    // values exactly. There are 66 numbers: 1 count, 35 for the zones, 9 general, 3 filter types,
    // 2 selections, 12 for the filters and 4 at the end.
    std::vector<double> v{double(ws.GetNumBoundaries())};
    for (int z = 0; z < 5; ++z)
        v.insert(v.end(), {ws.GetZoneAttack(z), ws.GetZoneRelease(z), ws.GetZoneBoundary(z, false),
                           ws.GetZoneBoundary(z, true), double(ws.GetZoneAttackLinkController(z)->GetValue()),
                           double(ws.GetZoneReleaseLinkController(z)->GetValue()),
                           double(ws.GetZoneRatioLockController(z)->GetValue())});
    v.insert(v.end(),
             {double(ws.GetFirstActiveZone()), ws.GetInputGain(), ws.GetOutputGain(),
              double(ws.GetAutoOutGainController()->GetValue()), double(ws.GetTopZoneRatioExtController()->GetValue()),
              double(ws.GetRMSController()->GetValue()), double(ws.GetLimiterSpeedController()->GetValue()),
              double(ws.GetIOMapHandleLinkUpController()->GetValue()),
              double(ws.GetIOMapHandleLinkDownController()->GetValue())});
    for (int f = 0; f < 3; ++f)
        v.push_back(ws.GetKeyFilterTypeController(f)->GetValue());
    v.insert(v.end(), {double(ws.GetSelectedKeyFilter()), double(ws.GetKeyInputController()->GetValue())});
    for (int f = 0; f < 3; ++f)
        v.insert(v.end(), {double(ws.IsKeyFilterEnabled(f)), ws.GetKeyFilterFreq(f), ws.GetKeyFilterGain(f),
                           ws.GetKeyFilterShape(f)});
    v.insert(v.end(), {ws.GetKeyGain(), double(ws.GetIOMapViewController()->GetValue()),
                       double(ws.GetIOMapAdvancedViewController()->GetValue()), ws.GetLookAheadTime()});
    return v;
}

// Something other than the defaults in every item that has a setter.
void SetEverything(KavrelWorkspace& ws) {
    // Links and locks are set for all zones before the first time or boundary, so the setters
    // further down run with the final flags and not with a mix of old and new ones.
    for (int z = 0; z < 5; ++z) {
        ws.GetZoneAttackLinkController(z)->SetValue(0);
        ws.GetZoneReleaseLinkController(z)->SetValue(z % 2);
        ws.GetZoneRatioLockController(z)->SetValue(1 - z % 2);
    }
    for (int z = 0; z < 5; ++z) {
        ws.SetZoneAttack(z, 0.001f * float(z + 2), false);
        ws.SetZoneRelease(z, 0.03f * float(z + 2), false);
    }
    // Both lists rise from zone to zone, as the map requires, and their fractions are exact in
    // binary.
    const float in[5] = {-61.25f, -40.5f, -25.0f, -10.125f, -0.5f};
    const float out[5] = {-55.0f, -37.75f, -21.5f, -9.0f, -1.5f};
    // Two passes, because in the first a level can meet a neighbour that is still at its old
    // place. By the second all neighbours have moved, and a level that was held back can reach its
    // number.
    for (int pass = 0; pass < 2; ++pass)
        for (int b = 0; b < 5; ++b) {
            ws.SetZoneBoundary(b, false, in[b], false);
            ws.SetZoneBoundary(b, true, out[b], false);
        }
    ws.SetFirstActiveZone(1, false);
    ws.SetInputGain(3.5f, false);
    ws.SetOutputGain(-2.5f, false);
    ws.GetTopZoneRatioExtController()->SetValue(1);
    ws.GetRMSController()->SetValue(1);
    ws.GetLimiterSpeedController()->SetValue(2);
    ws.GetIOMapHandleLinkUpController()->SetValue(1);
    ws.GetIOMapHandleLinkDownController()->SetValue(1);
    // Types go in before the frequencies because a type can narrow its filter's range: a high
    // shelf takes nothing below 1000 Hz.
    for (int f = 0; f < 3; ++f)
        ws.GetKeyFilterTypeController(f)->SetValue(3 + f);
    ws.SetSelectedKeyFilter(2, false);
    ws.GetKeyInputController()->SetValue(2);
    for (int f = 0; f < 3; ++f) {
        // Filters 0 and 2 are on and 1 is off, so a load that mixed up the elements would show.
        ws.SetKeyFilterEnabled(f, f != 1, false);
        ws.SetKeyFilterFreq(f, 250.0f * float(f + 1), false);
        ws.SetKeyFilterGain(f, -3.0f + 4.5f * float(f), false);
        ws.SetKeyFilterShape(f, 0.3f + 0.2f * float(f), false);
    }
    ws.SetKeyGain(5.5f, false);
    ws.GetIOMapViewController()->SetValue(2);
    ws.GetIOMapAdvancedViewController()->SetValue(1);
    ws.SetLookAheadTime(0.004f, false);
}

// Cuts from just after the previous newline through the item's own newline. On the first line
// rfind gives npos, and adding 1 wraps it to 0, the start of the text. The name has to be present,
// and the item has to fit on one line.
std::string WithoutLine(std::string text, const std::string& name) {
    const std::size_t at = text.find("name=\"" + name + "\"");
    const std::size_t begin = text.rfind('\n', at) + 1;
    return text.erase(begin, text.find('\n', at) + 1 - begin);
}

// Cuts a whole sequence, from the line with its name through the first closing tag after it; 7 is
// the length of "</obj>" plus the newline. This fits objects that hold no further objects, since
// an inner closing tag would end the cut too early.
std::string WithoutObject(std::string text, const std::string& name) {
    const std::size_t at = text.find("name=\"" + name + "\"");
    const std::size_t begin = text.rfind('\n', at) + 1;
    const std::size_t end = text.find("</obj>\n", at) + 7;
    return text.erase(begin, end - begin);
}

// Changes the first match only, so callers rely on the order in which items are written. If there
// is no match the test is marked as failed and the text comes back unchanged, which avoids an
// out_of_range exception from replace.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// `services` is declared first because members are built in order and destroyed in reverse: the
// three workspaces hold its address and must not outlive it.
struct Workspaces {
    PluginServices services;
    KavrelWorkspace written{&services, ChannelConfiguration{2, 2}, true};
    KavrelWorkspace fresh{&services, ChannelConfiguration{2, 2}, true};
    KavrelWorkspace read{&services, ChannelConfiguration{2, 2}, true};
};

TEST(KavrelWorkspaceArchive, SavesTheThirtyItemsInOrderAndLoadsEveryValueBack) {
    Workspaces w;
    SetEverything(w.written);
    const std::vector<double> written = Snapshot(w.written), defaults = Snapshot(w.fresh);
    int changed = 0;
    // Guards the test itself: an item still at its default could be skipped by the archive and go
    // unnoticed. Of 66 values 59 must differ, which leaves the count, the automatic gain and five
    // flags.
    for (std::size_t k = 0; k < written.size(); ++k)
        changed += written[k] != defaults[k];
    // All but the zone count, automatic gain (tested on its own) and the alternating flags that
    // happen to keep their defaults.
    EXPECT_EQ(changed, int(written.size()) - 7);

    const std::string text = Save(w.written);
    const char* names[] = {"mNumZones",
                           "mZoneAttack",
                           "mZoneRelease",
                           "mZoneInBoundaries",
                           "mZoneOutBoundaries",
                           "mZoneAttackLink",
                           "mZoneReleaseLink",
                           "mZoneRatioLock",
                           "mFirstActiveZone",
                           "mInputGain",
                           "mOutputGain",
                           "mAutoOutGainController",
                           "mTopZoneRatioExtController",
                           "mRMSController",
                           "mLimiterSpeedController",
                           "mIOMapHandleLinkUpController",
                           "mIOMapHandleLinkDownController",
                           "mKeyFilterTypeController0",
                           "mKeyFilterTypeController1",
                           "mKeyFilterTypeController2",
                           "mKeyFilterSelected",
                           "mKeyInputController",
                           "mKeyFilterEnabled",
                           "mKeyFilterFreq",
                           "mKeyFilterGain",
                           "mKeyFilterShape",
                           "mKeyGain",
                           "mIOMapViewController",
                           "mIOMapAdvancedViewController",
                           "mLookAheadTime"};
    std::size_t last = 0;
    for (const char* name : names) {
        // The closing quote belongs to the search, so "mZoneAttack" doesn't match
        // "mZoneAttackLink". Each position has to lie beyond the last one, which fixes the order
        // as well as the presence.
        const std::size_t pos = text.find(std::string("name=\"") + name + "\"");
        ASSERT_NE(pos, std::string::npos) << name;
        EXPECT_GT(pos, last) << name << " out of order";
        last = pos;
    }
    // The type letters are part of the format: the automatic gain switch is stored as a bool,
    // while the advanced view switch is stored as an integer, though both are set to 0 or 1 here.
    EXPECT_NE(text.find("<att name=\"mNumZones\" type=\"i\">5</att>"), std::string::npos);
    EXPECT_NE(text.find("<att name=\"mAutoOutGainController\" type=\"bool\">false</att>"), std::string::npos);
    EXPECT_NE(text.find("<att name=\"mIOMapAdvancedViewController\" type=\"i\">1</att>"), std::string::npos);
    EXPECT_NE(text.find("<obj id=\"0000000"), std::string::npos);

    Load(w.read, text);
    // Exact equality, so the digits written must be enough to bring back every float bit for bit.
    EXPECT_EQ(Snapshot(w.read), written);
}

TEST(KavrelWorkspaceArchive, LoadingIsSilentAndKeepsANegativeKeyInput) {
    Workspaces w;
    w.written.GetKeyInputController()->SetValue(-1);
    // Starts at 1, so the -1 expected at the end can't be a value that was simply left alone.
    w.read.GetKeyInputController()->SetValue(1);
    int heard = 0;
    // Captures nothing, so that it can convert to a plain function pointer; the counter's address
    // travels in the target word instead. The message for a destroyed class is left out, as it
    // says nothing about a load.
    const auto count = [](MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code, MsgWord, MsgWord) {
        if (code != kMsgClassDestroyed)
            ++*reinterpret_cast<int*>(target);
    };
    MessagingServer* server = w.services.GetMessagingServer();
    const MsgClassId main = w.read.GetMsgClassId(KavrelWorkspace::kMsgClass);
    const MsgSubscriptionId subscription = server->Subscribe(main, count, reinterpret_cast<MsgWord>(&heard), 0);
    // Taken before both loads, to show that loading doesn't advance the map version either.
    const std::uint32_t version = w.read.GetIOMapVersion();
    SetEverything(w.fresh);
    // The first load changes nearly every item and the second takes them back to defaults, so a
    // notice sent on a change would have had its chance twice.
    Load(w.read, Save(w.fresh));
    Load(w.read, Save(w.written));
    // Ends the subscription while `heard` still exists, as the server holds its address.
    server->Unsubscribe(main, subscription);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(w.read.GetIOMapVersion(), version);
    EXPECT_EQ(w.read.GetKeyInputController()->GetValue(), -1);
}

TEST(KavrelWorkspaceArchive, AutomaticOutputGainIsRestoredAsStoredWithoutRecomputing) {
    Workspaces w;
    SetEverything(w.written);
    // Switched on after the other values are set, and the text is then edited by hand, so the
    // stored gain no longer fits the one that would be computed.
    w.written.GetAutoOutGainController()->SetValue(1);
    const std::string text = Save(w.written);
    ASSERT_NE(text.find("<att name=\"mAutoOutGainController\" type=\"bool\">true</att>"), std::string::npos);
    // 28 is the length of the searched text, so `at` is the first character of the number;
    // everything up to the closing tag is swapped for 0.5.
    const std::size_t at = text.find("name=\"mOutputGain\" type=\"f\">") + 28;
    const std::string edited = text.substr(0, at) + "0.5" + text.substr(text.find("</att>", at));
    Load(w.read, edited);
    EXPECT_TRUE(w.read.IsAutoOutGainOn());
    // A recomputation during the load would have replaced the 0.5. That number is exact in binary,
    // so a plain comparison will do.
    EXPECT_EQ(w.read.GetOutputGain(), 0.5f);
}

TEST(KavrelWorkspaceArchive, MissingItemsTakeTheirDefaultsOrKeepTheValuesTheyHad) {
    Workspaces w;
    SetEverything(w.written);
    // The reading workspace starts away from its defaults, so "kept" and "set to default" give
    // different results.
    SetEverything(w.read);
    // Gives the look-ahead three distinct values: 0.004 held before, 0.002 in the text and 0 as
    // the default. The result tells which of them was used.
    w.fresh.SetLookAheadTime(0.002f, false);
    const std::string text = Save(w.fresh);

    Load(w.read, WithoutLine(WithoutLine(text, "mLookAheadTime"), "mIOMapViewController"));
    // A missing single item falls back to its default, here 0 and not the earlier 0.004; the view
    // likewise goes from 2 to 1.
    EXPECT_EQ(w.read.GetLookAheadTime(), 0.0f);
    EXPECT_EQ(w.read.GetIOMapViewController()->GetValue(), 1);

    // Without the release sequence, the release times stay; everything else loads.
    SetEverything(w.read);
    // A missing sequence of release times is treated differently from a missing single item: the
    // old values stay.
    Load(w.read, WithoutObject(text, "mZoneRelease"));
    for (int z = 0; z < 5; ++z) {
        EXPECT_EQ(w.read.GetZoneRelease(z), w.written.GetZoneRelease(z));
        EXPECT_EQ(w.read.GetZoneAttack(z), w.fresh.GetZoneAttack(z));
    }
    // The look-ahead is the last item written, so its arrival shows that the load went on past the
    // gap.
    EXPECT_EQ(w.read.GetLookAheadTime(), 0.002f);

    // A broken element: those before it are stored, the rest keep their values.
    SetEverything(w.read);
    // The attack times are the first float sequence in the text, so the first match is attack
    // element 2. With the wrong type letter it can't be read as a float: elements 0 and 1 come
    // from the text, 2 keeps its old value, and the release sequence after it loads as usual.
    Load(w.read, Replaced(text, "<att name=\"2\" type=\"f\">", "<att name=\"2\" type=\"i\">"));
    EXPECT_EQ(w.read.GetZoneAttack(1), w.fresh.GetZoneAttack(1));
    EXPECT_EQ(w.read.GetZoneAttack(2), w.written.GetZoneAttack(2));
    EXPECT_EQ(w.read.GetZoneRelease(2), w.fresh.GetZoneRelease(2));

    // Without a link sequence the load fails with the archive's error.
    try {
        // Unlike the release times, the link flags are required, and their absence ends the load
        // with an exception.
        Load(w.read, WithoutObject(text, "mZoneAttackLink"));
        FAIL() << "no throw";
    } catch (const Oru::Exception& e) {
        // rfind with position 0 tests for a prefix, so the message may go on after its first line.
        EXPECT_EQ(std::string(e.what()).rfind("cant find node 'mZoneAttackLink'\n", 0), 0u) << e.what();
    }
}

// The text of the first value named `name` after `within` (or anywhere) set to `value`.
std::string WithValue(std::string text, const std::string& within, const std::string& name, const std::string& value) {
    // Sequence elements are named by their index, so "0" occurs in many places; starting the
    // search at the sequence's own name picks the right one. An empty `within` searches from the
    // start, for items whose name is unique.
    const std::size_t from = within.empty() ? 0 : text.find("name=\"" + within + "\"");
    const std::size_t at = text.find("name=\"" + name + "\"", from);
    EXPECT_NE(at, std::string::npos) << name;
    // The value lies between the end of the opening tag and the next closing tag, whatever type or
    // length it has.
    const std::size_t begin = text.find('>', at) + 1;
    return text.replace(begin, text.find("</att>", begin) - begin, value);
}

TEST(KavrelWorkspaceArchive, StoredValuesBeyondTheSettersRangesAreTakenToTheirEnds) {
    // A damaged text would otherwise reach the audio: an output gain of 1e30 comes out at that
    // level, a release just below zero silences it for good.
    Workspaces w;
    std::string text = Save(w.fresh);
    // Input and output gain are stored as linear factors, the key gain in dB. So 1e30 is far above
    // the top of 36.5 dB, a factor of about 66.8, and the negative input gain ends at the lowest
    // factor, about 0.015.
    text = WithValue(text, "", "mOutputGain", "1e30");
    text = WithValue(text, "", "mInputGain", "-1e30");
    text = WithValue(text, "", "mKeyGain", "-1e30");
    text = WithValue(text, "", "mLookAheadTime", "1e30");
    text = WithValue(text, "mZoneRelease", "0", "-0.0001");
    text = WithValue(text, "mZoneAttack", "1", "1e30");
    text = WithValue(text, "mZoneInBoundaries", "4", "1e30");
    text = WithValue(text, "mZoneOutBoundaries", "0", "-1e30");
    Load(w.read, text);
    EXPECT_FLOAT_EQ(w.read.GetOutputGain(), DecibelsToLinear(36.5f));
    EXPECT_FLOAT_EQ(w.read.GetInputGain(), DecibelsToLinear(-36.5f));
    EXPECT_EQ(w.read.GetKeyGain(), -20.0f);
    EXPECT_EQ(w.read.GetLookAheadTime(), 0.01f);
    // The stored -0.0001 s is raised to the shortest release, 5 ms, and not replaced by the
    // default.
    EXPECT_EQ(w.read.GetZoneRelease(0), 0.005f);
    EXPECT_EQ(w.read.GetZoneAttack(1), 0.5f);
    EXPECT_EQ(w.read.GetZoneBoundary(4, false), KavrelWorkspace::kLevelMax);
    EXPECT_EQ(w.read.GetZoneBoundary(0, true), KavrelWorkspace::kLevelMin);
    // Values within the ranges load as stored.
    EXPECT_EQ(w.read.GetZoneRelease(1), w.fresh.GetZoneRelease(1));
    EXPECT_EQ(w.read.GetKeyFilterFreq(1), w.fresh.GetKeyFilterFreq(1));
}

TEST(KavrelWorkspaceArchive, StoredKeyFilterValuesAreTakenIntoTheSettersRanges) {
    Workspaces w;
    std::string text = Save(w.fresh);
    // 1e9 Hz, 99 dB and a shape of -3 each lie beyond one end of their range and should come back
    // as 20000, 20 and 0.
    text = WithValue(text, "mKeyFilterFreq", "1", "1e9");
    text = WithValue(text, "mKeyFilterGain", "0", "99");
    text = WithValue(text, "mKeyFilterShape", "2", "-3");
    // Key filter 2 is a high shelf: it turns over at 1 kHz or above.
    text = WithValue(text, "mKeyFilterFreq", "2", "50");
    Load(w.read, text);
    EXPECT_EQ(w.read.GetKeyFilterFreq(1), 20000.0f);
    EXPECT_EQ(w.read.GetKeyFilterFreq(2), 1000.0f);
    EXPECT_EQ(w.read.GetKeyFilterGain(0), 20.0f);
    EXPECT_EQ(w.read.GetKeyFilterShape(2), 0.0f);
    // Missing frequencies take the lowest a filter allows, not 0.0125 Hz.
    Load(w.read, WithValue(Save(w.fresh), "mKeyFilterFreq", "__size__", "1"));
    // With the stored size cut to 1 only element 0 counts, so filters 1 and 2 are missing although
    // their lines are still in the text. Filter 1 falls to 10 Hz and the high shelf to its own
    // lower limit of 1000 Hz.
    EXPECT_EQ(w.read.GetKeyFilterFreq(1), 10.0f);
    EXPECT_EQ(w.read.GetKeyFilterFreq(2), 1000.0f);
}

TEST(KavrelWorkspaceArchive, ANumberThatCannotBeReadRefusesTheWholeText) {
    Workspaces w;
    SetEverything(w.read);
    const std::string text = Save(w.fresh);
    // The bad value is tried in a single float, in an element of two sequences and in a single
    // setting, so each way of reading a number is covered.
    for (const auto& [within, name] : std::vector<std::pair<std::string, std::string>>{
             {"", "mOutputGain"}, {"mZoneAttack", "2"}, {"mKeyFilterFreq", "1"}, {"", "mLimiterSpeedController"}}) {
        EXPECT_THROW(Load(w.read, WithValue(text, within, name, "<<<")), Serialization::XMLArchive::ParseException)
            << within << " " << name;
    }
    // The throw doesn't roll the workspace back. Boundaries are stored ahead of the output gain,
    // so they were already loaded when it failed, and boundary 3 now holds the fresh level instead
    // of -10.125.
    EXPECT_EQ(w.read.GetZoneBoundary(3, false), w.fresh.GetZoneBoundary(3, false));
}

TEST(KavrelWorkspaceArchive, StoredCountsAndIndexesCannotChangeTheWorkspacesShape) {
    Workspaces w;
    SetEverything(w.read);
    std::string text = Save(w.fresh);
    // The count is fixed at 5 whatever the text says. The indexes are limited instead: first
    // active zone 99 becomes 3 and selected filter -4 becomes 0.
    text = Replaced(text, "<att name=\"mNumZones\" type=\"i\">5", "<att name=\"mNumZones\" type=\"i\">77");
    text =
        Replaced(text, "<att name=\"mFirstActiveZone\" type=\"i\">0", "<att name=\"mFirstActiveZone\" type=\"i\">99");
    text = Replaced(text, "<att name=\"mKeyFilterSelected\" type=\"i\">0",
                    "<att name=\"mKeyFilterSelected\" type=\"i\">-4");
    // Values that are not finite count as missing, so the gain returns to its default factor of 1.
    // The look-ahead of 1e39 fits a double but exceeds the largest float, about 3.4e38, and is
    // treated alike.
    text = Replaced(text, "<att name=\"mInputGain\" type=\"f\">1.0000000000000000",
                    "<att name=\"mInputGain\" type=\"f\">nan");
    text =
        Replaced(text, "<att name=\"mKeyGain\" type=\"f\">0.0000000000000000", "<att name=\"mKeyGain\" type=\"f\">inf");
    text = Replaced(text, "<att name=\"mLookAheadTime\" type=\"f\">0.0000000000000000",
                    "<att name=\"mLookAheadTime\" type=\"f\">1e39");
    // The attack sequence claims 9 elements, the release sequence holds only 2.
    text = Replaced(text, "<att name=\"__size__\" type=\"i\">5</att>", "<att name=\"__size__\" type=\"i\">9</att>");
    // Starts at the release sequence, because other sequences carry an identical size line.
    const std::size_t release = text.find("name=\"mZoneRelease\"");
    const std::size_t size = text.find("<att name=\"__size__\" type=\"i\">5</att>", release);
    text.replace(size, 38, "<att name=\"__size__\" type=\"i\">2</att>");
    Load(w.read, text);
    EXPECT_EQ(w.read.GetNumBoundaries(), 5);
    EXPECT_EQ(w.read.GetFirstActiveZone(), 3);
    EXPECT_EQ(w.read.GetSelectedKeyFilter(), 0);
    EXPECT_EQ(w.read.GetInputGain(), 1.0f);
    EXPECT_EQ(w.read.GetKeyGain(), 0.0f);
    EXPECT_EQ(w.read.GetLookAheadTime(), 0.0f) << "beyond the float range counts as missing";
    // A claimed size of 9 does no harm: the five real elements load and the surplus is ignored.
    for (int z = 0; z < 5; ++z)
        EXPECT_EQ(w.read.GetZoneAttack(z), w.fresh.GetZoneAttack(z));
    // Element 1 lies within the stored size of 2 and is read; element 4 lies past it and is not.
    EXPECT_EQ(w.read.GetZoneRelease(1), w.fresh.GetZoneRelease(1));
    EXPECT_EQ(w.read.GetZoneRelease(4), 0.05f) << "an element past the stored size takes its default";
}

TEST(KavrelWorkspaceArchive, DamagedTextsFailWithTheArchivesErrorsAndKeepTheWorkspaceWhole) {
    Workspaces w;
    SetEverything(w.fresh);
    const std::string valid = Save(w.fresh);
    // A fixed seed, and mt19937 gives the same sequence everywhere, so a failing round can be
    // repeated.
    std::mt19937 random(5);
    // Characters the archive's own texts are made of, so that many edits stay close to valid
    // markup and get further into the load than random bytes would.
    static const char kMarkup[] = "<>/\"= 0123456789-.eTtrufalsnix";
    for (int n = 0; n < 400; ++n) {
        std::string text = valid;
        // One to three edits per text, each overwriting one character or erasing 1 to 30. An erase
        // that runs past the end just stops there.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            const std::size_t at = random() % text.size();
            if (random() % 2)
                text[at] = kMarkup[random() % (sizeof kMarkup - 1)];
            else
                text.erase(at, 1 + random() % 30);
        }
        try {
            // The same workspace is used for all 400 rounds, so whatever a failed load leaves
            // behind is the starting point of the next. Only the archive's exception family is
            // caught; any other type fails the test.
            Load(w.read, text);
        } catch (const Oru::Exception&) {
        }
        // Checked after refused loads as well as accepted ones: a load that stops halfway still
        // has to leave the indexes in range and each value finite.
        ASSERT_EQ(w.read.GetNumBoundaries(), 5);
        ASSERT_GE(w.read.GetFirstActiveZone(), 0);
        ASSERT_LE(w.read.GetFirstActiveZone(), 3);
        ASSERT_GE(w.read.GetSelectedKeyFilter(), 0);
        ASSERT_LE(w.read.GetSelectedKeyFilter(), 2);
        for (double value : Snapshot(w.read))
            ASSERT_TRUE(std::isfinite(value)) << text;
    }
}

TEST(KavrelWorkspaceArchive, TextsWithPlainIdsAndWholeNumbersLoad) {
    Workspaces w;
    std::string text = Save(w.fresh);
    // Another producer's form: ids without zero filling and whole numbers without a point.
    for (std::size_t at = text.find("id=\"0"); at != std::string::npos; at = text.find("id=\"0", at))
        text.erase(at + 4, text.find_first_not_of('0', at + 4) - (at + 4));
    // The first float element "0" stored as zero belongs to the input boundaries, as the check on
    // boundary 0 confirms. The new value has no decimal point, which is the second form under
    // test.
    text = Replaced(text, "<att name=\"0\" type=\"f\">0.0000000000000000", "<att name=\"0\" type=\"f\">-40");
    Load(w.read, text);
    EXPECT_EQ(w.read.GetZoneBoundary(0, false), -40.0f);
    // Shows that the shortened ids still lead to the right sequences and that the edit touched no
    // attack time.
    EXPECT_EQ(w.read.GetZoneAttack(0), w.fresh.GetZoneAttack(0));
}

} // namespace

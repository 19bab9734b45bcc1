/*
 * Checks the 21 factory programs against the entries of FactoryProgramTable in three ways. The
 * first test loads each program into its own instance and compares the resulting workspace with
 * the table. The second picks out programs with unusual maps and mostly reads them through host
 * parameters. The third inspects the bank text, then sends a bank chunk from one instance to
 * another and compares parameter values. Programs are loaded through Showing, which depends on the
 * static flag sKeep that the third test also sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Kavrel/Source/KavrelFactoryPrograms.h"
#include "Tests/Kavrel/Support/ProductFixture.h"
#include "Tools/FactoryPrograms/FactoryProgramTable.h"

// Stays outside the unnamed namespace so that it has external linkage and other translation units
// can call it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }

namespace {

// getline drops each newline and adds no empty entry for a final one, so "a\n\nb\n" gives "a", ""
// and "b". That is why lines.back() can be the closing tag although the bank ends in a newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FactoryProgramsTest : public ProductFixture {
protected:
    // An instance showing factory program `number`, loaded the way a host selects it.
    // Programs do not keep settings meanwhile, so that leaving program 0 does not overwrite it.
    std::unique_ptr<Kavrel> Showing(int number) {
        // The flag is static and so shared by all instances; the caller's value is put back before
        // returning, because the bank test calls this with keeping turned on.
        const bool keep = ProductMetaClass::sKeep;
        ProductMetaClass::sKeep = false;
        auto instance = NewInstance();
        // Program 0 is reached by way of program 1, so that it too is loaded by a switch from
        // another program. Showing(13) selects 13 directly.
        instance->SetCurrentProgram(number == 0 ? 1 : number);
        if (number == 0)
            instance->SetCurrentProgram(0);
        ProductMetaClass::sKeep = keep;
        return instance;
    }
};

} // namespace

TEST_F(FactoryProgramsTest, EveryProgramGivesTheWorkspaceOfItsTable) {
    const auto& table = FactoryProgramTable();
    ASSERT_EQ(metaClass->GetNumPrograms(), 21);
    for (int p = 0; p < 21; ++p) {
        const FactoryProgram& e = table[std::size_t(p)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(core->GetProgramName(p), e.name);
        EXPECT_LE(std::string(e.name).size(), 24u); // the longest program name VST hosts take
        auto instance = Showing(p);
        KavrelWorkspace& w = *instance->GetCurrentWorkspace();
        EXPECT_EQ(w.GetFirstActiveZone(), e.firstActiveZone);
        for (int b = 0; b < 5; ++b) {
            EXPECT_FLOAT_EQ(w.GetZoneBoundary(b, false), e.in[b]) << b;
            EXPECT_FLOAT_EQ(w.GetZoneBoundary(b, true), e.out[b]) << b;
            // The table holds milliseconds and the workspace seconds, so 5 in the table must read
            // as 0.005 here.
            EXPECT_FLOAT_EQ(w.GetZoneAttack(b), float(e.attackMs[b] / 1000.0)) << b;
            EXPECT_FLOAT_EQ(w.GetZoneRelease(b), float(e.releaseMs[b] / 1000.0)) << b;
            // The links are stored as one character per zone, and only '1' means on.
            EXPECT_EQ(w.GetZoneAttackLinkController(b)->IsOn(), e.attackLinks[b] == '1') << b;
            EXPECT_EQ(w.GetZoneReleaseLinkController(b)->IsOn(), e.releaseLinks[b] == '1') << b;
            EXPECT_FALSE(w.GetZoneRatioLockController(b)->IsOn()) << b;
        }
        // The table has no input gain to compare, so 0 dB is required of every program, just as
        // the ratio locks and several other switches must be off in all of them.
        EXPECT_NEAR(w.GetInputGainDb(), 0.0, 1e-4);
        EXPECT_NEAR(w.GetOutputGainDb(), e.outGainDb, 1e-4);
        EXPECT_EQ(w.IsAutoOutGainOn(), e.autoGain);
        EXPECT_EQ(w.GetRMSController()->IsOn(), e.rms);
        EXPECT_FALSE(w.GetTopZoneRatioExtController()->IsOn());
        EXPECT_FALSE(w.GetIOMapHandleLinkUpController()->IsOn());
        EXPECT_EQ(w.GetIOMapHandleLinkDownController()->IsOn(), e.linkDown);
        EXPECT_EQ(w.GetLimiterSpeedController()->GetValue(), e.limiter);
        EXPECT_EQ(w.GetKeyInputController()->GetValue(), e.keyInput);
        EXPECT_EQ(w.GetIOMapViewController()->GetValue(), e.view);
        EXPECT_EQ(w.GetIOMapAdvancedViewController()->GetValue(), e.advanced);
        EXPECT_EQ(w.GetSelectedKeyFilter(), e.selectedKeyFilter);
        EXPECT_FLOAT_EQ(w.GetKeyGain(), e.keyGainDb);
        EXPECT_FLOAT_EQ(w.GetLookAheadTime(), float(e.lookAheadMs / 1000.0));
        for (int k = 0; k < 3; ++k) {
            const FactoryKeyFilter& f = e.keyFilters[std::size_t(k)];
            EXPECT_EQ(w.GetKeyFilterTypeController(k)->GetValue(), f.type) << k;
            EXPECT_EQ(w.IsKeyFilterEnabled(k), f.enabled) << k;
            EXPECT_FLOAT_EQ(w.GetKeyFilterFreq(k), f.frequency) << k;
            EXPECT_FLOAT_EQ(w.GetKeyFilterGain(k), f.gain) << k;
            EXPECT_FLOAT_EQ(w.GetKeyFilterShape(k), f.shape) << k;
        }
        EXPECT_FALSE(instance->GetEditorCommon()->GetLookAheadInSamplesController()->IsOn());
    }
    EXPECT_TRUE(Win32TestMessageBoxes().empty());
}

TEST_F(FactoryProgramsTest, ProgramsThatTheMapTakesAsTheyAre) {
    // "Default": the unity map in 8 dB steps on both axes, as a host plays it.
    auto unity = Showing(0);
    EXPECT_FLOAT_EQ(unity->GetParameterValue(Record('inz1')), -8.0f);
    EXPECT_FLOAT_EQ(unity->GetParameterValue(Record('inz4')), -32.0f);
    EXPECT_FLOAT_EQ(unity->GetParameterValue(Record('rat1')), 1.0f);
    // "Smooth 1": automatic gain on and its stored gain kept (12 dB / sqrt 2), not recomputed.
    auto smooth = Showing(1);
    // 12 / 1.41421 is about 8.485, so a plain 12 dB would fail.
    EXPECT_NEAR(smooth->GetParameterValue(Record('outG')), 12.0 / std::sqrt(2.0), 1e-3);
    EXPECT_EQ(smooth->GetParameterValue(Record('outA')), 1.0f);
    // "DeEsser" and "Tight Snare": only host Zone 1 is active; the lower boundaries keep their
    // stored levels although they cross.
    for (int p : {13, 19}) {
        auto instance = Showing(p);
        KavrelWorkspace& w = *instance->GetCurrentWorkspace();
        // Workspace indices run upwards in level while host zones count down from the top: host
        // Zone 1 is index 3, and index 2 is the zone below it.
        EXPECT_TRUE(w.IsZoneActive(3));
        EXPECT_FALSE(w.IsZoneActive(2));
        // In an ordered map boundary 3 lies above boundary 2. Loading must not push them apart, or
        // this check fails.
        EXPECT_LT(w.GetZoneBoundary(3, false), w.GetZoneBoundary(2, false));
        // The parameter carries the workspace index, 3, not the host's zone number.
        EXPECT_FLOAT_EQ(instance->GetParameterValue(Record('1stZ')), 3.0f);
    }
}

TEST_F(FactoryProgramsTest, BankTextHasItsFormAndParsesBackToTheSamePrograms) {
    const std::string bank = KavrelFactoryPrograms::GetBankText();
    const std::vector<std::string> lines = Lines(bank);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "<!-- Quorbalix Audio Systems Thrumvane Program Settings -->");
    EXPECT_EQ(lines[1], "<plugin_programs>");
    EXPECT_EQ(lines.back(), "</plugin_programs>");
    EXPECT_EQ(bank.find('\r'), std::string::npos);
    EXPECT_EQ(bank.back(), '\n');
    // The search position only moves forward, so the programs must appear in the order of their
    // numbers.
    std::size_t at = 0;
    const auto& table = FactoryProgramTable();
    for (int p = 0; p < 21; ++p) {
        const std::string line = "<program number=\"" + std::to_string(p) + "\" name=\"" + table[p].name + "\">\n";
        at = bank.find(line, at);
        ASSERT_NE(at, std::string::npos) << p;
        // Each program is a whole settings text of its own, then an empty line.
        const std::size_t end = bank.find("</program>\n", at);
        const std::string text = bank.substr(at + line.size(), end - at - line.size());
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(text.rfind("<obj_archive type=\"QRB Plugin Settings (", 0), 0u) << p;
        // The closing tag has 14 characters and the two newlines make 16.
        EXPECT_EQ(text.substr(text.size() - 16), "</obj_archive>\n\n") << p;
        const std::string name = std::string("<att name=\"name\" type=\"str\">") + table[p].productName + "</att>";
        EXPECT_NE(text.find(name), std::string::npos) << p;
        // The closing "<" ends the number, so that 1 cannot match the start of 10.
        const std::string inputs = "\"IOConfig.inputs\" type=\"i\">" + std::to_string(table[p].channels) + "<";
        EXPECT_NE(text.find(inputs), std::string::npos) << p;
        EXPECT_NE(text.find("<att name=\"version\" type=\"str\">1.0b1</att>"), std::string::npos) << p;
        at = end;
    }

    // Written out as a bank chunk and read into another instance, every program loads the same.
    ProductMetaClass::sKeep = true;
    void* data = nullptr;
    // Passing false takes the whole bank, not just the current program.
    const int size = core->GetChunk(&data, false);
    auto other = NewInstance();
    for (int p = 0; p < 21; ++p) {
        other->SetCurrentProgram(p);
        // The name goes to the current program, hence the selection first. The name check below
        // then passes only if the chunk really replaced these names.
        other->SetProgramName("renamed");
    }
    other->SetChunk(static_cast<const char*>(data), size, false);
    for (int p = 1; p < 21; ++p) {
        SCOPED_TRACE(table[p].name);
        EXPECT_EQ(other->GetProgramName(p), table[p].name);
        auto factory = Showing(p);
        // Going through another program makes the next call a real change whichever program was
        // current; 20 cannot serve as its own detour, so it uses 19.
        other->SetCurrentProgram(p == 20 ? 19 : 20);
        other->SetCurrentProgram(p);
        // The values are compared exactly, without a tolerance.
        EXPECT_EQ(AllValues(*other), AllValues(*factory));
    }
}

// Writes the factory program bank of the product as C++ source, from the table of
// FactoryProgramTable.h:
//
//   thrumvane-factory-programs Kavrel/Source/KavrelFactoryProgramsText.cpp
//
// Each program is a settings text as the plug-in core writes it (metadata, then the editor
// common state with its current workspace), with object ids written short.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Tools/FactoryPrograms/FactoryProgramTable.h"
#include "VSTFramework/Source/QRBPluginSettingsMetaData.h"
#include "VSTFramework/Source/SettingsTextFormat.h"

namespace {

float Linear(float dB) { return static_cast<float>(std::pow(10.0, dB / 20.0)); }

void WriteFloats(Serialization::Archive& archive, const char* name, const std::array<float, 5>& values,
                 double scale = 1.0) {
    Serialization::ArchiveSequence sequence(archive, name, 5);
    for (float value : values)
        sequence.WriteFloat(static_cast<float>(value * scale));
}

void WriteFlags(Serialization::Archive& archive, const char* name, const char* flags) {
    Serialization::ArchiveSequence sequence(archive, name, 5);
    for (int k = 0; k < 5; ++k)
        sequence.WriteBool(flags[k] == '1');
}

// The workspace object "Thrumvane_Workspace" with its 30 items, in their stored order.
class Workspace : public Serialization::Serializable {
public:
    explicit Workspace(const FactoryProgram& program) : p(program) {}
    const char* GetTypeName() const override { return "Thrumvane_Workspace"; }
    void Load(Serialization::Archive&) override {}
    void Save(Serialization::Archive& a) override {
        a.WriteInt("mNumZones", 5);
        WriteFloats(a, "mZoneAttack", p.attackMs, 0.001);
        WriteFloats(a, "mZoneRelease", p.releaseMs, 0.001);
        WriteFloats(a, "mZoneInBoundaries", p.in);
        WriteFloats(a, "mZoneOutBoundaries", p.out);
        WriteFlags(a, "mZoneAttackLink", p.attackLinks);
        WriteFlags(a, "mZoneReleaseLink", p.releaseLinks);
        WriteFlags(a, "mZoneRatioLock", "00000");
        a.WriteInt("mFirstActiveZone", p.firstActiveZone);
        a.WriteFloat("mInputGain", 1.0f);
        a.WriteFloat("mOutputGain", Linear(p.outGainDb));
        a.WriteBool("mAutoOutGainController", p.autoGain);
        a.WriteBool("mTopZoneRatioExtController", false);
        a.WriteBool("mRMSController", p.rms);
        a.WriteInt("mLimiterSpeedController", p.limiter);
        a.WriteBool("mIOMapHandleLinkUpController", false);
        a.WriteBool("mIOMapHandleLinkDownController", p.linkDown);
        for (int k = 0; k < 3; ++k)
            a.WriteInt(("mKeyFilterTypeController" + std::to_string(k)).c_str(), p.keyFilters[k].type);
        a.WriteInt("mKeyFilterSelected", p.selectedKeyFilter);
        a.WriteInt("mKeyInputController", p.keyInput);
        {
            Serialization::ArchiveSequence enabled(a, "mKeyFilterEnabled", 3);
            for (const FactoryKeyFilter& filter : p.keyFilters)
                enabled.WriteBool(filter.enabled);
        }
        WriteFilterValues(a, "mKeyFilterFreq", &FactoryKeyFilter::frequency);
        WriteFilterValues(a, "mKeyFilterGain", &FactoryKeyFilter::gain);
        WriteFilterValues(a, "mKeyFilterShape", &FactoryKeyFilter::shape);
        a.WriteFloat("mKeyGain", p.keyGainDb);
        a.WriteInt("mIOMapViewController", p.view);
        a.WriteInt("mIOMapAdvancedViewController", p.advanced);
        a.WriteFloat("mLookAheadTime", static_cast<float>(p.lookAheadMs * 0.001));
    }

private:
    void WriteFilterValues(Serialization::Archive& a, const char* name, float FactoryKeyFilter::*field) {
        Serialization::ArchiveSequence sequence(a, name, 3);
        for (const FactoryKeyFilter& filter : p.keyFilters)
            sequence.WriteFloat(filter.*field);
    }

    const FactoryProgram& p;
};

// The editor common state "KavrelEditorCommon": the look-ahead display switch, then the workspace.
class EditorCommon : public Serialization::Serializable {
public:
    explicit EditorCommon(const FactoryProgram& program) : mWorkspace(program) {}
    const char* GetTypeName() const override { return "KavrelEditorCommon"; }
    void Load(Serialization::Archive&) override {}
    void Save(Serialization::Archive& archive) override {
        archive.WriteBool("mLookAheadDispSamplesController", false);
        mWorkspace.WriteObject(archive, "current_workspace");
    }

private:
    Workspace mWorkspace;
};

// Object ids without their leading zeros ("0000000041" becomes "41").
std::string WithShortIds(std::string text) {
    const std::string key = "id=\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t digits = at + key.size();
        std::size_t zeros = 0;
        while (text[digits + zeros] == '0' && text[digits + zeros + 1] != '"')
            ++zeros;
        text.erase(digits, zeros);
    }
    return text;
}

std::string SettingsText(const FactoryProgram& program) {
    std::ostringstream out;
    Serialization::XMLArchive archive(out, SettingsTextFormat::kSettingsRootType, true);
    archive.BeginWrite();
    QRBPluginSettingsMetaData metaData("Thrumvane", program.productName, "1.0b1", SettingsTextFormat::kMakerNotice,
                                       SettingsTextFormat::kMakerName, program.channels, program.channels);
    metaData.WriteObject(archive, QRBPluginSettingsMetaData::kObjectName);
    EditorCommon(program).WriteObject(archive, "thrumvane_settings");
    archive.EndWrite();
    std::string text = out.str();
    text = text.substr(0, text.find('\0'));
    return WithShortIds(text);
}

std::string ProgramText(int number, const FactoryProgram& program, int count) {
    std::string text;
    if (number == 0)
        text += SettingsTextFormat::BankHeader("Thrumvane") + "\n<plugin_programs>\n";
    text += SettingsTextFormat::ProgramLine(number, program.name) + "\n" + SettingsText(program) + "\n" +
            SettingsTextFormat::kProgramEnd + "\n";
    if (number == count - 1)
        text += "</plugin_programs>\n";
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: thrumvane-factory-programs <C++ source to write>\n";
        return 2;
    }
    const auto& table = FactoryProgramTable();
    std::ostringstream source;
    source << "// Generated by Tools/FactoryPrograms (thrumvane-factory-programs) from FactoryProgramTable.h.\n"
              "// Do not edit: change the table and generate again.\n"
              "// clang-format off\n"
              "#include \"Kavrel/Source/KavrelFactoryPrograms.h\"\n\n"
              "const char* const KavrelFactoryPrograms::kProgramTexts[KavrelFactoryPrograms::kNumPrograms] = {\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        source << "R\"thr(" << ProgramText(static_cast<int>(i), table[i], static_cast<int>(table.size()))
               << ")thr\",\n";
    source << "};\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << source.str();
    if (!file) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

// The product's 57 parameter records, in the order hosts see them, with their display names and
// value texts.
#include "Kavrel/Source/QRBKavrelMetaClass.h"

#include <iterator>
#include <span>

namespace {

// Flag values the records carry; only kParamFollowsHostOnlyWithEditor has an effect.
constexpr std::uint32_t kMapFlag = 4;    // filter, gain, map and time values
// In the table each row after 'wksp' carries this bit, and none of them is automatable. 'wksp'
// itself carries kParamFollowsHostOnlyWithEditor in its place.
constexpr std::uint32_t kEditorFlag = 8; // editor state

// One parameter as plain constants, filled in by position: swapping two of the four floats here
// would still compile and change the meaning of every row. The fields from id to name go to the
// ParameterRecord constructor in this order; displayName does not, and is looked up by id through
// GetDisplayName. Being last and empty by default, valueTexts can be left out of a row. The span
// copies nothing and refers to the arrays below, which last as long as the table.
struct Row {
    std::uint32_t id;
    std::uint32_t flags;
    std::int32_t kind;
    const char* unit;
    float minimum, maximum, defaultValue, step;
    bool automatable;
    const char* name;
    const char* displayName;
    // One per value from the minimum up, name variants separated by ';'.
    std::span<const char* const> valueTexts = {};
};

// Position gives the meaning in these arrays: AddParameterTable adds the texts in order, the first
// one for the row's minimum. 'krms' runs from 0 to 1, so 0 reads as peak and 1 as rms.
const char* const kRMSTexts[] = {"peak;pk", "rms"};
// Seven texts for the range 0 to 6, shared by 'kfT1', 'kfT2' and 'kfT3'. A further type needs a
// text here and a higher maximum in all three rows; the assertion below counts rows, not texts.
const char* const kFilterTypeTexts[] = {
    "Parametric;Paramtrc;Parmtrc;Parmtc;Parm;Par",
    "Low Shelf;LowShelf;LoShelf;LoShlf;Lo Sh;LoSh;LoS",
    "High Shelf;Hi Shelf;HiShelf;HiShlf;Hi Sh;HiSh;HiS",
    "Low Pass;LowPass;LoPass;LoPss;LoPa;LoP",
    "High Pass;HighPass;HiPass;HiPss;HiPa;HiP",
    "Band Pass;BandPass;BandPss;BndPss;BndPa;BdPa;BdP",
    "Notch;Ntch;Nch",
};
const char* const kKeyAuditionTexts[] = {"Off", "In", "Out", "Processed Key;ProcKey;Proc;Prc"};
// Used by 'outA' alone; other on/off rows, such as 'kfE1' and 'lnkU', give no texts.
const char* const kOnOffTexts[] = {"Off", "On"};
// The value of 'limT' is a position in this list, not a time: 0 is off and 3 is slow.
const char* const kLimiterTexts[] = {"Off", "Fast;Fst", "Med", "Slow;Slo"};
const char* const kWorkspaceTexts[] = {"A", "B"};

// The key input's maximum is set from the side chain when the record is built.
const Row kRows[] = {
    {'kins', 0, kParamList, "", -1.0f, 1.0f, -1.0f, 1.0f, false, "prmKeyInputSelector", "Key Input"},
    {'krms', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, true, "prmKeyRMS", "RMS", kRMSTexts},
    {'look', 0, kParamLookAhead, "s", 0.0f, 0.01f, 0.0f, 0.0005f, false, "prmLookAhead", "Look Ahead"},
    {'kfT1', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType1", "Key Filter 1 Type",
     kFilterTypeTexts},
    {'kfE1', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable1", "Key Filter 1 Enable"},
    {'kfF1', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq1",
     "Key Filter 1 Fc"},
    {'kfg1', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain1", "Key Filter 1 Gain"},
    {'kfS1', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape1", "Key Filter 1 Shape"},
    {'kfT2', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType2", "Key Filter 2 Type",
     kFilterTypeTexts},
    {'kfE2', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable2", "Key Filter 2 Enable"},
    {'kfF2', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq2",
     "Key Filter 2 Fc"},
    {'kfg2', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain2", "Key Filter 2 Gain"},
    {'kfS2', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape2", "Key Filter 2 Shape"},
    {'kfT3', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType3", "Key Filter 3 Type",
     kFilterTypeTexts},
    {'kfE3', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable3", "Key Filter 3 Enable"},
    {'kfF3', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq3",
     "Key Filter 3 Fc"},
    {'kfg3', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain3", "Key Filter 3 Gain"},
    {'kfS3', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape3", "Key Filter 3 Shape"},
    {'kgan', 0, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyGain", "Key Gain"},
    {'kAud', 0, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmKeyAudition", "Key Audition", kKeyAuditionTexts},
    {'inGn', 0, kParamBoostCut, "dB", -36.5f, 36.5f, 0.0f, 0.5f, true, "prmInputGain", "In Gain"},
    {'outG', kMapFlag, kParamBoostCut, "dB", -36.5f, 36.5f, 0.0f, 0.5f, true, "prmOutGain", "Out Gain"},
    {'outA', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmAutoOutGain", "Auto Makeup", kOnOffTexts},
    {'limT', 0, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmLimiter", "Limiter", kLimiterTexts},
    {'inz5', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, 0.0f, 0.5f, true, "prmMaxIn", "Max In"},
    {'inz1', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -10.0f, 0.5f, true, "prmZone1In", "Zone 1 TH"},
    {'inz2', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -20.0f, 0.5f, true, "prmZone2In", "Zone 2 TH"},
    {'inz3', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -30.0f, 0.5f, true, "prmZone3In", "Zone 3 TH"},
    {'inz4', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -40.0f, 0.5f, true, "prmZone4In", "Zone 4 TH"},
    {'rat1', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone1Ratio", "Zone 1 Ratio"},
    {'rat2', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone2Ratio", "Zone 2 Ratio"},
    {'rat3', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone3Ratio", "Zone 3 Ratio"},
    {'rat4', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone4Ratio", "Zone 4 Ratio"},
    {'mxOu', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, 0.0f, 0.5f, true, "prmMaxOut", "Max Out"},
    {'atz1', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone1Attack", "Zone 1 Attack"},
    {'atz2', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone2Attack", "Zone 2 Attack"},
    {'atz3', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone3Attack", "Zone 3 Attack"},
    {'atz4', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone4Attack", "Zone 4 Attack"},
    {'rez1', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone1Release", "Zone 1 Release"},
    {'rez2', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone2Release", "Zone 2 Release"},
    {'rez3', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone3Release", "Zone 3 Release"},
    {'rez4', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone4Release", "Zone 4 Release"},
    {'wksp', kParamFollowsHostOnlyWithEditor, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmWorkspace",
     "Workspace", kWorkspaceTexts},
    {'adva', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmAdvancedMode", "Advanced Mode"},
    {'lnkU', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmLinkUp", "Link Up"},
    {'lnkD', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmLinkDown", "Link Down"},
    {'1stZ', kEditorFlag, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmFirstActiveZone", "First Active Zone"},
    {'ioSc', kEditorFlag, kParamList, "", 0.0f, 3.0f, 1.0f, 1.0f, false, "prmIOMapScale", "IOMapScale"},
    {'aLk1', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone1LinkAttack", "Zone1LinkAttack"},
    {'aLk2', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone2LinkAttack", "Zone2LinkAttack"},
    {'aLk3', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone3LinkAttack", "Zone3LinkAttack"},
    {'aLk4', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone4LinkAttack", "Zone4LinkAttack"},
    {'rLk1', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone1LinkRelease",
     "prmZone1LinkRelease"},
    {'rLk2', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone2LinkRelease",
     "prmZone2LinkRelease"},
    {'rLk3', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone3LinkRelease",
     "prmZone3LinkRelease"},
    {'rLk4', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone4LinkRelease",
     "prmZone4LinkRelease"},
    {'seKf', kEditorFlag, kParamList, "", 0.0f, 2.0f, 0.0f, 1.0f, false, "prmSelectedKeyFilter",
     "prmSelectedKeyFilter"},
};

} // namespace

// Stops the build when a row is added or dropped and kNumParameterRecords does not follow. Only
// the count is compared: a repeated id would pass, and GetDisplayName would find the first of its
// rows.
static_assert(std::size(kRows) == QRBKavrelMetaClass::kNumParameterRecords);

// Searches the constant rows and not the records, so it needs no instance and does not depend on a
// binding's filter. GetParameterName comes here with the id of the record it found by index.
std::string QRBKavrelMetaClass::GetDisplayName(std::uint32_t id) {
    for (const Row& row : kRows)
        if (row.id == id)
            return row.displayName;
    return "N/A";
}

// Runs in the constructor, before the derived part of a binding exists. The calls below name this
// class explicitly, so the table is built from this class's own answers, and an override in a
// binding does not alter it.
void QRBKavrelMetaClass::AddParameterTable() {
    // Key input texts are those of a two-input instance.
    const ChannelConfiguration stereo{2, 2};
    for (const Row& row : kRows) {
        // A fresh record for each row, so that the changes made for 'kins' leave the constant row
        // as it is.
        ParameterRecord record(row.id, row.flags, row.kind, row.unit, row.minimum, row.maximum, row.defaultValue,
                               row.step, row.automatable, row.name);
        // Adds nothing for a row without texts. 'kins' is one of those, so the texts added further
        // down are its only ones and start at its minimum.
        for (const char* text : row.valueTexts)
            record.AddValueText(text);
        // The key input's texts follow the side chain that this class declares.
        if (row.id == 'kins') {
            // Replaces the row's maximum of 1. With two inputs, 0 and 1 are the channels and the
            // side chain follows as 2, so the maximum is 1 + 1 = 2, the same as GetKeyInputRange
            // gives for two inputs.
            record.mMaximum = 1.0f + (QRBKavrelMetaClass::HasSideChainInput() ? 1.0f : 0.0f);
            // Starts at -1, the row's minimum, because the first text belongs to the minimum. The
            // maximum must be set before this, as it ends the loop: with 2, four texts are added,
            // for both inputs, left, right and side chain.
            for (int value = -1; value <= int(record.mMaximum); ++value)
                record.AddValueText(QRBKavrelMetaClass::GetKeyInputValueName(stereo, value).c_str());
        }
        // Comes last, once the range and the texts of the record are complete.
        AddParameter(record);
    }
}

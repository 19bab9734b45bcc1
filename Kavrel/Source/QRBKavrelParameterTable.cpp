// The product's 57 parameter records, in the order hosts see them.
#include "Kavrel/Source/QRBKavrelMetaClass.h"

namespace {

// Flag values the records carry; only kParamFollowsHostOnlyWithEditor has an effect.
constexpr std::uint32_t kMapFlag = 4;     // filter, gain, map and time values
constexpr std::uint32_t kEditorFlag = 8;  // editor state

struct Row {
    std::uint32_t id;
    std::uint32_t flags;
    std::int32_t kind;
    const char* unit;
    float minimum, maximum, defaultValue, step;
    bool automatable;
    const char* name;
};

// The key input's maximum is set from the side chain when the record is built.
const Row kRows[QRBKavrelMetaClass::kNumParameterRecords] = {
    {'kins', 0, kParamList, "", -1.0f, 1.0f, -1.0f, 1.0f, false, "prmKeyInputSelector"},
    {'krms', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, true, "prmKeyRMS"},
    {'look', 0, kParamLookAhead, "s", 0.0f, 0.01f, 0.0f, 0.0005f, false, "prmLookAhead"},
    {'kfT1', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType1"},
    {'kfE1', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable1"},
    {'kfF1', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq1"},
    {'kfg1', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain1"},
    {'kfS1', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape1"},
    {'kfT2', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType2"},
    {'kfE2', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable2"},
    {'kfF2', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq2"},
    {'kfg2', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain2"},
    {'kfS2', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape2"},
    {'kfT3', 0, kParamList, "", 0.0f, 6.0f, 0.0f, 1.0f, false, "prmKeyFilterType3"},
    {'kfE3', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmKeyFilterEnable3"},
    {'kfF3', kMapFlag, kParamFrequency, "Hz", 10.0f, 20000.0f, 1000.0f, 1.0f, true, "prmKeyFilterFreq3"},
    {'kfg3', kMapFlag, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyFilterGain3"},
    {'kfS3', kMapFlag, kParamShape, "", 0.0f, 1.0f, 0.5f, 0.001f, true, "prmKeyFilterShape3"},
    {'kgan', 0, kParamBoostCut, "dB", -20.0f, 20.0f, 0.0f, 0.5f, true, "prmKeyGain"},
    {'kAud', 0, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmKeyAudition"},
    {'inGn', 0, kParamBoostCut, "dB", -36.5f, 36.5f, 0.0f, 0.5f, true, "prmInputGain"},
    {'outG', kMapFlag, kParamBoostCut, "dB", -36.5f, 36.5f, 0.0f, 0.5f, true, "prmOutGain"},
    {'outA', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmAutoOutGain"},
    {'limT', 0, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmLimiter"},
    {'inz5', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, 0.0f, 0.5f, true, "prmMaxIn"},
    {'inz1', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -10.0f, 0.5f, true, "prmZone1In"},
    {'inz2', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -20.0f, 0.5f, true, "prmZone2In"},
    {'inz3', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -30.0f, 0.5f, true, "prmZone3In"},
    {'inz4', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, -40.0f, 0.5f, true, "prmZone4In"},
    {'rat1', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone1Ratio"},
    {'rat2', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone2Ratio"},
    {'rat3', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone3Ratio"},
    {'rat4', kMapFlag, kParamRatio, "", 0.2f, 40.0f, 1.0f, 0.1f, true, "prmZone4Ratio"},
    {'mxOu', kMapFlag, kParamLevel, "dB", -80.0f, 0.0f, 0.0f, 0.5f, true, "prmMaxOut"},
    {'atz1', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone1Attack"},
    {'atz2', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone2Attack"},
    {'atz3', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone3Attack"},
    {'atz4', kMapFlag, kParamTime, "s", 0.00002f, 0.5f, 0.01f, 0.000001f, true, "prmZone4Attack"},
    {'rez1', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone1Release"},
    {'rez2', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone2Release"},
    {'rez3', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone3Release"},
    {'rez4', kMapFlag, kParamTime, "s", 0.005f, 5.0f, 0.01f, 0.000001f, true, "prmZone4Release"},
    {'wksp', kParamFollowsHostOnlyWithEditor, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmWorkspace"},
    {'adva', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmAdvancedMode"},
    {'lnkU', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmLinkUp"},
    {'lnkD', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, false, "prmLinkDown"},
    {'1stZ', kEditorFlag, kParamList, "", 0.0f, 3.0f, 0.0f, 1.0f, false, "prmFirstActiveZone"},
    {'ioSc', kEditorFlag, kParamList, "", 0.0f, 3.0f, 1.0f, 1.0f, false, "prmIOMapScale"},
    {'aLk1', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone1LinkAttack"},
    {'aLk2', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone2LinkAttack"},
    {'aLk3', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone3LinkAttack"},
    {'aLk4', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone4LinkAttack"},
    {'rLk1', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone1LinkRelease"},
    {'rLk2', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone2LinkRelease"},
    {'rLk3', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone3LinkRelease"},
    {'rLk4', kEditorFlag, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmZone4LinkRelease"},
    {'seKf', kEditorFlag, kParamList, "", 0.0f, 2.0f, 0.0f, 1.0f, false, "prmSelectedKeyFilter"},
};

const char* const kFilterTypeTexts[] = {
    "Parametric;Paramtrc;Parmtrc;Parmtc;Parm;Par",
    "Low Shelf;LowShelf;LoShelf;LoShlf;Lo Sh;LoSh;LoS",
    "High Shelf;Hi Shelf;HiShelf;HiShlf;Hi Sh;HiSh;HiS",
    "Low Pass;LowPass;LoPass;LoPss;LoPa;LoP",
    "High Pass;HighPass;HiPass;HiPss;HiPa;HiP",
    "Band Pass;BandPass;BandPss;BndPss;BndPa;BdPa;BdP",
    "Notch;Ntch;Nch",
};

template <std::size_t N>
void AddTexts(ParameterRecord& record, const char* const (&texts)[N]) {
    for (const char* text : texts)
        record.AddValueText(text);
}

} // namespace

void QRBKavrelMetaClass::AddParameterTable() {
    // Key input texts are those of a two-input instance.
    const ChannelConfiguration stereo{2, 2};
    for (const Row& row : kRows) {
        ParameterRecord record(row.id, row.flags, row.kind, row.unit, row.minimum, row.maximum, row.defaultValue,
                               row.step, row.automatable, row.name);
        switch (row.id) {
        case 'kins':
            record.mMaximum = 1.0f + (QRBKavrelMetaClass::HasSideChainInput() ? 1.0f : 0.0f);
            for (int value = -1; value <= int(record.mMaximum); ++value)
                record.AddValueText(QRBKavrelMetaClass::GetKeyInputValueName(stereo, value).c_str());
            break;
        case 'krms': {
            static const char* const kTexts[] = {"peak;pk", "rms"};
            AddTexts(record, kTexts);
            break;
        }
        case 'kfT1':
        case 'kfT2':
        case 'kfT3':
            AddTexts(record, kFilterTypeTexts);
            break;
        case 'kAud': {
            static const char* const kTexts[] = {"Off", "In", "Out", "Processed Key;ProcKey;Proc;Prc"};
            AddTexts(record, kTexts);
            break;
        }
        case 'outA': {
            static const char* const kTexts[] = {"Off", "On"};
            AddTexts(record, kTexts);
            break;
        }
        case 'limT': {
            static const char* const kTexts[] = {"Off", "Fast;Fst", "Med", "Slow;Slo"};
            AddTexts(record, kTexts);
            break;
        }
        case 'wksp': {
            static const char* const kTexts[] = {"A", "B"};
            AddTexts(record, kTexts);
            break;
        }
        default:
            break;
        }
        AddParameter(record);
    }
}

/*
 * Turns a parameter record into the library control whose scale suits the record's kind, and makes
 * the bypass switch that stands before those controls. The control id is derived from the record's
 * index, while range, step and automation flag come from the record itself. The logarithmic
 * controls are given the number of steps that fill the range instead of a step size. Both makers
 * allocate with new and return the raw pointer, so the caller takes the control over.
 */
#include "RtasTdmSupport/Win/PTHostControls.h"

#include "Platform/PlugInLibrary/CPluginControl_Linear.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearBoostCut.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearLevel.h"
#include "Platform/PlugInLibrary/CPluginControl_LinearTime.h"
#include "Platform/PlugInLibrary/CPluginControl_LogFrequency.h"
#include "Platform/PlugInLibrary/CPluginControl_LogRatio.h"
#include "Platform/PlugInLibrary/CPluginControl_LogTimeS.h"
#include "Platform/PlugInLibrary/CPluginControl_OnOff.h"
#include "RtasTdmSupport/Win/PTControlIds.h"
#include "RtasTdmSupport/Win/QRBPluginControl_Discrete.h"
#include "VSTFramework/Source/ParameterRecord.h"

namespace {

// The table has static storage, so the pointers given to the controls stay valid as long as the
// module is loaded.
constexpr PrefixTableEntry kPrefixes[] = {
    {"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"m", 1e-3}, {"", 1.0},
    {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}, {"P", 1e15},
};
constexpr const PrefixTableEntry* kPrefixesEnd = kPrefixes + sizeof kPrefixes / sizeof kPrefixes[0];

constexpr std::int32_t kDecimals = 1;
// Shapes and other plain values move in 512 steps over their range.
constexpr double kPlainStepFraction = 0.001953125;

} // namespace

CPluginControl* PTHostControls::NewMasterBypassControl() {
    // This id begins with 'b' and the parameter ids with 'ct', so the two cannot clash.
    return new CPluginControl_OnOff(PTControlIds::kMasterBypassId, "Master Bypass\nMstr Byp\nMByp\nByp", false, true);
}

CPluginControl* PTHostControls::NewParameterControl(const ParameterRecord& record, std::int32_t index,
                                                    const std::string& names, double initial) {
    const OSType id = PTControlIds::IndexToControlId(index);
    // Borrowed from names, which outlives the constructor calls below.
    const char* n = names.c_str();
    const double minimum = record.mMinimum;
    const double maximum = record.mMaximum;
    const double step = record.mStep;
    // The cast drops any fraction: a range of 20 to 100 with step 16 gives 5, with step 30 it
    // gives 2. A step of zero yields 0 instead of a division by zero.
    const std::int32_t steps = step != 0.0 ? std::int32_t((maximum - minimum) / step) : 0;
    const bool automatable = record.mAutomatable;
    switch (record.mKind) {
    case kParamSwitch:
    case kParamChoice:
    case kParamList:
        return new QRBPluginControl_Discrete(id, n, minimum, maximum, initial, automatable);
    case kParamLevel:
        return new CPluginControl_LinearLevel(id, n, minimum, maximum, step, initial, automatable, kDecimals);
    case kParamBoostCut:
        return new CPluginControl_LinearBoostCut(id, n, minimum, maximum, step, initial, automatable, kDecimals);
    case kParamFrequency:
        return new CPluginControl_LogFrequency(id, n, minimum, maximum, steps, initial, automatable, kDecimals);
    case kParamFactor:
        return new CPluginControl_Linear(id, n, minimum, maximum, step != 0.0 ? (maximum - minimum) / step : 0.0,
                                         initial, automatable, kDecimals);
    case kParamOctaves:
        return new CPluginControl_Linear(id, n, minimum, maximum, step, initial, automatable, kDecimals);
    case kParamLookAhead:
        return new CPluginControl_LinearTime(id, n, minimum, maximum, step, initial, automatable, kPrefixes,
                                             kPrefixesEnd, kDecimals);
    case kParamTime:
        return new CPluginControl_LogTimeS(id, n, minimum, maximum, steps, initial, automatable, kPrefixes,
                                           kPrefixesEnd, kDecimals);
    case kParamRatio:
        return new CPluginControl_LogRatio(id, n, minimum, maximum, steps, initial, automatable, kPrefixes,
                                           kPrefixesEnd, kDecimals);
    case kParamShape:
    default:
        // A kind without a case of its own lands here too. The record's step is ignored: a range
        // 1024 wide moves by 2.
        return new CPluginControl_Linear(id, n, minimum, maximum, (maximum - minimum) * kPlainStepFraction, initial,
                                         automatable, kDecimals);
    }
}

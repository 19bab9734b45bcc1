/*
 * Answers a host's questions about the product from constants and from the parameter table that
 * the constructor fills. Names, channel layouts and programs are fixed, while the meters and the
 * key input's range and texts depend on the number of inputs. The key input counts the inputs from
 * 0 and puts the side chain right after the last one.
 */
#include "Kavrel/Source/QRBKavrelMetaClass.h"

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelFactoryPrograms.h"
#include "VSTFramework/Source/SettingsTextFormat.h"

namespace {

// Not derived from the bank text, so the two have to change together.
constexpr int kNumFactoryPrograms = 21;

} // namespace

QRBKavrelMetaClass::QRBKavrelMetaClass(ParameterFilter filter) : QRBPluginMetaClass(filter) { AddParameterTable(); }

QRBKavrelMetaClass::~QRBKavrelMetaClass() = default;

PluginCore* QRBKavrelMetaClass::CreatePluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration) {
    return new Kavrel(platform, configuration);
}

const char* QRBKavrelMetaClass::GetSignature() {
    // Static, so that the returned pointer stays valid after the call.
    static const std::string signature = "Thrumvane";
    return signature.c_str();
}

const char* QRBKavrelMetaClass::GetName() {
    static const std::string name = "Thrumvane";
    return name.c_str();
}

const char* QRBKavrelMetaClass::GetVersion() { return "1.0.2"; }

const char* QRBKavrelMetaClass::GetCopyright() { return SettingsTextFormat::kMakerNotice; }

const char* QRBKavrelMetaClass::GetManufacturer() { return SettingsTextFormat::kMakerName; }

void QRBKavrelMetaClass::GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) {
    // Replaces whatever the caller's vector held.
    configurations = {{2, 2}, {1, 1}};
}

bool QRBKavrelMetaClass::HasSideChainInput() { return true; }

const char* QRBKavrelMetaClass::GetFactoryProgramsText() { return KavrelFactoryPrograms::GetBankText(); }

int QRBKavrelMetaClass::GetNumPrograms() { return kNumFactoryPrograms; }

std::string QRBKavrelMetaClass::GetParameterName(const ChannelConfiguration&, int index) {
    const ParameterRecord* record = GetParameterByIndex(index);
    // An index without a record gives null here.
    return record ? GetDisplayName(record->mId) : "N/A";
}

bool QRBKavrelMetaClass::SuppressesSettingsChunk() { return true; }

bool QRBKavrelMetaClass::GetMeterDescriptions(const ChannelConfiguration* configuration,
                                              std::vector<MeterDescription>* out) {
    // Without a list to fill, the answer says only that there are meters.
    if (!out)
        return true;
    // Cleared first: a null configuration, or one with neither one nor two inputs, leaves the list
    // empty.
    out->clear();
    if (!configuration)
        return true;
    using Role = MeterDescription::Role;
    if (configuration->inputs == 1)
        *out = {{'mInm', Role::kInputLevel, 0, "Input"},
                {'attm', Role::kGainReduction, 1, "Comp Reduction"},
                {'mOtm', Role::kOutputLevel, 0, "Output"}};
    else if (configuration->inputs == 2)
        *out = {{'siLm', Role::kInputLevel, 0, "Left In"},
                {'siRm', Role::kInputLevel, 0, "Right In"},
                {'attm', Role::kGainReduction, 1, "Comp Reduction"},
                {'soLm', Role::kOutputLevel, 0, "Left Out"},
                {'soRm', Role::kOutputLevel, 0, "Right Out"}};
    return true;
}

std::string QRBKavrelMetaClass::GetKeyInputValueName(const ChannelConfiguration& configuration, int value) {
    const int inputs = configuration.inputs;
    // Tested before the channel names: with one input, value 1 is the side chain and not the right
    // channel.
    if (value >= inputs)
        return "Side Chain Input;Side Chain;SideChain;SideCh;Side;Sde";
    if (value < 0)
        return "Left & Right;Left&Right;Lft&Rght;Lt&Rt;L&R";
    if (value == 0)
        return inputs < 2 ? "Input;Inpt;In" : "Left Channel;Left;Lft";
    if (value == 1)
        return "Right Channel;Right;Rght;Rt";
    // Reached only with more than two inputs; value 2 of 4 inputs gives "Channel 3".
    const std::string n = std::to_string(value + 1);
    return "Channel " + n + ";Chan " + n + ";Ch " + n + ";Ch" + n;
}

std::pair<int, int> QRBKavrelMetaClass::GetKeyInputRange(const ChannelConfiguration& configuration) {
    const int minimum = configuration.inputs >= 2 ? -1 : 0;
    // One input gives 0 to 1, two give -1 to 2.
    const int maximum = configuration.inputs - 1 + (HasSideChainInput() ? 1 : 0);
    return {minimum, maximum};
}

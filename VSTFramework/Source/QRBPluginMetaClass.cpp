#include "VSTFramework/Source/QRBPluginMetaClass.h"

#include <cstdio>

namespace {

// Indexed by parameter kind, so the entries must stay in the order of the kind constants.
const char* const kKindUnitLabels[kParamKindCount] = {"", "", "", "", "dB", "dB", "Hz", "", "oct", "", "", "", ""};

bool IsListKind(std::int32_t kind) { return kind == kParamSwitch || kind == kParamChoice || kind == kParamList; }

int KindDecimals(std::int32_t kind) {
    switch (kind) {
    case kParamFrequency:
        return 0;
    case kParamFactor:
    case kParamOctaves:
        return 2;
    default:
        return 1;
    }
}

// Times in seconds: as many decimals as the shortest steps a user can set need (20 us, 125 us),
// without the zeros after the last digit that counts.
constexpr int kTimeDecimals = 6;

bool IsTimeKind(std::int32_t kind) { return kind == kParamLookAhead || kind == kParamTime; }

std::string FormatNumber(std::int32_t kind, float value, int decimals) {
    char text[64];
    // 0.001 as a float is a little above 0.001, so 1000 Hz already takes the kilo form.
    const double kilo = static_cast<double>(value) * static_cast<double>(0.001f);
    if (kind == kParamFrequency && kilo > 1.0) {
        const float rounded = static_cast<float>(kilo + 0.5);
        std::snprintf(text, sizeof text, "%lldk", static_cast<long long>(rounded));
        return text;
    }
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    std::string result = text;
    if (IsTimeKind(kind)) {
        const std::size_t point = result.find('.');
        if (point != std::string::npos)
            while (result.size() > point + 2 && result.back() == '0')
                result.pop_back();
    }
    // A value that rounds to zero reads as zero, whatever its sign.
    if (!result.empty() && result[0] == '-' && result.find_first_of("123456789") == std::string::npos)
        result.erase(0, 1);
    return result;
}

} // namespace

QRBPluginMetaClass::QRBPluginMetaClass(ParameterFilter filter) : mFilter(filter) {}

QRBPluginMetaClass::~QRBPluginMetaClass() = default;

const char* QRBPluginMetaClass::GetManufacturer() { return "Quorbalix Audio Systems"; }

bool QRBPluginMetaClass::HasSideChainInput() { return false; }

int QRBPluginMetaClass::GetNumParameters() { return static_cast<int>(mRecords.size()); }

const char* QRBPluginMetaClass::KindUnitLabel(std::int32_t kind) {
    return kind >= 0 && kind < kParamKindCount ? kKindUnitLabels[kind] : "";
}

std::string QRBPluginMetaClass::GetParameterUnitLabel(int index) {
    const ParameterRecord* record = GetParameterByIndex(index);
    if (!record)
        return std::string();
    // A record's own unit text wins over the label of its kind.
    return record->mUnitText.empty() ? std::string(KindUnitLabel(record->mKind)) : record->mUnitText;
}

std::string QRBPluginMetaClass::FormatParameterValue(int index, float value, int maxLength) {
    const ParameterRecord* record = GetParameterByIndex(index);
    if (!record)
        return std::string();
    if (IsListKind(record->mKind) && !record->mNameVariants.empty()) {
        const float offset = value - record->mMinimum;
        // Values outside the list show its nearest end.
        long long i = offset > 0.0f ? static_cast<long long>(offset) : 0;
        const long long last = static_cast<long long>(record->mNameVariants.size()) - 1;
        if (i > last)
            i = last;
        const std::vector<std::string>& variants = record->mNameVariants[static_cast<std::size_t>(i)];
        if (variants.empty())
            return std::string();
        const int top = static_cast<int>(variants.size()) - 1;
        for (int k = maxLength < top ? maxLength : top; k >= 1; --k)
            if (!variants[static_cast<std::size_t>(k)].empty())
                return variants[static_cast<std::size_t>(k)];
        const std::string& longest = variants[static_cast<std::size_t>(top)];
        return maxLength < 0 ? longest : longest.substr(0, static_cast<std::size_t>(maxLength));
    }
    int decimals = IsTimeKind(record->mKind) ? kTimeDecimals : KindDecimals(record->mKind);
    std::string text = FormatNumber(record->mKind, value, decimals);
    // A time gives up digits to fit the host's room, down to one decimal.
    while (IsTimeKind(record->mKind) && maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength) &&
           decimals > 1)
        text = FormatNumber(record->mKind, value, --decimals);
    if (maxLength >= 0 && text.size() > static_cast<std::size_t>(maxLength))
        text = maxLength >= 1 ? "*" : "";
    return text;
}

const ParameterRecord* QRBPluginMetaClass::GetParameterByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(mRecords.size()))
        return nullptr;
    // Points into mRecords, so it holds only until the next AddParameter, which may move the
    // records.
    return &mRecords[static_cast<std::size_t>(index)];
}

const ParameterRecord* QRBPluginMetaClass::GetParameterById(std::uint32_t id) {
    for (const ParameterRecord& record : mRecords)
        if (record.mId == id)
            return &record;
    return nullptr;
}

bool QRBPluginMetaClass::SuppressesSettingsChunk() { return false; }

bool QRBPluginMetaClass::GetMeterDescriptions(const ChannelConfiguration*, std::vector<MeterDescription>* out) {
    if (out)
        out->clear();
    return false;
}

void QRBPluginMetaClass::AddParameter(const ParameterRecord& record) {
    if (mFilter && !mFilter(record))
        return;
    if (GetParameterById(record.mId))
        return;
    mRecords.push_back(record);
    ParameterRecord& added = mRecords.back();
    // Replaces any index the caller's record carried. Rejected records take no number, so indices
    // have no gaps.
    added.mIndex = static_cast<std::int32_t>(mRecords.size()) - 1;
    // Must come before BuildNameVariants, which would otherwise see a switch without texts.
    if (added.mKind == kParamSwitch && added.mValueTexts.empty()) {
        added.AddValueText("Off;0");
        added.AddValueText("On;1");
    }
    added.BuildNameVariants();
}

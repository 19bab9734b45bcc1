#pragma once
// The description of one parameter of the product.
#include <cstdint>
#include <string>
#include <vector>

enum ParameterKind : std::int32_t {
    kParamSwitch = 0,
    kParamChoice = 1,
    kParamShape = 2,
    kParamList = 3,
    kParamLevel = 4,
    kParamBoostCut = 5,
    kParamFrequency = 6,
    kParamFactor = 7,
    kParamOctaves = 8,
    kParamLookAhead = 9,
    kParamTime = 10,
    kParamRatio = 11,
    kParamOther = 12,
    kParamKindCount = 13
};

enum ParameterFlags : std::uint32_t {
    // A host value is applied only while the editor is open.
    kParamFollowsHostOnlyWithEditor = 2u
};

class ParameterRecord {
public:
    ParameterRecord(std::uint32_t id, std::uint32_t flags, std::int32_t kind, const char* unitText, float minimum,
                    float maximum, float defaultValue, float step, bool automatable, const char* internalName);

    // One text per value (value minimum + i for text i), name variants separated by ';'
    // ("Left Channel;Left;Lft").
    void AddValueText(const char* text) { mValueTexts.emplace_back(text ? text : ""); }

    // Rebuilds mNameVariants from the value texts: the variant of length L at position L.
    void BuildNameVariants();

    std::int32_t mIndex = -1;
    std::int32_t mKind;
    float mMinimum;
    float mMaximum;
    float mDefault;
    float mStep;
    std::string mUnitText;
    std::vector<std::string> mValueTexts;
    std::vector<std::vector<std::string>> mNameVariants;
    bool mAutomatable;
    std::uint32_t mId;
    std::uint32_t mFlags;
    const char* mInternalName;
};

/*
 * Stores a parameter's description and files the alternative names of each value by length, so
 * that a name is found by index.
 */
#include "VSTFramework/Source/ParameterRecord.h"

#include "VSTFramework/Source/SplitString.h"

// internalName is kept as a bare pointer, so its text must outlive the record.
ParameterRecord::ParameterRecord(std::uint32_t id, std::uint32_t flags, std::int32_t kind, const char* unitText,
                                 float minimum, float maximum, float defaultValue, float step, bool automatable,
                                 const char* internalName)
    : mKind(kind), mMinimum(minimum), mMaximum(maximum), mDefault(defaultValue), mStep(step),
      mUnitText(unitText ? unitText : ""), mAutomatable(automatable), mId(id), mFlags(flags),
      mInternalName(internalName) {}

void ParameterRecord::BuildNameVariants() {
    mNameVariants.assign(mValueTexts.size(), {});
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < mValueTexts.size(); ++i) {
        SplitString(mValueTexts[i].c_str(), ";", pieces, false);
        std::vector<std::string>& variants = mNameVariants[i];
        for (std::string& piece : pieces) {
            const std::size_t length = piece.size();
            // "Left;Lft" gives five slots, Lft at 3, Left at 4, the rest empty; of two equally
            // long names the later one stays.
            if (variants.size() < length + 1)
                variants.resize(length + 1);
            variants[length] = std::move(piece);
        }
    }
}

/*
 * Converts between a record's range and 0..1 linearly, with frequencies passing through a
 * logarithmic taper on the 0..1 side, so each function applies the other's steps in reverse order.
 */
#include "VstSupport/Source/Win/VstNormalizedValue.h"

#include "VSTFramework/Source/ParameterRecord.h"
#include "VSTOrvak/Source/Decibels.h"

namespace VstNormalizedValue {

float NormalizedToValue(const ParameterRecord& record, float x) {
    if (record.mKind == kParamFrequency)
        x = LogTaperToValue(x, kFrequencyTaper);
    // From -20 to 20, x = 0.75 gives 10.
    float value = record.mMinimum + x * (record.mMaximum - record.mMinimum);
    // A NaN ends at the minimum, as any value below it.
    if (!(value >= record.mMinimum))
        value = record.mMinimum;
    if (value > record.mMaximum)
        value = record.mMaximum;
    return value;
}

float ValueToNormalized(const ParameterRecord& record, float value) {
    const float range = record.mMaximum - record.mMinimum;
    // An empty range would divide by zero.
    float x = range != 0.0f ? (value - record.mMinimum) / range : 0.0f;
    // Negated so that NaN also becomes 0.
    if (!(x >= 0.0f))
        x = 0.0f;
    if (x > 1.0f)
        x = 1.0f;
    if (record.mKind == kParamFrequency)
        x = ValueToLogTaper(x, kFrequencyTaper);
    return x;
}

} // namespace VstNormalizedValue

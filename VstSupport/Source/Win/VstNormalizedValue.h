#pragma once
// A parameter's value and the host's normalized 0..1 form of it; frequencies on a logarithmic
// taper. Both clamp: out-of-range input gives the nearest end.
class ParameterRecord;

namespace VstNormalizedValue {

constexpr float kFrequencyTaper = 0.0015f;

float NormalizedToValue(const ParameterRecord& record, float x);
float ValueToNormalized(const ParameterRecord& record, float value);

} // namespace VstNormalizedValue

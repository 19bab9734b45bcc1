#pragma once
// Gain reduction in dB (0 and below) as a bar growing down from the top: a new reduction shows
// at once and recovers towards 0 at the fall rate. No peak.
#include "VSTFramework/Source/CoreFramework/Controls/AudioMeter.h"

class GainReductionMeter : public AudioMeter {
public:
    GainReductionMeter(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::uint32_t flags, std::uint32_t tag);
    ~GainReductionMeter() override = default;

    void SetLevel(float dB) override;
    float DecayLevel(float target, std::int32_t now) override;
    void DrawBar(DrawContext& context, const Rect& area, float shownLevel, std::int16_t levelPixels,
                 std::int16_t peakPixels) override;
};

#pragma once
// A clip lamp: Trigger lights it at full strength (100), it fades one step per 15 ticks down to
// its dimmest lit level (1) and stays there until Clear or a press. Its colours are a column of
// the picture from sourceY (unlit) to sourceY + 100 (full strength).
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"

class AudioOverloadIndicator : public Frame, public TimerClient<AudioOverloadIndicator> {
public:
    static constexpr std::int32_t kFullStrength = 100;
    static constexpr std::uint32_t kFadeTicks = 15;

    AudioOverloadIndicator(PluginServices* services, Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, DrawContext* picture, std::int32_t sourceX, std::int32_t sourceY,
                           std::uint32_t flags, std::uint32_t tag);
    ~AudioOverloadIndicator() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    void Trigger();
    void Clear();
    std::int32_t GetLitCount() const { return mLitCount; }

private:
    static constexpr std::int32_t kFadeTimer = 0;
    void OnFade();

    DrawContext* mPicture;
    std::int32_t mSourceX;
    std::int32_t mSourceY;
    std::int32_t mLitCount = 0;
};

#pragma once
// The host highlight of an ordinary frame: corner marks of two 3-pixel strokes in the colour of
// the host's colour index, on the corners the style selects (0 all, 1 none, 2 top-left,
// 3 top-right, 4 bottom-left, 5 bottom-right, 6 left side, 7 right side, 8 top, 9 bottom).
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Drawing/FrameOverlay.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

class DefaultParameterHighlighter : public FrameOverlay {
public:
    DefaultParameterHighlighter(std::int32_t colourIndex, std::int32_t style)
        : mColourIndex(colourIndex), mStyle(style) {}

    void Draw(Frame& frame, DrawContext& context, const Rect& area) override;
    virtual void GetColour(RGBColor& colour);

    std::int32_t GetColourIndex() const { return mColourIndex; }
    std::int32_t GetStyle() const { return mStyle; }

private:
    std::int32_t mColourIndex;
    std::int32_t mStyle;
};

#pragma once
// A slider whose track is filled from its minimum end up to the thumb with a fill image of the
// control's size.
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"

class FilledPixMapSlider : public PixMapSlider {
public:
    FilledPixMapSlider(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const Point& backgroundOrigin, const Point& thumbOrigin, const Point& thumbSize,
                       const Point& fillOrigin, OGWorld* picture, std::uint32_t flags, std::int32_t minimum,
                       std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                       CentralController* controller = nullptr, const Rect* track = nullptr);
    ~FilledPixMapSlider() override = default;

    void DrawBackground(DrawContext& context) override;

    void SetFillVisible(bool visible);
    void SetFillOrigin(const Point& origin) { mFillOrigin = origin; }

private:
    Point mFillOrigin;
    bool mFillVisible = true;
};

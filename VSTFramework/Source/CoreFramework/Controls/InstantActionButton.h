#pragma once
// A momentary button that acts at the press (auto-repeat arrows) and keeps its pressed look
// while the pointer is dragged off it.
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"

class InstantActionButton : public PixMapButton {
public:
    // The range arguments are replaced by 0..1.
    InstantActionButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags,
                        std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                        CentralController* controller = nullptr);
    ~InstantActionButton() override = default;

    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;
    void SetPressed(bool pressed, bool redraw) override;

private:
    bool mDragging = false;
};

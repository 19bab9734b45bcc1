/*
 * Keeps the pressed look during a drag by noting in MouseEvent that a move is being handled, which
 * SetPressed then checks.
 */
#include "VSTFramework/Source/CoreFramework/Controls/InstantActionButton.h"

InstantActionButton::InstantActionButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height, const Point& step, const Point& origin, OGWorld* picture,
                                         std::uint32_t flags, std::int32_t minimum, std::int32_t maximum,
                                         std::int32_t defaultValue, std::int32_t tag, CentralController* controller)
    : PixMapButton(parent, x, y, width, height, step, origin, picture, flags, minimum, maximum, defaultValue, tag,
                   controller) {
    SetMode(kMomentary);
    mActOnPress = true;
}

void InstantActionButton::MouseEvent(int kind, std::int32_t x, std::int32_t y) {
    // True just while a move is passed down. Release also calls SetPressed(false) with mTracking
    // still set, and this flag is what lets that call through.
    mDragging = kind == kMouseMove;
    PixMapButton::MouseEvent(kind, x, y);
    mDragging = false;
}

void InstantActionButton::SetPressed(bool pressed, bool redraw) {
    // It already acted at the press: leaving it while held changes nothing.
    if (!pressed && mDragging && mTracking && mActOnPress)
        return;
    // Pressing again on re-entry and the final unpress both arrive here.
    PixMapButton::SetPressed(pressed, redraw);
}

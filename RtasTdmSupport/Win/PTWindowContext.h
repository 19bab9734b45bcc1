#pragma once
// What the Pro Tools view asks of its window context.
#include <cstdint>

class PTWindowContext {
public:
    virtual ~PTWindowContext() = default;
    // The view's idle while a control holds the mouse capture.
    virtual void IdleHook() = 0;
    // The port's offset in the host window becomes the drawing origin.
    virtual void WindowOffsetHook(std::int16_t x, std::int16_t y) = 0;
};

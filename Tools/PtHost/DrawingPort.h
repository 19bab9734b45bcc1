#pragma once
// The host's drawing port: the window a plug-in view opens in and the view's offset in it.
#include <cstdint>

struct DrawingPort {
    void* nativeWindow = nullptr; // handed to the module as its parent window
    std::int32_t x = 0;
    std::int32_t y = 0;
};

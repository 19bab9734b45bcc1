#pragma once
// The editor root as the Pro Tools view bridge sees it. Its operations carry their own names
// so that they never hide the root's operations of the same purpose (the root's Idle runs only
// timers and messages; the view's idle is the host's).
#include <cstdint>

#include "Platform/Win32/Win32.h"

class QRBPTPluginViewInterface {
public:
    // Who hears that the user grabbed or let go of a parameter's control in the editor.
    class Client {
    public:
        virtual ~Client() = default;
        virtual void TouchParameter(std::int32_t index, bool touched) = 0;
    };

    virtual ~QRBPTPluginViewInterface() = default;
    virtual bool OpenView(HWND window, std::int16_t x, std::int16_t y) = 0;
    virtual bool IsViewOpen() = 0;
    virtual void DrawView(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) = 0;
    virtual void ViewMouseDown(std::int16_t x, std::int16_t y) = 0;
    virtual void IdleView() = 0;
    virtual void CloseView() = 0;
    virtual void SetControlHighlight(std::int32_t index, bool highlighted, std::int16_t colour) = 0;
    virtual void GetViewSize(std::int16_t* width, std::int16_t* height) = 0;
    virtual void SetWindowOffset(std::int16_t x, std::int16_t y) = 0;
};

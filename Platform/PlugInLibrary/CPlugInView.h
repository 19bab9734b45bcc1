#pragma once
// The plug-in's own view inside a host window. The host gives it a drawing port, asks it to
// draw areas of itself and idles it; the view asks the host to redraw it.
#include <cstdint>

#include "Platform/PlugInLibrary/PlugInHostInterface.h"
// The Windows headers come first, so their SetPort (a macro for SetPortA) cannot rename the
// view's SetPort in any file that includes both.
#include "Platform/Win32/Win32.h"
#undef SetPort

typedef PlugInHostAbi::ViewRect PlugInViewRect;

class EffectInstanceLink;

class CPlugInView {
public:
    CPlugInView();
    virtual ~CPlugInView();

    void SetSize(const PlugInViewRect& size) { mSize = size; }
    const PlugInViewRect& GetSize() const { return mSize; }

    // The view's port becomes the current drawing port until RestorePort; pairs nest.
    void SavePort();
    void RestorePort();
    static DrawingPort* GetCurrentPort();

    DrawingPort* GetPort() const { return mPort; }
    // Asks the host to redraw the view; area 0 is the whole view, when 0 is "soon".
    void RequestRedraw(std::int32_t area, std::int32_t when);

    // Hooks.
    virtual void Idle();
    virtual void Draw(const PlugInViewRect& area);
    // The host gives the view a port, or takes it back (null).
    virtual void SetPort(DrawingPort* port);

    CPlugInView(const CPlugInView&) = delete;
    CPlugInView& operator=(const CPlugInView&) = delete;

private:
    friend class EffectInstanceLink;

    PlugInViewRect mSize{0, 0, 0, 0};
    DrawingPort* mPort = nullptr;
    EffectInstanceLink* mLink = nullptr;
    static constexpr int kMaxSavedPorts = 8;
    DrawingPort* mSavedPorts[kMaxSavedPorts] = {};
    int mSavedCount = 0;
};

#include "VSTFramework/Source/Win/OGWorld.h"

#include "VSTFramework/Source/AppFrameExceptions.h"

OGWorld::OGWorld(const Rect& rect, HWND window) : mWindow(window), mRect(rect) {
    HDC windowDC = ::GetDC(window);
    if (!windowDC)
        throw AppFrame::ResAlloc();
    mDC = CreateCompatibleDC(windowDC);
    if (!mDC) {
        ReleaseDC(window, windowDC);
        throw AppFrame::ResAlloc();
    }
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would yield
    // another monochrome one.
    mBitmap = CreateCompatibleBitmap(windowDC, ToInt16(rect.Width()), ToInt16(rect.Height()));
    if (!mBitmap) {
        // This class's destructor does not run when its constructor throws, so each failure path
        // frees its handles itself.
        DeleteDC(mDC);
        mDC = nullptr;
        ReleaseDC(window, windowDC);
        throw AppFrame::ResAlloc();
    }
    SelectObject(mDC, mBitmap);
    ReleaseDC(window, windowDC);
}

OGWorld::OGWorld(std::uint16_t bitmapId, HWND window) : mWindow(window), mRect(Rect::Zero()) {
    HDC windowDC = ::GetDC(window);
    if (!windowDC)
        throw AppFrame::ResAlloc();
    mDC = CreateCompatibleDC(windowDC);
    mBitmap = LoadBitmap(GetModuleInstance(), MAKEINTRESOURCE(bitmapId));
    if (!mDC || !mBitmap) {
        if (mDC)
            DeleteDC(mDC);
        if (mBitmap)
            DeleteObject(mBitmap);
        mDC = nullptr;
        mBitmap = nullptr;
        ReleaseDC(window, windowDC);
        throw AppFrame::ResAlloc();
    }
    SelectObject(mDC, mBitmap);
    BITMAP info{};
    GetObject(mBitmap, sizeof info, &info);
    // The size comes from the loaded resource, not from the caller.
    mRect = Rect{0, 0, info.bmWidth, info.bmHeight};
    ReleaseDC(window, windowDC);
}

OGWorld::~OGWorld() {
    // The DC goes first, since a bitmap cannot be deleted while it is selected into a DC.
    DeleteDC(mDC);
    DeleteObject(mBitmap);
    mDC = nullptr;
}

void OGWorld::Resize(const Rect& rect) {
    if (ToInt16(rect.Width()) == ToInt16(mRect.Width()) && ToInt16(rect.Height()) == ToInt16(mRect.Height()))
        return;
    HDC windowDC = ::GetDC(mWindow);
    HBITMAP bitmap =
        windowDC ? CreateCompatibleBitmap(windowDC, ToInt16(rect.Width()), ToInt16(rect.Height())) : nullptr;
    if (windowDC)
        ReleaseDC(mWindow, windowDC);
    // The old surface stays whole when the new one cannot be made.
    if (!bitmap)
        throw AppFrame::ResAlloc();
    mRect = rect;
    SelectObject(mDC, bitmap);
    DeleteObject(mBitmap);
    mBitmap = bitmap;
}

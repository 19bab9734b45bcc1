/*
 * Draws the test plug-in's gain as a colour in an X11 child window and keeps asking the host for
 * idle time. open builds the window over its own display connection, idle repaints it, and close
 * takes it down. The editor also counts as open without a window.
 */
#include "Tests/Platform/VstSdk/TestPlugin/TestGainEditor.h"

#include "Platform/VstSdk/AudioEffect.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>

struct TestGainEditor::X11 {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
};

TestGainEditor::TestGainEditor(AudioEffect* effect) : AEffEditor(effect), mRect{0, 0, 120, 240} {}

TestGainEditor::~TestGainEditor() { close(); }

bool TestGainEditor::getRect(ERect** rect) {
    *rect = &mRect;
    return true;
}

bool TestGainEditor::open(void* ptr) {
    AEffEditor::open(ptr);
    mOpen = true;
    if (!ptr)
        return true; // no window: open without one
    auto x = std::make_unique<X11>();
    x->display = XOpenDisplay(nullptr);
    // Without a display the editor stays open but draws nothing.
    if (!x->display)
        return true;
    const Window parent = static_cast<Window>(reinterpret_cast<std::uintptr_t>(ptr));
    x->window = XCreateSimpleWindow(x->display, parent, 0, 0, mRect.right, mRect.bottom, 0, 0, 0);
    x->gc = XCreateGC(x->display, x->window, 0, nullptr);
    XMapWindow(x->display, x->window);
    XFlush(x->display);
    mX = std::move(x);
    return true;
}

void TestGainEditor::close() {
    // Window and context belong to the connection, so they go before it closes. Resetting mX lets
    // the destructor call close again.
    if (mX) {
        XFreeGC(mX->display, mX->gc);
        XDestroyWindow(mX->display, mX->window);
        XCloseDisplay(mX->display);
        mX.reset();
    }
    mOpen = false;
    AEffEditor::close();
}

void TestGainEditor::idle() {
    if (!mOpen)
        return;
    if (mX) {
        const float gain = effect->getParameter(0);
        // Blue is the lowest byte of the colour: a gain of 0.5 gives 127.5, rounded to 128.
        const unsigned long blue = static_cast<unsigned long>(std::lround(255.0f * gain));
        XSetForeground(mX->display, mX->gc, 0xC00000);
        XFillRectangle(mX->display, mX->window, mX->gc, 0, 0, mRect.right / 2, mRect.bottom);
        XSetForeground(mX->display, mX->gc, blue);
        XFillRectangle(mX->display, mX->window, mX->gc, mRect.right / 2, 0, mRect.right / 2, mRect.bottom);
        XFlush(mX->display);
    }
    effect->masterIdle();
}

/*
 * Drives the window layer from tests by feeding input into the same delivery functions for either
 * backend and reading back composed window pixels. Input goes in through the UserDeliver
 * functions, and time moves through the kernel layer's tick counter.
 */
#include "Platform/Win32/Linux/TestingUser.h"

#include "Platform/Win32/Linux/TestingKernel.h"
#include "Platform/Win32/Linux/UserWindows.h"
#include "Platform/Win32/Linux/UserX11Keys.h"

std::unique_ptr<UserBackend> UserCreateX11Backend();

void TestingUserUseHeadless() { UserSetBackend(nullptr); }

bool TestingUserUseX11() {
    std::unique_ptr<UserBackend> backend = UserCreateX11Backend();
    // On failure the backend in use stays in place.
    if (!backend)
        return false;
    UserSetBackend(std::move(backend));
    return true;
}

unsigned long TestingUserNativeWindow(HWND window) {
    UserWindow* w = UserFind(window);
    return w ? w->native : 0;
}

void TestingUserMouse(HWND window, UINT message, int x, int y) { UserDeliverMouse(window, message, POINT{x, y}); }

void TestingUserKey(int key, char character) {
    UserDeliverKey(key, character, true);
    // The release carries no character, so the character goes with the press alone.
    UserDeliverKey(key, 0, false);
}

void TestingUserX11Key(unsigned long keysym, unsigned long base) {
    UserKeyStroke stroke = UserTranslateX11Key(keysym, base, 0);
    // A keysym that translates to no key is dropped without any message.
    if (!stroke.key)
        return;
    UserDeliverKey(stroke.key, stroke.character, true);
    UserDeliverKey(stroke.key, 0, false);
}

void TestingUserSetKeyState(int key, bool down) { UserSetKeyState(key, down); }

void TestingUserSetCursor(int screenX, int screenY) { TheUserState().cursor = POINT{screenX, screenY}; }

void TestingUserAdvanceTime(DWORD milliseconds) {
    // The counter has to move before the pump runs, or timers that fall due in this step would not
    // be seen yet.
    Win32TestAdvanceTickCount(milliseconds);
    Win32PumpWindowMessages();
}

namespace {

// dx and dy place the window's top left corner in out. Offsets add up on the way down: a child at
// (10,5) holding a child at (3,2) draws the latter at (13,7). Pixels outside out are cut off.
void Compose(TestingPixels& out, HWND window, int dx, int dy) {
    UserWindow* w = UserFind(window);
    if (!w || !w->surface)
        return;
    TestingPixels own = TestingReadPixels(w->dc);
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx >= 0 && ty >= 0 && tx < out.width && ty < out.height)
                out.colours[static_cast<std::size_t>(ty) * out.width + tx] = own.At(x, y);
        }
    // Children come after their parent's own pixels and overwrite them; a hidden child takes its
    // whole subtree with it.
    for (HWND child : w->children)
        if (UserWindow* c = UserFind(child); c && c->visible)
            Compose(out, child, dx + c->rect.left, dy + c->rect.top);
}

} // namespace

TestingPixels TestingUserReadWindow(HWND window) {
    TestingPixels out;
    UserWindow* w = UserFind(window);
    if (!w || !w->surface)
        return out;
    out.width = w->surface->width;
    out.height = w->surface->height;
    out.colours.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    Compose(out, window, 0, 0);
    return out;
}

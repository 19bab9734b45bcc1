#pragma once
// Test hooks of the window layer: choose the backend, inject mouse and key input, move time on,
// read back what windows show, answer the file dialogs and point the registry at a file.
#include <string>
#include <utility>
#include <vector>

#include "Platform/Win32/Linux/TestingGdi.h"
#include "Platform/Win32/Linux/Win32User.h"

// Windows made from now on live in memory only.
void TestingUserUseHeadless();
// Windows made from now on are X11 windows on the display named by DISPLAY; false without one.
bool TestingUserUseX11();
// The X11 window behind a window (0 when headless).
unsigned long TestingUserNativeWindow(HWND window);
// The pixels put to the X server so far, by every window.
unsigned long long TestingUserPresentedPixels();

// A mouse message at a point in the window's client coordinates, routed as the system routes it
// (to the capture window when there is one).
void TestingUserMouse(HWND window, UINT message, int x, int y);
// A key pressed (WM_KEYDOWN, then WM_CHAR when character is not 0) and released, at the focus.
void TestingUserKey(int key, char character = 0);
// An X11 key pressed and released at the focus, translated as the X11 backend translates it:
// keysym is what the key gives with the modifiers held, base what it gives without them.
void TestingUserX11Key(unsigned long keysym, unsigned long base);
// Holds a key down or lets it go, without a message (for GetAsyncKeyState).
void TestingUserSetKeyState(int key, bool down);
void TestingUserSetCursor(int screenX, int screenY);

// Moves the tick counter on and delivers what became due (posted messages, timers, paints).
void TestingUserAdvanceTime(DWORD milliseconds);

// A window's pixels with its visible children drawn over them.
TestingPixels TestingUserReadWindow(HWND window);

struct TestingFileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    std::vector<std::pair<std::string, std::string>> filters; // description, patterns
    DWORD filterIndex = 0;
    std::string initialDirectory;
    std::string initialFile;
    std::string defaultExtension;
    DWORD flags = 0;
};

// The next file dialog answers with this path (or, with an empty path, is cancelled); without
// queued answers a headless dialog is cancelled.
void TestingUserAnswerFileDialog(const std::string& path);
// The next file dialog fails as one with no dialog program to show it.
void TestingUserFileDialogUnavailable();
// What the last file dialog was asked (empty when none).
std::vector<TestingFileDialogRequest> TestingUserFileDialogs();
void TestingUserClearFileDialogs();

void TestingUserSetRegistryFile(const std::string& path);
std::string TestingUserRegistryFile();

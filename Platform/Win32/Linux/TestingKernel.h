#pragma once
// Test hooks of the kernel layer: the tick counter and the recorded message boxes.
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Types.h"

// Freezes GetTickCount at this value (until advanced or released).
void Win32TestSetTickCount(DWORD milliseconds);
// Moves a frozen counter on (freezing it at the real count first if it was running).
void Win32TestAdvanceTickCount(DWORD milliseconds);
// Lets GetTickCount follow the real clock again.
void Win32TestReleaseTickCount();

struct Win32RecordedMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Message boxes are kept for tests only once a test process asks for it (Tests/Process does
// at its start): a host's process keeps none of them.
void Win32TestRecordMessageBoxes(bool record);
// Every message box shown while recording, oldest first.
std::vector<Win32RecordedMessageBox> Win32TestMessageBoxes();
void Win32TestClearMessageBoxes();
// What the next message boxes answer (IDOK by default; 0 restores the default).
void Win32TestSetMessageBoxAnswer(int answer);
// Stops (or resumes) writing message boxes to stderr.
void Win32TestSetMessageBoxEcho(bool echo);

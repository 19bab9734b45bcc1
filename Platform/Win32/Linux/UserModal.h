#pragma once
// Modal helper programs (the file dialogs) that do not hold up the host. A pass of the message
// pump runs on a stack of its own; a dialog opened inside it leaves that stack waiting and hands
// control back to the host, whose next pumps resume it once the program has ended. Meanwhile the
// dialog's owner and its children take no input, but are painted and get their timers, as under
// a modal dialog's own message loop. Outside a pass the wait runs such a loop itself.
#include <string>
#include <vector>

#include "Platform/Win32/Linux/Win32Types.h"

struct UserModalResult {
    bool started = false;   // the program could be run
    bool succeeded = false; // it exited with status 0
    std::string firstLine;  // the first line it wrote to standard output
};

// One pass of the pump, on a pass stack when one can be had.
void UserRunPass(void (*pass)());
// Resumes the passes whose programs have ended (outside any pass; else nothing).
void UserResumeEndedPasses();
// True inside a pass that was resumed only to let it end (its owner is closing): the rest of
// the pass is left out.
bool UserPassCut();

// Runs the program to its end, owned by the window.
UserModalResult UserRunModalProgram(HWND owner, const std::string& program, const std::vector<std::string>& args);
// Ends the programs owned by the window or its children; their waits answer "failed" and their
// passes run to their end before this returns.
void UserEndModalPrograms(HWND window);
// Whether input to the window is held back by a program owned by it or by one of its parents.
bool UserIsInputDisabled(HWND window);

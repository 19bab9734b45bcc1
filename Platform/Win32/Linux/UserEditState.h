#pragma once
// The state of one "EDIT" control.
#include <string>

#include "Platform/Win32/Linux/Win32Gdi.h"

struct UserEditState {
    std::string text;
    int selectionStart = 0; // the anchor
    int selectionEnd = 0;   // the caret
    int limit = 30000;
    int leftMargin = 1;
    int rightMargin = 1;
    HFONT font = nullptr;
    bool focused = false;

    int Low() const { return selectionStart < selectionEnd ? selectionStart : selectionEnd; }
    int High() const { return selectionStart < selectionEnd ? selectionEnd : selectionStart; }
};

#pragma once
// X11 keys as Windows gives them: a virtual key for WM_KEYDOWN/WM_KEYUP and, for every key that
// types something, the character of WM_CHAR in the ANSI code page (1252).

struct UserKeyStroke {
    int key = 0;        // virtual key; 0 when the key has none
    char character = 0; // WM_CHAR's character; 0 when the key types nothing
};

// keysym: what the key gives with the modifiers held (Shift, AltGr, Num Lock), as XLookupString
// answers; base: the key's keysym without modifiers; control: the control character that
// XLookupString typed (Ctrl held, Return, Backspace ...), else 0.
UserKeyStroke UserTranslateX11Key(unsigned long keysym, unsigned long base, char control);

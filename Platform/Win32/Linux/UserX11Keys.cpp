/*
 * Turns the two keysyms and the control character of an X11 key event into one virtual key and at
 * most one character. The virtual key is looked up first, in tables tried in a fixed order: the
 * keysym with modifiers, then the one without. The character is chosen afterwards from the control
 * character, the virtual key or the modified keysym. Nothing is kept between calls.
 */
#include "Platform/Win32/Linux/UserX11Keys.h"

#include <X11/keysym.h>

#include <iterator>

#include "Platform/Win32/Linux/Win32User.h"

namespace {

// Code page 1252's characters 0x80..0x9F by their Unicode code points.
constexpr unsigned kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points 0x20..0x7E and 0xA0..0xFF equal their code page values and pass unchanged; the rest
// are searched for in the table, where 0x0178 at index 31 gives 0x9F. A 0 means the code page has
// no such character.
char FromCodePoint(unsigned long u) {
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    // Zero entries are unassigned slots. Without the first test a code point of 0 would match
    // index 1 and come out as 0x81.
    for (unsigned i = 0; i < std::size(kWindows1252High); ++i)
        if (kWindows1252High[i] && kWindows1252High[i] == u)
            return static_cast<char>(0x80 + i);
    return 0;
}

// The printable character a keysym stands for, in code page 1252.
char Printable(unsigned long sym) {
    // Keypad keysyms lie outside both the Latin-1 and the Unicode ranges tested further down, so
    // they need cases of their own to type anything.
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return static_cast<char>('0' + (sym - XK_KP_0));
    switch (sym) {
    case XK_KP_Space:
        return ' ';
    case XK_KP_Equal:
        return '=';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Separator:
        return ',';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    // This older keysym has no Unicode marker in its top byte, so its code point is given by hand;
    // the result is 0x80.
    case XK_EuroSign:
        return FromCodePoint(0x20AC);
    default:
        break;
    }
    if (sym < 0x100)
        return FromCodePoint(sym); // Latin-1 keysyms are their own code points
    // A top byte of 0x01 marks a keysym that carries a Unicode code point in its low 24 bits:
    // 0x0100201C gives 0x201C, index 19 of the table, so 0x93.
    if ((sym & 0xFF000000ul) == 0x01000000ul)
        return FromCodePoint(sym & 0x00FFFFFFul);
    return 0;
}

// Keys that mean the same on every layout.
int FunctionKey(unsigned long sym) {
    // Keypad navigation keysyms, sent with Num Lock off, share the codes of the main keys. A 0
    // sends the caller on to its next table.
    switch (sym) {
    case XK_Return:
    case XK_KP_Enter:
        return VK_RETURN;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_BackSpace:
        return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab:
    case XK_KP_Tab:
        return VK_TAB;
    case XK_Delete:
    case XK_KP_Delete:
        return VK_DELETE;
    case XK_Insert:
    case XK_KP_Insert:
        return VK_INSERT;
    case XK_Left:
    case XK_KP_Left:
        return VK_LEFT;
    case XK_Right:
    case XK_KP_Right:
        return VK_RIGHT;
    case XK_Up:
    case XK_KP_Up:
        return VK_UP;
    case XK_Down:
    case XK_KP_Down:
        return VK_DOWN;
    case XK_Home:
    case XK_KP_Home:
        return VK_HOME;
    case XK_End:
    case XK_KP_End:
        return VK_END;
    case XK_Prior:
    case XK_KP_Prior:
        return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next:
        return VK_NEXT;
    case XK_KP_Begin:
        return VK_CLEAR;
    case XK_Shift_L:
    case XK_Shift_R:
        return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
        return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_ISO_Level3_Shift:
        return VK_MENU;
    default:
        return 0;
    }
}

// The keypad's keys with Num Lock on.
int KeypadKey(unsigned long sym) {
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return VK_NUMPAD0 + static_cast<int>(sym - XK_KP_0);
    // Relies on both sets running in the same order without gaps: XK_KP_Subtract is 3 after
    // XK_KP_Multiply, as VK_SUBTRACT is after VK_MULTIPLY.
    if (sym >= XK_KP_Multiply && sym <= XK_KP_Divide)
        return VK_MULTIPLY + static_cast<int>(sym - XK_KP_Multiply);
    if (sym == XK_KP_Space)
        return VK_SPACE;
    if (sym == XK_KP_Equal)
        return VK_OEM_PLUS;
    return 0;
}

// The typing keys by the unmodified keysym, as the US layout names them.
int TypingKey(unsigned long base) {
    // Letter keys have the upper-case ASCII code as their virtual key, whether or not Shift is
    // held.
    if (base >= XK_a && base <= XK_z)
        return static_cast<int>('A' + (base - XK_a));
    if ((base >= XK_A && base <= XK_Z) || (base >= XK_0 && base <= XK_9))
        return static_cast<int>(base);
    switch (base) {
    case XK_space:
        return VK_SPACE;
    case XK_semicolon:
        return VK_OEM_1;
    case XK_equal:
    case XK_plus:
        return VK_OEM_PLUS;
    case XK_comma:
        return VK_OEM_COMMA;
    case XK_minus:
        return VK_OEM_MINUS;
    case XK_period:
        return VK_OEM_PERIOD;
    case XK_slash:
        return VK_OEM_2;
    case XK_grave:
        return VK_OEM_3;
    case XK_bracketleft:
        return VK_OEM_4;
    case XK_backslash:
        return VK_OEM_5;
    case XK_bracketright:
        return VK_OEM_6;
    case XK_apostrophe:
        return VK_OEM_7;
    case XK_less:
        return VK_OEM_102;
    // A key whose plain keysym is 0xE9 ends here as VK_OEM_8. Dead keys need the range test
    // because Printable gives 0 for them.
    default:
        // Any other key that types (the letters and signs of other layouts, dead keys).
        return Printable(base) || (base >= XK_dead_grave && base <= XK_dead_greek) ? VK_OEM_8 : 0;
    }
}

} // namespace

// The modified keysym goes first so that Num Lock counts: keypad 7 may have XK_KP_Home as its
// base, but XK_KP_7 must give VK_NUMPAD7.
UserKeyStroke UserTranslateX11Key(unsigned long keysym, unsigned long base, char control) {
    UserKeyStroke stroke;
    stroke.key = FunctionKey(keysym);
    if (!stroke.key)
        stroke.key = KeypadKey(keysym);
    if (!stroke.key)
        stroke.key = FunctionKey(base);
    // The unmodified keysym keeps the virtual key steady under Shift: on a US layout Shift with 1
    // gives key '1', while the character comes from the modified keysym and is '!'.
    if (!stroke.key)
        stroke.key = TypingKey(base);
    // A key without a virtual key is dropped whole, character included, since the pump delivers
    // nothing for key 0.
    if (!stroke.key)
        return UserKeyStroke{};
    // Delete types nothing on Windows; the other control characters (Return, Backspace, Tab,
    // Escape, Ctrl with a letter) reach WM_CHAR as they do there.
    if (control && control != 0x7F && static_cast<unsigned char>(control) < 0x20)
        stroke.character = control;
    else if (stroke.key == VK_RETURN || stroke.key == VK_BACK || stroke.key == VK_TAB || stroke.key == VK_ESCAPE)
        stroke.character = static_cast<char>(stroke.key); // their characters are their key codes
    else if (stroke.key != VK_DELETE)
        stroke.character = Printable(keysym);
    return stroke;
}

// The "EDIT" control: one line of text with a selection, a caret, margins, a text limit and a
// font, edited with the keyboard and placed with the mouse.
#include <algorithm>
#include <cstring>

#include "Platform/Win32/Linux/UserEditState.h"
#include "Platform/Win32/Linux/UserWindows.h"

namespace {

constexpr int kBorder = 1;
const COLORREF kSelection = RGB(0, 120, 215);

// Null when the window is gone or has not yet had WM_NCCREATE.
UserEditState* StateOf(HWND window) {
    UserWindow* w = UserFind(window);
    return w ? w->edit.get() : nullptr;
}

int Clamp(const UserEditState& e, LONG_PTR v) {
    return static_cast<int>(std::clamp<LONG_PTR>(v, 0, static_cast<LONG_PTR>(e.text.size())));
}

// Returns the client x of the boundary before the character at index. The control's font must
// already be selected into dc. With a border of 1, a left margin of 1 and two characters 14 pixels
// wide together, index 2 lies at 16.
int TextX(HWND window, UserEditState& e, HDC dc, int index) {
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, e.text.c_str(), index, &size);
    UserWindow* w = UserFind(window);
    int border = w && (w->style & WS_BORDER) ? kBorder : 0;
    return border + e.leftMargin + size.cx;
}

// Typing and deleting both end up here: the selection is replaced, or with an empty selection the
// text goes in at the caret. Afterwards the selection is empty and the caret stands behind the new
// text.
void Replace(HWND window, UserEditState& e, const std::string& with) {
    int low = e.Low();
    int high = e.High();
    // The length after the change is what counts. With limit 5 and "hello", replacing two selected
    // characters by one gives 4 and passes; inserting one without a selection gives 6 and is
    // refused.
    if (static_cast<int>(e.text.size()) - (high - low) + static_cast<int>(with.size()) > e.limit)
        return; // over the limit: refused, as the control beeps
    e.text.replace(static_cast<std::size_t>(low), static_cast<std::size_t>(high - low), with);
    e.selectionStart = e.selectionEnd = low + static_cast<int>(with.size());
    InvalidateRect(window, nullptr, TRUE);
}

void Paint(HWND window, UserEditState& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    UserWindow* w = UserFind(window);
    if (!dc || !w) {
        EndPaint(window, &ps);
        return;
    }
    RECT all{0, 0, w->Width(), w->Height()};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (w->style & WS_BORDER) {
        HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        FrameRect(dc, &all, grey);
    }
    HGDIOBJ oldFont = SelectObject(dc, e.font ? e.font : GetStockObject(DEFAULT_GUI_FONT));
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
    int border = (w->style & WS_BORDER) ? kBorder : 0;
    int y = border + 1;
    TextOut(dc, TextX(window, e, dc, 0), y, e.text.c_str(), static_cast<int>(e.text.size()));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (e.focused && e.Low() != e.High()) {
        RECT sel{TextX(window, e, dc, e.Low()), y, TextX(window, e, dc, e.High()), y + tm.tmHeight};
        HBRUSH blue = CreateSolidBrush(kSelection);
        FillRect(dc, &sel, blue);
        DeleteObject(blue);
        SetTextColor(dc, RGB(255, 255, 255));
        std::string part =
            e.text.substr(static_cast<std::size_t>(e.Low()), static_cast<std::size_t>(e.High() - e.Low()));
        TextOut(dc, sel.left, y, part.c_str(), static_cast<int>(part.size()));
    } else if (e.focused) {
        RECT caret{TextX(window, e, dc, e.selectionEnd), y, TextX(window, e, dc, e.selectionEnd) + 1, y + tm.tmHeight};
        FillRect(dc, &caret, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

// Finds the character boundary nearest to x. With boundaries at 2, 10 and 18, x = 7 gives index 1.
// At x = 6 the first two are equally near and the strict comparison keeps the lower index, 0.
int IndexAt(HWND window, UserEditState& e, int x) {
    UserWindow* w = UserFind(window);
    if (!w)
        return 0;
    // Measuring depends on the selected font, so the control's font goes into the window's DC for
    // the loop and the old one is restored.
    HGDIOBJ old = SelectObject(w->dc, e.font ? e.font : GetStockObject(DEFAULT_GUI_FONT));
    int best = 0;
    for (int i = 0; i <= static_cast<int>(e.text.size()); ++i)
        if (std::abs(TextX(window, e, w->dc, i) - x) < std::abs(TextX(window, e, w->dc, best) - x))
            best = i;
    SelectObject(w->dc, old);
    return best;
}

// Movement starts from the caret (selectionEnd). With Shift held the anchor stays: from 1,
// Shift+Right twice gives anchor 1 and caret 3. Without Shift the anchor follows and the selection
// collapses.
void KeyDown(HWND window, UserEditState& e, WPARAM key) {
    // The sign bit of the key state means the key is down.
    bool extend = GetKeyState(VK_SHIFT) < 0;
    int caret = e.selectionEnd;
    switch (key) {
    case VK_LEFT:
        caret = std::max(0, caret - 1);
        break;
    case VK_RIGHT:
        caret = std::min(static_cast<int>(e.text.size()), caret + 1);
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = static_cast<int>(e.text.size());
        break;
    case VK_DELETE:
        // With nothing selected, the character after the caret is selected first so that Replace
        // removes it. At the end of the text the selection stays empty and nothing is removed.
        if (e.Low() == e.High() && e.selectionEnd < static_cast<int>(e.text.size()))
            e.selectionEnd = e.selectionStart + 1;
        Replace(window, e, "");
        return;
    default:
        return;
    }
    e.selectionEnd = caret;
    if (!extend)
        e.selectionStart = caret;
    InvalidateRect(window, nullptr, TRUE);
}

void Char(HWND window, UserEditState& e, WPARAM c) {
    if (c == VK_BACK) {
        // Backspace works the same way, taking in the character before the caret.
        if (e.Low() == e.High() && e.selectionEnd > 0)
            e.selectionStart = e.selectionEnd - 1;
        Replace(window, e, "");
    } else if (c >= 0x20 && c != 0x7F) {
        Replace(window, e, std::string(1, static_cast<char>(c)));
    }
}

} // namespace

LRESULT CALLBACK UserEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UserWindow* w = UserFind(window);
    if (!w)
        return 0;
    // Creates the control's state, starting from the text the window was created with. The
    // messages handled further down depend on this state; until it exists they go to the default
    // procedure.
    if (message == WM_NCCREATE) {
        w->edit = std::make_unique<UserEditState>();
        w->edit->text = w->text;
        return TRUE;
    }
    UserEditState* e = StateOf(window);
    if (!e)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        // A null pointer clears the text. The limit applies to typing only and is not checked
        // here.
        e->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        e->selectionStart = e->selectionEnd = 0;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT:
        return UserCopyText(e->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e->text.size());
    case EM_SETSEL:
        // A start of -1 drops the selection at the caret. Otherwise a negative end means the end
        // of the text, so 0 and -1 on "hello" select 0 to 5.
        if (static_cast<LONG_PTR>(wParam) == -1) {
            e->selectionStart = e->selectionEnd; // no selection
        } else {
            e->selectionStart = Clamp(*e, static_cast<LONG_PTR>(wParam));
            e->selectionEnd = lParam < 0 ? static_cast<int>(e->text.size()) : Clamp(*e, lParam);
        }
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(e->Low());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e->High());
        // The return value has only 16 bits for each position; the pointers receive the full
        // values.
        return MAKELONG(e->Low(), e->High());
    case EM_SETMARGINS:
        // The flags in wParam say which margin to set; the other keeps its value.
        if (wParam & EC_LEFTMARGIN)
            e->leftMargin = LOWORD(lParam);
        if (wParam & EC_RIGHTMARGIN)
            e->rightMargin = HIWORD(lParam);
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit. The cap keeps the value within a positive int.
        e->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case WM_SETFONT:
        e->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e->font);
    case WM_GETDLGCODE:
        return 0x0001 | 0x0002 | 0x0080; // arrows, tab, chars
    case WM_SETFOCUS:
        e->focused = true;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        e->focused = false;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        // SetFocus sends messages that may destroy the window, so the state is fetched again
        // before use.
        if ((e = StateOf(window)) != nullptr) {
            e->selectionStart = e->selectionEnd = IndexAt(window, *e, GET_X_LPARAM(lParam));
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, *e, wParam);
        return 0;
    case WM_CHAR:
        Char(window, *e, wParam);
        return 0;
    case WM_PAINT:
        Paint(window, *e);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since Paint fills the whole client area itself.
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

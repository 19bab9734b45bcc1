// The in-place text entry: an "EDIT" child of the editor window, subclassed so that Return
// commits and Escape or a focus loss cancel.
#include <memory>
#include <new>
#include <utility>

#include "VSTFramework/Source/AppFrameExceptions.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/Win/WinWindowContext.h"

// All four comparisons are strict, so the edge itself is outside: with left 10 and right 50, x
// from 11 to 49 counts.
bool WinWindowContext::IsInTextEditRect(std::int32_t x, std::int32_t y) const {
    return mTextEditRect.left < x && x < mTextEditRect.right && mTextEditRect.top < y && y < mTextEditRect.bottom;
}

// The control is made slightly larger than the area: 10,20 to 110,36 gives x 9, y 18, width 100
// and height 20.
WinWindowContext::TextEditPlacement WinWindowContext::PlaceTextEdit(const Rect& area) {
    return TextEditPlacement{area,
                             area.left - 1,
                             area.top - 2,
                             area.right - area.left,
                             area.bottom - area.top + 4,
                             WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN};
}

void WinWindowContext::OnTextEditOpened(HWND control) { SetFocus(control); }

// Owns `user` from the first line on: it is deleted if there is no window or the control cannot be
// created, and passes to mTextEditUser only once the control is set up.
void WinWindowContext::OpenTextEditDialog(const Rect& area, const std::string& text, TextEditDialogUser* user) {
    std::unique_ptr<TextEditDialogUser> client(user);
    // One entry at a time: an open one is cancelled first.
    EndTextEdit(false);
    if (!mWindow)
        return;
    const TextEditPlacement place = PlaceTextEdit(area);
    HWND control = CreateWindowEx(0, "EDIT", "", place.style, place.x, place.y, place.width, place.height, mWindow,
                                  nullptr, GetModuleInstance(), nullptr);
    if (!control)
        throw AppFrame::ResAlloc();
    // Must come before the procedure is replaced below, because TextEditProcedure finds its
    // context here.
    SetWindowLongPtr(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetCurrentObject(mDC, OBJ_FONT)), TRUE);
    SendMessage(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    SendMessage(control, EM_LIMITTEXT, kTextEditLimit, 0);
    SetWindowText(control, text.c_str());
    SendMessage(control, EM_SETSEL, 0, -1);
    mTextEditProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextEditProcedure)));
    mTextEditRect = place.entry;
    mTextEditUser = client.release();
    // Until this is set, TextEditMessage passes everything to the control's former procedure.
    // Focus is given only afterwards, so the keys and the focus loss that follow are handled as
    // those of an open entry.
    mTextEditControl = control;
    OnTextEditOpened(control);
}

void WinWindowContext::EndTextEdit(bool commit) {
    HWND control = mTextEditControl;
    if (!control)
        return;
    std::string text;
    if (commit) {
        char buffer[kTextEditLimit + 1] = {};
        GetWindowText(control, buffer, sizeof buffer);
        text = buffer;
    }
    // Both members are cleared before the client is called, so a nested EndTextEdit returns at
    // once. The client is declared before the guard below and is therefore deleted after the
    // control is gone.
    std::unique_ptr<TextEditDialogUser> client(std::exchange(mTextEditUser, nullptr));
    mTextEditControl = nullptr;
    // The control goes also when the client's handling throws; its focus loss during the
    // destruction finds no entry open.
    struct Destroy {
        WinWindowContext* context;
        HWND control;
        ~Destroy() {
            DestroyWindow(control);
            context->OnTextEditEnded();
        }
    } destroy{this, control};
    // Null tells the client of a cancel; the text is a local, so its pointer is valid only during
    // the call.
    if (client)
        client->TextEditDone(commit ? &text : nullptr);
}

LRESULT WinWindowContext::CallTextEditProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!mTextEditProcedure)
        return DefWindowProc(control, message, wParam, lParam);
    return CallWindowProc(mTextEditProcedure, control, message, wParam, lParam);
}

LRESULT WinWindowContext::TextEditMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (control != mTextEditControl)
        return CallTextEditProcedure(control, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        // Claims Return and Escape too, which a surrounding dialog's key handling could otherwise
        // take.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            EndTextEdit(wParam == VK_RETURN);
            // The control has been destroyed by now, so the message must not go on to its former
            // procedure.
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        EndTextEdit(false);
        return 0;
    case WM_CREATE:
    case WM_NCCREATE:
        return DefWindowProc(control, message, wParam, lParam);
    default:
        break;
    }
    return CallTextEditProcedure(control, message, wParam, lParam);
}

LRESULT CALLBACK WinWindowContext::TextEditProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* context = reinterpret_cast<WinWindowContext*>(GetWindowLongPtr(control, GWLP_USERDATA));
    if (!context)
        return DefWindowProc(control, message, wParam, lParam);
    // Exceptions must not leave a window procedure into the system code that called it, so
    // failures from the client's handling end here as reports and the message answers 0.
    try {
        return context->TextEditMessage(control, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        context->ReportWindowError(true);
    } catch (...) {
        context->ReportWindowError(false);
    }
    return 0;
}

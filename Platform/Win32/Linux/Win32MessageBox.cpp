/*
 * Answers message boxes without needing a window. MessageBoxA optionally records the box,
 * optionally echoes it to stderr, then takes the first nonzero answer from the presenter, the
 * preset answer and the default for the box type. The setters change this through atomics, while
 * gLock guards the recorded list.
 */
#include "Platform/Win32/Linux/Win32MessageBox.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "Platform/Win32/Linux/TestingKernel.h"
#include "Platform/Win32/KeptToProcessEnd.h"

namespace {

std::mutex gLock;
std::vector<Win32RecordedMessageBox>& Recorded() {
    static auto* boxes = KeptToProcessEnd(new std::vector<Win32RecordedMessageBox>);
    return *boxes;
}
std::atomic<bool> gRecord{false};
std::atomic<int> gAnswer{0};
std::atomic<bool> gEcho{true};
std::atomic<Win32MessageBoxPresenter> gPresenter{nullptr};

// The default button of each box type.
int DefaultAnswer(UINT type) {
    // Buttons and icon share one word: MB_YESNO | MB_ICONQUESTION is 0x24, where the low digit 4
    // selects IDYES here and 0x20 selects "question" in IconName.
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

const char* IconName(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return "error";
    case MB_ICONQUESTION:
        return "question";
    case MB_ICONEXCLAMATION:
        return "warning";
    case MB_ICONASTERISK:
        return "information";
    default:
        return "message";
    }
}

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Passing a null pointer to the %s of fprintf is undefined, so it is replaced first.
    const char* shownText = text ? text : "";
    // A null caption is "Error" on Windows.
    const char* shownCaption = caption ? caption : "Error";
    if (gRecord.load()) {
        try {
            std::lock_guard<std::mutex> guard(gLock);
            Recorded().push_back({owner, shownText, shownCaption, type});
        } catch (...) {
            // The box is still shown when it cannot be recorded.
        }
    }
    if (gEcho.load())
        std::fprintf(stderr, "[%s] %s: %s\n", IconName(type), shownCaption, shownText);
    // The pointer is loaded once, so a change on another thread cannot null it between test and
    // call. gLock is no longer held, so a presenter may itself open a box.
    if (Win32MessageBoxPresenter presenter = gPresenter.load())
        if (const int answer = presenter(owner, shownText, shownCaption, type))
            return answer;
    const int answer = gAnswer.load();
    return answer ? answer : DefaultAnswer(type);
}

void Win32SetMessageBoxPresenter(Win32MessageBoxPresenter presenter) { gPresenter.store(presenter); }

void Win32TestRecordMessageBoxes(bool record) { gRecord.store(record); }

std::vector<Win32RecordedMessageBox> Win32TestMessageBoxes() {
    std::lock_guard<std::mutex> guard(gLock);
    // The copy is made before the guard releases the lock.
    return Recorded();
}

void Win32TestClearMessageBoxes() {
    std::lock_guard<std::mutex> guard(gLock);
    Recorded().clear();
}

void Win32TestSetMessageBoxAnswer(int answer) { gAnswer.store(answer); }

void Win32TestSetMessageBoxEcho(bool echo) { gEcho.store(echo); }

// The open and save file dialogs: zenity or kdialog on a display, answers from tests otherwise.
#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/TestingUser.h"
#include "Platform/Win32/Linux/UserModal.h"
#include "Platform/Win32/Linux/UserProcess.h"
#include "Platform/Win32/Linux/UserWindows.h"

namespace {

std::deque<std::optional<std::string>> gAnswers; // none: no dialog program
std::vector<TestingFileDialogRequest> gRequests;

// Splits a list of zero-terminated strings, in pairs, that ends with an extra zero:
// "Text\0*.txt\0All\0*.*\0\0" gives two pairs. Each step skips the string and its terminator.
std::vector<std::pair<std::string, std::string>> Filters(LPCSTR filter) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!filter)
        return out;
    while (*filter) {
        std::string description = filter;
        filter += description.size() + 1;
        std::string patterns = filter;
        filter += patterns.size() + 1;
        out.emplace_back(description, patterns);
        // A description without patterns means the closing zero has just been passed, so reading
        // on would leave the list.
        if (patterns.empty())
            break;
    }
    return out;
}

// Stays 0 after a plain cancel, which lets callers tell a cancel from a failure when both return
// FALSE.
DWORD gLastError = 0;

// The program's answer; no dialog program at all sets the extended error.
std::optional<std::string> RunForLine(HWND owner, const std::string& program, const std::vector<std::string>& args) {
    UserModalResult result = UserRunModalProgram(owner, program, args);
    if (!result.started)
        gLastError = CDERR_INITIALIZATION;
    // A program that ran but failed or printed nothing counts as a cancel and sets no error.
    if (!result.succeeded || result.firstLine.empty())
        return std::nullopt;
    return result.firstLine;
}

// With no file name the result ends in a slash: "/home" and "" give "/home/".
std::string Join(const std::string& dir, const std::string& file) {
    if (dir.empty())
        return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// Tries zenity first and kdialog second; both take the same request in different argument forms.
std::optional<std::string> AskSystem(const TestingFileDialogRequest& r, LPCSTR title) {
    std::string start = Join(r.initialDirectory, r.initialFile);
    if (std::string zenity = UserFindProgram("zenity"); !zenity.empty()) {
        std::vector<std::string> args{"--file-selection", std::string("--title=") + (title    ? title
                                                                                     : r.save ? "Save As"
                                                                                              : "Open")};
        if (r.save)
            args.insert(args.end(), {"--save", "--confirm-overwrite"});
        if (!start.empty())
            args.push_back("--filename=" + start);
        for (const auto& [description, patterns] : r.filters) {
            // Patterns are separated by semicolons in the request but by spaces for the program:
            // "*.png;*.jpg" under "Images" becomes "Images | *.png *.jpg".
            std::string list = patterns;
            for (char& c : list)
                if (c == ';')
                    c = ' ';
            args.push_back("--file-filter=" + description + " | " + list);
        }
        return RunForLine(r.owner, zenity, args);
    }
    if (std::string kdialog = UserFindProgram("kdialog"); !kdialog.empty()) {
        std::string filter;
        for (const auto& [description, patterns] : r.filters) {
            std::string list = patterns;
            for (char& c : list)
                if (c == ';')
                    c = ' ';
            // Here the patterns come first and the filters are parted by line breaks: "*.png
            // *.jpg|Images".
            filter += (filter.empty() ? "" : "\n") + list + "|" + description;
        }
        // The start path is a positional argument ahead of the filter, so "." holds its place when
        // there is none.
        return RunForLine(r.owner, kdialog,
                          {r.save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start, filter});
    }
    gLastError = CDERR_INITIALIZATION;
    return std::nullopt;
}

BOOL Run(LPOPENFILENAMEA d, bool save) {
    gLastError = 0;
    if (!d || !d->lpstrFile || d->nMaxFile == 0) {
        gLastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    TestingFileDialogRequest r;
    r.save = save;
    r.owner = d->hwndOwner;
    r.filters = Filters(d->lpstrFilter);
    r.filterIndex = d->nFilterIndex;
    r.initialDirectory = d->lpstrInitialDir ? d->lpstrInitialDir : "";
    // lpstrFile is input as well as output; the read stops at nMaxFile even without a terminator.
    r.initialFile = std::string(d->lpstrFile, strnlen(d->lpstrFile, d->nMaxFile));
    r.defaultExtension = d->lpstrDefExt ? d->lpstrDefExt : "";
    r.flags = d->Flags;
    // Recorded before an answer is sought, so cancelled and failed dialogs show up in the list
    // too.
    gRequests.push_back(r);

    std::optional<std::string> chosen;
    // Queued answers win over a real dialog even when a backend is set, and each serves one
    // dialog.
    if (!gAnswers.empty()) {
        if (!gAnswers.front())
            gLastError = CDERR_INITIALIZATION;
        else if (!gAnswers.front()->empty())
            chosen = gAnswers.front();
        gAnswers.pop_front();
    } else if (UserTheBackend()) {
        chosen = AskSystem(r, d->lpstrTitle);
    }
    if (!chosen)
        return FALSE;
    std::string path = *chosen;
    std::size_t slash = path.find_last_of("/\\");
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The search starts at the file name, so a dot in a folder doesn't count: "/a.b/file" has no
    // extension.
    std::size_t dot = path.find('.', nameStart);
    // Only a saved name without any dot gets the default extension: "/tmp/out" with "txt" or
    // ".txt" becomes "/tmp/out.txt".
    if (save && dot == std::string::npos && !r.defaultExtension.empty()) {
        std::string ext = r.defaultExtension[0] == '.' ? r.defaultExtension.substr(1) : r.defaultExtension;
        path += "." + ext;
        dot = path.find('.', nameStart);
    }
    // Checked once the extension is on, and with room for the terminator: a path of 12 characters
    // needs nMaxFile of 13. On failure the caller's buffer keeps its old content.
    if (path.size() + 1 > d->nMaxFile) {
        gLastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(d->lpstrFile, path.c_str(), path.size() + 1);
    d->nFileOffset = static_cast<WORD>(nameStart);
    // Offset just past the last dot, or 0 without one: "/tmp/a.tar.gz" gives a file offset of 5
    // and an extension offset of 11.
    d->nFileExtension = static_cast<WORD>(dot == std::string::npos ? 0 : path.rfind('.') + 1);
    if (d->lpstrFileTitle && d->nMaxFileTitle > 0) {
        std::string title = path.substr(nameStart);
        // Unlike the path, a title that is too long is cut to fit and the call still succeeds.
        std::size_t n = std::min<std::size_t>(title.size(), d->nMaxFileTitle - 1);
        std::memcpy(d->lpstrFileTitle, title.data(), n);
        d->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

} // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA dialog) { return Run(dialog, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA dialog) { return Run(dialog, true); }
DWORD WINAPI CommDlgExtendedError() { return gLastError; }

void TestingUserAnswerFileDialog(const std::string& path) { gAnswers.push_back(path); }
void TestingUserFileDialogUnavailable() { gAnswers.push_back(std::nullopt); }
std::vector<TestingFileDialogRequest> TestingUserFileDialogs() { return gRequests; }
void TestingUserClearFileDialogs() {
    gRequests.clear();
    // Unused answers go as well, so they can't reach a later dialog.
    gAnswers.clear();
}

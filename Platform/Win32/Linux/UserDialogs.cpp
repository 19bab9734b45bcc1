// The open and save file dialogs: zenity or kdialog on a display, answers from tests otherwise.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/TestingUser.h"
#include "Platform/Win32/Linux/UserWindows.h"

extern char** environ;

namespace {

std::deque<std::string> gAnswers;
std::vector<TestingFileDialogRequest> gRequests;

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
        if (patterns.empty())
            break;
    }
    return out;
}

std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

// Runs a program with an argument vector (no shell) and returns its first line of output, or
// nothing when it failed or was cancelled.
std::optional<std::string> RunForLine(const std::string& program, const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    for (;;) {
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::size_t newline = output.find('\n');
    if (newline != std::string::npos)
        output.resize(newline);
    if (output.empty())
        return std::nullopt;
    return output;
}

std::string Join(const std::string& dir, const std::string& file) {
    if (dir.empty())
        return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::optional<std::string> AskSystem(const TestingFileDialogRequest& r, LPCSTR title) {
    std::string start = Join(r.initialDirectory, r.initialFile);
    if (std::string zenity = FindProgram("zenity"); !zenity.empty()) {
        std::vector<std::string> args{"--file-selection", std::string("--title=") + (title ? title : r.save ? "Save As" : "Open")};
        if (r.save)
            args.insert(args.end(), {"--save", "--confirm-overwrite"});
        if (!start.empty())
            args.push_back("--filename=" + start);
        for (const auto& [description, patterns] : r.filters) {
            std::string list = patterns;
            for (char& c : list)
                if (c == ';')
                    c = ' ';
            args.push_back("--file-filter=" + description + " | " + list);
        }
        return RunForLine(zenity, args);
    }
    if (std::string kdialog = FindProgram("kdialog"); !kdialog.empty()) {
        std::string filter;
        for (const auto& [description, patterns] : r.filters) {
            std::string list = patterns;
            for (char& c : list)
                if (c == ';')
                    c = ' ';
            filter += (filter.empty() ? "" : "\n") + list + "|" + description;
        }
        return RunForLine(kdialog, {r.save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start, filter});
    }
    return std::nullopt;
}

BOOL Run(LPOPENFILENAMEA d, bool save) {
    if (!d || !d->lpstrFile || d->nMaxFile == 0)
        return FALSE;
    TestingFileDialogRequest r;
    r.save = save;
    r.owner = d->hwndOwner;
    r.filters = Filters(d->lpstrFilter);
    r.filterIndex = d->nFilterIndex;
    r.initialDirectory = d->lpstrInitialDir ? d->lpstrInitialDir : "";
    r.initialFile = std::string(d->lpstrFile, strnlen(d->lpstrFile, d->nMaxFile));
    r.defaultExtension = d->lpstrDefExt ? d->lpstrDefExt : "";
    r.flags = d->Flags;
    gRequests.push_back(r);

    std::optional<std::string> chosen;
    if (!gAnswers.empty()) {
        if (!gAnswers.front().empty())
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
    std::size_t dot = path.find('.', nameStart);
    if (save && dot == std::string::npos && !r.defaultExtension.empty()) {
        std::string ext = r.defaultExtension[0] == '.' ? r.defaultExtension.substr(1) : r.defaultExtension;
        path += "." + ext;
        dot = path.find('.', nameStart);
    }
    if (path.size() + 1 > d->nMaxFile)
        return FALSE;
    std::memcpy(d->lpstrFile, path.c_str(), path.size() + 1);
    d->nFileOffset = static_cast<WORD>(nameStart);
    d->nFileExtension = static_cast<WORD>(dot == std::string::npos ? 0 : path.rfind('.') + 1);
    if (d->lpstrFileTitle && d->nMaxFileTitle > 0) {
        std::string title = path.substr(nameStart);
        std::size_t n = std::min<std::size_t>(title.size(), d->nMaxFileTitle - 1);
        std::memcpy(d->lpstrFileTitle, title.data(), n);
        d->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

} // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA dialog) { return Run(dialog, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA dialog) { return Run(dialog, true); }

void TestingUserAnswerFileDialog(const std::string& path) { gAnswers.push_back(path); }
std::vector<TestingFileDialogRequest> TestingUserFileDialogs() { return gRequests; }
void TestingUserClearFileDialogs() {
    gRequests.clear();
    gAnswers.clear();
}

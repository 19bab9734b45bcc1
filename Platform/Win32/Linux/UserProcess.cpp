/*
 * Finds a helper program along PATH and runs it to its end, collecting its standard output through
 * a pipe. UserFindProgram gives the full path that UserRunProgram needs, since posix_spawn itself
 * does not search PATH. The run blocks the caller: output is read to end of file first, and only
 * then is the child's exit status collected.
 */
#include "Platform/Win32/Linux/UserProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

std::string UserFindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // Only absolute folders: a relative PATH entry would depend on the host's current folder.
        if (end > start && dirs[start] == '/') {
            std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

bool UserRunProgram(const std::string& program, const std::vector<std::string>& args, std::string* firstLine) {
    int fds[2];
    // Both ends close on exec, so the child keeps only the copy that dup2 places on descriptor 1.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before reading, or the read below would never reach end of
    // file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    std::string output;
    char buffer[512];
    // Draining comes before waitpid because a child that fills the pipe blocks until somebody
    // reads it.
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (firstLine) {
        std::size_t newline = output.find('\n');
        *firstLine = newline == std::string::npos ? output : output.substr(0, newline);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

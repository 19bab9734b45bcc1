/*
 * Runs helper programs through posix_spawn and captures their standard output over a pipe. A
 * caller finds a path, starts the program, then collects it in one blocking call or polls the same
 * collector until it reports the end. UserChildProgram carries the state between these calls: a
 * pid of -1 means there is nothing left to reap, an output of -1 that the pipe is closed. Stopping
 * also ends in the collector, so reaping happens in one place.
 */
#include "Platform/Win32/Linux/UserProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
    // With "/usr/bin:/bin" (13 characters) start goes 0, 9, 14 and the loop ends. A start equal to
    // the size is an empty last entry, which the test below skips.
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

bool UserStartProgram(const std::string& program, const std::vector<std::string>& args, UserChildProgram& child) {
    int fds[2];
    // Close-on-exec keeps both ends out of other children. The dup2 action below gives this child
    // a descriptor 1 without that flag.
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
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would not report the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    // Non-blocking, so that the collector can return to a polling caller.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    child.pid = pid;
    child.output = fds[0];
    child.text.clear();
    return true;
}

bool UserCollectProgram(UserChildProgram& child, bool wait, bool& succeeded) {
    succeeded = false;
    if (child.pid < 0)
        return true;
    // Its output until the pipe closes (the program and whatever it started have let go of it).
    while (child.output >= 0) {
        char buffer[512];
        ssize_t n = read(child.output, buffer, sizeof buffer);
        if (n > 0) {
            child.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            close(child.output);
            child.output = -1;
        } else if (errno == EAGAIN) {
            if (!wait)
                break;
            pollfd p{child.output, POLLIN, 0};
            poll(&p, 1, -1);
        } else if (errno != EINTR) {
            close(child.output);
            child.output = -1;
        }
    }
    int status = 0;
    pid_t done = 0;
    // With WNOHANG a result of 0 means the child still runs.
    while ((done = waitpid(child.pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0)
        return false;
    if (child.output >= 0) {
        // Ended while something it started keeps the pipe: what it wrote so far is the answer.
        char buffer[512];
        for (ssize_t n; (n = read(child.output, buffer, sizeof buffer)) > 0;)
            child.text.append(buffer, static_cast<std::size_t>(n));
        close(child.output);
        child.output = -1;
    }
    child.pid = -1;
    // A failed waitpid (done is -1) counts as ended but not as succeeded.
    succeeded = done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return true;
}

void UserStopProgram(UserChildProgram& child) {
    if (child.pid < 0)
        return;
    kill(child.pid, SIGTERM);
    // Closing the pipe first makes the collector skip its read loop, which could otherwise wait on
    // a grandchild that still holds the write end.
    if (child.output >= 0) {
        close(child.output);
        child.output = -1;
    }
    bool succeeded = false;
    UserCollectProgram(child, true, succeeded);
}

std::string UserFirstLine(const std::string& text) {
    std::size_t newline = text.find('\n');
    return newline == std::string::npos ? text : text.substr(0, newline);
}

bool UserRunProgram(const std::string& program, const std::vector<std::string>& args, std::string* firstLine) {
    UserChildProgram child;
    if (!UserStartProgram(program, args, child))
        return false;
    bool succeeded = false;
    UserCollectProgram(child, true, succeeded);
    if (firstLine)
        *firstLine = UserFirstLine(child.text);
    return succeeded;
}

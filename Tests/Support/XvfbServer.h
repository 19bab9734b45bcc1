// A private X server (Xvfb) for tests that open editors in X11 windows; ended with the object.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// Finds a free display number, starts Xvfb on it and waits for its socket to appear, all in the
// constructor; the destructor ends the server. Failure throws nothing and shows only as an empty
// display name, which callers check before using it.
extern char** environ;

class XvfbServer {
public:
    XvfbServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        // Starting between 90 and 189 by process id keeps tests running at once mostly apart. The
        // loop ends once a server is up.
        for (int number = 90 + getpid() % 100; number < 400 && mPid <= 0; ++number) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            struct stat info;
            // Either file marks the number as taken, even if left over by a dead server.
            if (stat(socket.c_str(), &info) == 0 || stat(lock.c_str(), &info) == 0)
                continue;
            const std::string display = ":" + std::to_string(number);
            const char* argv[] = {"/usr/bin/Xvfb", display.c_str(), "-screen", "0",
                                  "800x600x24",    "-nolisten",     "tcp",     nullptr};
            pid_t pid;
            if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                return;
            // Waits up to 500 x 10 ms, about 5 seconds.
            for (int i = 0; i < 500 && stat(socket.c_str(), &info) != 0; ++i) {
                // The server quit by itself, for instance because another took the number. It is
                // reaped here, and -1 keeps the code below from signalling it.
                if (waitpid(pid, nullptr, WNOHANG) == pid) {
                    pid = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (pid > 0 && stat(socket.c_str(), &info) == 0) {
                mPid = pid;
                mDisplay = display;
            } else if (pid > 0) {
                // Still running without a socket: it is ended before the next number is tried.
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
    ~XvfbServer() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    // A copy would signal and reap the same process twice.
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when no server could be started.
    const std::string& display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

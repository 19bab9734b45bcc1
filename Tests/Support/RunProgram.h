// Runs a program with an argument vector (no shell) and collects its exit status and output.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Starts a child process with its standard output and error redirected into two temporary files,
// waits for it to end, then reads both files back and deletes them. The child's environment is
// this process's own, edited by the caller's entries. Because the output goes to files, a child
// can write any amount without blocking on a reader.
extern char** environ;

struct ProgramResult {
    // Stays -1 when the program could not be spawned, which no exit status or signal gives.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened yields an empty string, the same as an empty file.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// environment: entries NAME=VALUE that replace or add to this process's; a bare NAME removes it.
inline ProgramResult RunProgram(const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment = {}) {
    // mkstemp writes the chosen name over the X's, so these must be writable arrays.
    char outPath[] = "/tmp/thrumvane-run-out-XXXXXX";
    char errPath[] = "/tmp/thrumvane-run-err-XXXXXX";
    const int outFd = mkstemp(outPath);
    const int errFd = mkstemp(errPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> argv;
    // Only pointers are stored, so the strings must stay unchanged until the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        bool replaced = false;
        // Names are compared up to '='. A bare DISPLAY has none, so the whole entry is the name
        // and it drops DISPLAY=:0.
        for (const std::string& change : environment)
            replaced = replaced || variable.substr(0, variable.find('=')) == change.substr(0, change.find('='));
        if (!replaced)
            variables.push_back(variable);
    }
    for (const std::string& change : environment)
        if (change.find('=') != std::string::npos)
            variables.push_back(change);
    std::vector<char*> envp;
    // Taken only once variables is complete, as its growth would move the strings.
    for (const std::string& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    ProgramResult result;
    pid_t pid;
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by signal follows the shell's convention: SIGSEGV, 11, gives 139.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    close(errFd);
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    std::remove(outPath);
    std::remove(errPath);
    return result;
}

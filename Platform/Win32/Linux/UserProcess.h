#pragma once
// Helper programs (zenity, kdialog) run with an argument vector, never through a shell.
#include <string>
#include <vector>

// The program's path found along PATH, or empty.
std::string UserFindProgram(const char* name);
// Runs it and waits; true when it exited with status 0. firstLine (optional) gets the first
// line it wrote to standard output.
bool UserRunProgram(const std::string& program, const std::vector<std::string>& args, std::string* firstLine);

// A program started with its standard output on a pipe, for a caller that waits on its own.
struct UserChildProgram {
    int pid = -1;
    int output = -1;  // read end, non-blocking
    std::string text; // what it wrote so far
};
bool UserStartProgram(const std::string& program, const std::vector<std::string>& args, UserChildProgram& child);
// Reads what it wrote; true once it has ended (then succeeded tells whether with status 0), with
// wait until then.
bool UserCollectProgram(UserChildProgram& child, bool wait, bool& succeeded);
// Ends it at once.
void UserStopProgram(UserChildProgram& child);
// The first line of a program's output.
std::string UserFirstLine(const std::string& text);

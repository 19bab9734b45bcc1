#pragma once
// Helper programs (zenity, kdialog) run with an argument vector, never through a shell.
#include <string>
#include <vector>

// The program's path found along PATH, or empty.
std::string UserFindProgram(const char* name);
// Runs it and waits; true when it exited with status 0. firstLine (optional) gets the first
// line it wrote to standard output.
bool UserRunProgram(const std::string& program, const std::vector<std::string>& args, std::string* firstLine);

#pragma once
// The commands of thrumvane-pthost.
#include <iosfwd>
#include <string>
#include <vector>

struct PtHostCommandLine {
    std::string module;
    bool offerRegistration = true;
    std::string command;            // "info", "process" or "view"
    std::string type;               // four characters or an index
    std::string input, output, key; // WAV files
    int blockSize = 1024;
    double sampleRate = 0.0;                                   // 0: the input file's
    std::vector<std::pair<std::string, std::string>> settings; // control id, value text
    bool bypass = false;
    std::string settingsIn, settingsOut; // control-settings chunk files
    int idleMs = 500;                    // view: how long to idle it
    bool show = false;                   // view: until the window is closed
};

// Parses argv; throws PtHostError with the usage text on a bad command line.
PtHostCommandLine ParsePtHostCommandLine(const std::vector<std::string>& arguments);
const char* PtHostUsage();

// Each answers the process's exit code and throws PtHostError on failure.
int RunPtHostInfo(const PtHostCommandLine& line, std::ostream& out);
int RunPtHostProcess(const PtHostCommandLine& line, std::ostream& out);
int RunPtHostView(const PtHostCommandLine& line, std::ostream& out);

// The host's command line: a command, its positional arguments and the options.
#pragma once
#include <string>
#include <vector>

struct HostOptions {
    struct ParameterSetting {
        std::string key; // index or name
        float value;     // normalized 0..1
    };

    std::string command;                  // info, process, chunk, editor, help
    std::vector<std::string> positionals; // after the command
    int program = -1;                     // -1: leave the plug-in's
    std::string chunkFile;
    bool bank = false;
    std::vector<ParameterSetting> settings;
    int blockSize = 512;
    bool inPlace = false;
    bool accumulate = false;
    bool compensate = false;
    float sampleRate = 44100.0f;
    int idleMs = 500;  // editor: how long to idle before the picture
    bool show = false; // editor: keep the window until the user closes it
    struct Point {
        int x;
        int y;
    };
    std::vector<Point> clicks; // editor: left clicks after the first idle

    // Throws HostUsageError for anything it does not understand.
    static HostOptions Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
};

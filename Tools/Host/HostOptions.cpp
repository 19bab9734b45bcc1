#include "Tools/Host/HostOptions.h"

#include "Tools/Host/HostUsageError.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Accepts decimal text within low and high, both included. The callers' limits all fit an int, so
// their casts lose nothing.
long ParseInteger(const std::string& text, const std::string& option, long low, long high) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would make a good number look bad.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The text must be used up to its end: "12x" stops at the x and is refused. Empty text needs
    // its own test, because there the end pointer already stands on the terminator.
    if (text.empty() || *end != 0 || errno != 0 || value < low || value > high)
        throw HostUsageError(option + " needs a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", not '" + text + "'");
    return value;
}

float ParseFloat(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The finite test refuses "inf" and "nan", which strtof accepts, as well as numbers too large
    // for a float, which it returns as infinity.
    if (text.empty() || *end != 0 || !std::isfinite(value))
        throw HostUsageError(what + " needs a number, not '" + text + "'");
    return value;
}

HostOptions::ParameterSetting ParseSetting(const std::string& text) {
    // Splitting at the last equals sign lets a name contain one: "A=B=0.5" gives the key "A=B" and
    // the value 0.5. "=0.5" has no key and is refused here, while "Gain=" fails in ParseFloat on
    // its empty value.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0)
        throw HostUsageError("--set needs KEY=VALUE, not '" + text + "'");
    const float value = ParseFloat(text.substr(equals + 1), "--set " + text.substr(0, equals));
    // Both ends are allowed. The key is not checked here, since only the loaded plug-in can tell
    // whether it exists.
    if (value < 0.0f || value > 1.0f)
        throw HostUsageError("--set takes normalized values from 0 to 1, not '" + text + "'");
    return {text.substr(0, equals), value};
}

} // namespace

HostOptions HostOptions::Parse(const std::vector<std::string>& arguments) {
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw HostUsageError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.command = "help";
            return options;
        } else if (argument == "--program") {
            options.program = static_cast<int>(ParseInteger(value(), argument, 0, 1 << 20));
        } else if (argument == "--chunk") {
            options.chunkFile = value();
        } else if (argument == "--bank") {
            options.bank = true;
        } else if (argument == "--set") {
            options.settings.push_back(ParseSetting(value()));
        } else if (argument == "--block") {
            options.blockSize = static_cast<int>(ParseInteger(value(), argument, 1, 65536));
        } else if (argument == "--rate") {
            options.sampleRate = ParseFloat(value(), argument);
            if (options.sampleRate < 1000.0f || options.sampleRate > 1536000.0f)
                throw HostUsageError("--rate takes a sample rate from 1000 to 1536000 Hz");
        } else if (argument == "--in-place") {
            options.inPlace = true;
        } else if (argument == "--accumulate") {
            options.accumulate = true;
        } else if (argument == "--idle-ms") {
            options.idleMs = static_cast<int>(ParseInteger(value(), argument, 0, 600000));
        } else if (argument == "--show") {
            options.show = true;
        } else if (argument == "--click") {
            const std::string point = value();
            const std::size_t comma = point.find(',');
            if (comma == std::string::npos)
                throw HostUsageError("--click needs X,Y, not '" + point + "'");
            options.clicks.push_back({static_cast<int>(ParseInteger(point.substr(0, comma), argument, 0, 32767)),
                                      static_cast<int>(ParseInteger(point.substr(comma + 1), argument, 0, 32767))});
        } else if (argument == "--compensate") {
            options.compensate = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            throw HostUsageError("unknown option " + argument);
        } else if (options.command.empty()) {
            options.command = argument;
        } else {
            options.positionals.push_back(argument);
        }
    }
    if (options.command.empty())
        throw HostUsageError("no command given");
    if (options.inPlace && options.accumulate)
        throw HostUsageError("--accumulate adds into separate output buffers; it cannot be used with --in-place");
    return options;
}

const char* HostOptions::Usage() {
    return "Usage: thrumvane-host COMMAND MODULE [ARGUMENTS] [OPTIONS]\n"
           "\n"
           "Loads any VST 2 module (.so) through its entry (VSTPluginMain, else main) and drives it\n"
           "through the VST 2 binary interface.\n"
           "\n"
           "Commands:\n"
           "  info MODULE                  Describe the plug-in: names, unique id, inputs, outputs,\n"
           "                               flags, latency, every parameter (name, label, display\n"
           "                               text, normalized value) and every program.\n"
           "  process MODULE IN.wav OUT.wav\n"
           "                               Run a WAV file through the plug-in at the file's sample\n"
           "                               rate and write the plug-in's outputs, in the input's\n"
           "                               sample format, to OUT.wav.\n"
           "  chunk save MODULE FILE       Write the plug-in's chunk (after the settings options)\n"
           "                               to FILE.\n"
           "  chunk load MODULE FILE       Load FILE as the plug-in's chunk, then describe it as\n"
           "                               info does.\n"
           "  editor MODULE [OUT.png]      Open the plug-in's editor in an X11 window (DISPLAY, or\n"
           "                               xvfb-run for none), idle it, then write its picture to\n"
           "                               OUT.png; with --show, keep it open until the window is\n"
           "                               closed, then write the picture if OUT.png was given.\n"
           "  help                         This text.\n"
           "\n"
           "Settings (applied in this order: program, chunk, parameter values):\n"
           "  --program N                  Select program N (numbered from 0).\n"
           "  --chunk FILE                 Load FILE as the plug-in's chunk (info, process).\n"
           "  --set KEY=VALUE              Set one parameter; KEY is its index or its name as info\n"
           "                               lists it (case does not matter), VALUE its normalized\n"
           "                               value from 0 to 1. May be repeated.\n"
           "  --bank                       Chunks hold the whole bank of programs; without it they\n"
           "                               hold the current program.\n"
           "\n"
           "Processing:\n"
           "  --block N                    Frames per process call, 1 to 65536 (default 512).\n"
           "  --in-place                   Give the plug-in the same buffers for input and output.\n"
           "  --accumulate                 Use the accumulating process call into silent outputs\n"
           "                               (the plug-in's replacing call otherwise, when it has one).\n"
           "  --compensate                 Remove the plug-in's latency (initial delay) from the\n"
           "                               output, which keeps the input's length.\n"
           "  --rate HZ                    Sample rate for info, chunk and editor (default 44100).\n"
           "\n"
           "Editor:\n"
           "  --idle-ms N                  Idle the editor N ms before the picture (default 500).\n"
           "  --show                       Keep the editor open until its window is closed.\n"
           "  --click X,Y                  After idling, click the editor at X,Y and idle again\n"
           "                               (Windows build). May be repeated.\n"
           "\n"
           "A mono file feeds every input of a plug-in with more inputs; surplus file channels\n"
           "are left out.\n"
           "\n"
           "Exit status: 0 success, 1 failure, 2 bad command line.\n"
           "\n"
           "Examples:\n"
           "  thrumvane-host info ThrumvaneVST.so\n"
           "  thrumvane-host process ThrumvaneVST.so in.wav out.wav --program 3 --block 256\n"
           "  thrumvane-host chunk save ThrumvaneVST.so bank.chunk --bank\n"
           "  xvfb-run -a thrumvane-host editor ThrumvaneVST.so editor.png\n";
}

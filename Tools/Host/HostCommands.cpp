/*
 * Carries out the host's commands: describing a plug-in, rendering a WAV file, saving or loading a
 * chunk and showing or picturing the editor. Run picks a handler by name, and each handler checks
 * its arguments, loads the module, creates the plug-in, starts it and applies the user's settings
 * before its own work. Results go to one stream and warnings to the other. A handler returns 0 or
 * throws: HostUsageError for a wrong command line, other exceptions for failures during the work.
 */
#include "Tools/Host/HostCommands.h"

#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/Host/VstModule.h"
#include "Platform/VstSdk/VstOpcodes.h"
#include "Tools/Host/BlockRenderer.h"
#include "Tools/Host/EditorPicture.h"
#include "Tools/Host/EditorWindow.h"
#include "Tools/Host/HostUsageError.h"
#include "Tools/Host/WavFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// ReadChunkFile tests this limit before it allocates; a file of exactly 64 MiB still passes.
constexpr std::size_t kMaxChunkBytes = 64u << 20;

// The position is the category number Describe looks up, so entries must not be reordered.
const char* kCategories[] = {"unknown",     "effect",          "synth",       "analysis", "mastering", "spatializer",
                             "room effect", "surround effect", "restoration", "offline",  "shell",     "generator"};

// Taking unsigned char matters: std::tolower is undefined for negative values, which a plain char
// above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only spaces are cut, at both ends. Text made of nothing but spaces becomes empty, and this is
// tested first because the length sum relies on finding a character.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Reads the id from its highest byte down, so 0x41426364 gives 'ABcd'. One unprintable byte drops
// the whole text. The closing space is part of the result because Describe puts the hex form
// straight after it.
std::string FourCC(VstInt32 id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<std::uint32_t>(id) >> shift) & 0xFF);
        if (!std::isprint(static_cast<unsigned char>(c)))
            return {};
        text += c;
    }
    return "'" + text + "' ";
}

std::string Hex(VstInt32 value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Each name brings its own leading space, to follow the hex value directly. Bits outside the table
// add no name and show only in that hex value.
std::string FlagNames(VstInt32 flags) {
    static const std::pair<VstInt32, const char*> kNames[] = {
        {effFlagsHasEditor, "editor"},         {effFlagsCanMono, "mono"},  {effFlagsCanReplacing, "replacing"},
        {effFlagsProgramChunks, "chunks"},     {effFlagsIsSynth, "synth"}, {effFlagsNoSoundInStop, "no-sound-in-stop"},
        {effFlagsCanDoubleReplacing, "double"}};
    std::string text;
    for (const auto& [flag, name] : kNames)
        if (flags & flag)
            text += std::string(" ") + name;
    return text;
}

std::vector<unsigned char> ReadChunkFile(const std::string& path) {
    // Opening at the end makes tellg give the file's size; the seek below returns to the start
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read chunk file " + path);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxChunkBytes)
        throw std::runtime_error(path + " is larger than any chunk this host loads (64 MiB)");
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw std::runtime_error("cannot read chunk file " + path);
    return bytes;
}

void WriteChunkFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors while they can still be reported. A file that failed to
    // open is caught here too, since the stream stays in its failed state.
    if (!out.flush())
        throw std::runtime_error("cannot write chunk file " + path);
}

// Turns a key from the command line into a parameter index. A key of digits alone is taken as an
// index, even if some parameter has that name; anything else, such as "-1", is looked up as a
// name.
VstInt32 FindParameter(VstHostedPlugin& plugin, const std::string& key) {
    const VstInt32 count = plugin.effect().numParams;
    // The test for an empty key is needed because all_of is true for an empty range.
    if (!key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const long index = std::strtol(key.c_str(), nullptr, 10);
        // A number too large for long comes back from strtol as the largest long, so it is refused
        // here as well.
        if (index >= count)
            throw std::runtime_error("parameter " + key + " does not exist: the plug-in has " + std::to_string(count) +
                                     " parameters");
        return static_cast<VstInt32>(index);
    }
    VstInt32 found = -1;
    // The search goes on after a match so that a second one is noticed. Case and outer spaces do
    // not count: "Gain " and "gain" are the same name, and asking for either is then ambiguous.
    for (VstInt32 i = 0; i < count; ++i) {
        if (Lower(Trim(plugin.parameterName(i))) != Lower(Trim(key)))
            continue;
        if (found >= 0)
            throw std::runtime_error("parameter name '" + key + "' is ambiguous; give its index");
        found = i;
    }
    if (found < 0)
        throw std::runtime_error("the plug-in has no parameter named '" + key + "' (see info)");
    return found;
}

void LoadChunk(VstHostedPlugin& plugin, const std::string& path, bool bank, std::ostream& err) {
    if (!plugin.hasFlag(effFlagsProgramChunks))
        err << "warning: the plug-in does not declare chunks; loading it anyway\n";
    // Options speak of a bank while setChunk is told whether the chunk is a single program, hence
    // the negation. An unreadable file throws, but a plug-in's answer of 0 only warns and the
    // command carries on.
    if (plugin.setChunk(ReadChunkFile(path), !bank) == 0)
        err << "warning: the plug-in answered 0 to the chunk from " << path << "\n";
}

// Program, then chunk, then parameter values, as the help text promises.
void ApplySettings(VstHostedPlugin& plugin, const HostOptions& options, std::ostream& err) {
    // A negative program means none was asked for and leaves the plug-in's current one alone.
    if (options.program >= 0) {
        if (options.program >= plugin.effect().numPrograms)
            throw std::runtime_error("program " + std::to_string(options.program) +
                                     " does not exist: the plug-in has " + std::to_string(plugin.effect().numPrograms) +
                                     " programs");
        plugin.setProgram(options.program);
    }
    if (!options.chunkFile.empty())
        LoadChunk(plugin, options.chunkFile, options.bank, err);
    // Parameter values come last so that neither the program change nor the chunk can overwrite
    // them. Each key is looked up just before its value is set, so an unknown key throws after the
    // earlier ones have taken effect.
    for (const auto& setting : options.settings)
        plugin.setParameter(FindParameter(plugin, setting.key), setting.value);
}

void Describe(VstHostedPlugin& plugin, const VstModule& module, std::ostream& out) {
    AEffect& e = plugin.effect();
    const VstInt32 category = plugin.category();
    // The plug-in supplies this number, so both ends are checked before it indexes the table;
    // others print as "?".
    const char* categoryName =
        (category >= 0 && category < static_cast<VstInt32>(std::size(kCategories))) ? kCategories[category] : "?";
    out << "Module:         " << module.path() << " (entry " << module.entryName() << ")\n"
        << "Effect:         " << plugin.effectName() << "\n"
        << "Vendor:         " << plugin.vendorString() << "\n"
        << "Product:        " << plugin.productString() << "\n"
        << "Vendor version: " << plugin.vendorVersion() << "\n"
        << "Unique id:      " << FourCC(e.uniqueID) << Hex(e.uniqueID) << "\n"
        << "VST version:    " << plugin.vstVersion() << "\n"
        << "Category:       " << category << " (" << categoryName << ")\n"
        << "Inputs:         " << e.numInputs << "\n"
        << "Outputs:        " << e.numOutputs << "\n"
        << "Flags:          " << Hex(e.flags) << FlagNames(e.flags) << "\n"
        << "Latency:        " << e.initialDelay << " samples\n"
        << "Parameters:     " << e.numParams << "\n";
    for (VstInt32 i = 0; i < e.numParams; ++i) {
        char line[256];
        std::snprintf(line, sizeof(line), "  %3d  %-24s %-12s %-8s %.6f%s\n", i, plugin.parameterName(i).c_str(),
                      plugin.parameterDisplay(i).c_str(), plugin.parameterLabel(i).c_str(), plugin.getParameter(i),
                      plugin.canBeAutomated(i) ? "" : "  (not automatable)");
        out << line;
    }
    out << "Programs:       " << e.numPrograms << " (current " << plugin.program() << ": " << plugin.programName()
        << ")\n";
    for (VstInt32 p = 0; p < e.numPrograms; ++p) {
        char line[128];
        std::snprintf(line, sizeof(line), "  %3d  %s\n", p, plugin.programName(p).c_str());
        out << line;
    }
}

// Handlers call this before loading a module, so a mistyped command line never runs plug-in code.
void NeedPositionals(const HostOptions& options, std::size_t count, const char* form) {
    if (options.positionals.size() != count)
        throw HostUsageError(std::string("usage: thrumvane-host ") + form);
}

int RunInfo(const HostOptions& options, std::ostream& out, std::ostream& err) {
    NeedPositionals(options, 1, "info MODULE [OPTIONS]");
    VstModule module(options.positionals[0]);
    // Locals are destroyed in reverse order, so the plug-in goes before the module that holds its
    // code. The other handlers keep the same order of declarations.
    VstHostedPlugin plugin(module);
    plugin.start(options.sampleRate, options.blockSize);
    ApplySettings(plugin, options, err);
    // Describing after the settings are applied shows the values the plug-in really holds,
    // including how it took a chunk or program.
    Describe(plugin, module, out);
    return 0;
}

int RunProcess(const HostOptions& options, std::ostream& out, std::ostream& err) {
    NeedPositionals(options, 3, "process MODULE IN.wav OUT.wav [OPTIONS]");
    // The audio is read before the module is loaded, so a bad input file fails early.
    WavFile in = WavFile::Read(options.positionals[1]);
    VstModule module(options.positionals[0]);
    VstHostedPlugin plugin(module);
    const VstInt32 inputs = plugin.effect().numInputs;
    // A plug-in without inputs, as a synth may be, gives no warning: no file channel could be used
    // anyway.
    if (static_cast<VstInt32>(in.channels.size()) > inputs && inputs > 0)
        err << "warning: " << in.channels.size() << " file channels, " << inputs
            << " plug-in inputs; the surplus channels are left out\n";
    // The plug-in runs at the file's sample rate; options.sampleRate is not used by this command.
    plugin.start(static_cast<float>(in.sampleRate), options.blockSize);
    ApplySettings(plugin, options, err);
    BlockRenderer renderer(plugin, {options.blockSize, options.inPlace, options.accumulate, options.compensate});
    WavFile result;
    result.sampleRate = in.sampleRate;
    result.format = in.format;
    result.channels = renderer.Render(in.channels);
    plugin.suspend();
    result.Write(options.positionals[2]);
    out << "Processed " << in.GetNumFrames() << " frames at " << in.sampleRate << " Hz in blocks of "
        << options.blockSize << (options.inPlace ? " in place" : "") << " into " << options.positionals[2] << " ("
        << result.channels.size() << " channels, latency " << plugin.effect().initialDelay << " samples"
        << (options.compensate ? " removed" : "") << ")\n";
    return 0;
}

// Here the positionals are the action, the module and the chunk file, so the module is at index 1
// and not 0. The action is tested only after the count, which guarantees there is one.
int RunChunk(const HostOptions& options, std::ostream& out, std::ostream& err) {
    if (options.positionals.size() != 3 || (options.positionals[0] != "save" && options.positionals[0] != "load"))
        throw HostUsageError("usage: thrumvane-host chunk save|load MODULE FILE [OPTIONS]");
    const std::string& file = options.positionals[2];
    VstModule module(options.positionals[1]);
    VstHostedPlugin plugin(module);
    plugin.start(options.sampleRate, options.blockSize);
    if (options.positionals[0] == "load") {
        // The file's chunk goes in before the other settings, so a program, a further chunk or
        // parameter values from the options are applied on top of it.
        LoadChunk(plugin, file, options.bank, err);
        ApplySettings(plugin, options, err);
        Describe(plugin, module, out);
        return 0;
    }
    // Settings are applied before the chunk is fetched, so the saved state includes them.
    ApplySettings(plugin, options, err);
    const std::vector<unsigned char> chunk = plugin.getChunk(!options.bank);
    // Checked before the file is opened, because opening truncates: an existing file survives a
    // plug-in that gives nothing.
    if (chunk.empty())
        throw std::runtime_error("the plug-in gave no chunk");
    WriteChunkFile(file, chunk);
    out << "Saved " << (options.bank ? "bank" : "program") << " chunk of " << chunk.size() << " bytes to " << file
        << "\n";
    return 0;
}

int RunEditor(const HostOptions& options, std::ostream& out, std::ostream& err) {
    // The picture's path may be left out only with the show option; then the window is the only
    // result.
    if (options.positionals.size() != 2 && !(options.show && options.positionals.size() == 1))
        throw HostUsageError("usage: thrumvane-host editor MODULE OUT.png [OPTIONS], or editor MODULE --show");
    VstModule module(options.positionals[0]);
    VstHostedPlugin plugin(module);
    plugin.start(options.sampleRate, options.blockSize);
    ApplySettings(plugin, options, err);
    // Declared after the plug-in, so on every way out, exceptions included, the editor is closed
    // while the plug-in still exists.
    EditorWindow window(plugin);
    // This first wait gives the editor time to draw. Each click is followed by another of the same
    // length, so the picture shows its effect and a close by the user stops further clicks.
    bool open = window.IdleFor(options.idleMs);
    for (const HostOptions::Point& point : options.clicks) {
        if (!open)
            break;
        window.Click(point.x, point.y);
        open = window.IdleFor(options.idleMs);
    }
    // Runs in slices of about a second for as long as the user keeps the window open; IdleFor
    // returns early on a close.
    while (options.show && open)
        open = window.IdleFor(1000);
    // Once the user has closed the window no picture is taken, and the command still returns 0.
    if (options.positionals.size() == 2 && open) {
        EditorPicture::WritePng(window.Capture(), options.positionals[1]);
        out << "Wrote the editor (" << window.GetWidth() << " x " << window.GetHeight() << ") to "
            << options.positionals[1] << "\n";
    }
    return 0;
}

} // namespace

int HostCommands::Run(const HostOptions& options, std::ostream& out, std::ostream& err) {
    // Help is answered without loading a module.
    if (options.command == "help") {
        out << HostOptions::Usage();
        return 0;
    }
    if (options.command == "info")
        return RunInfo(options, out, err);
    if (options.command == "process")
        return RunProcess(options, out, err);
    if (options.command == "chunk")
        return RunChunk(options, out, err);
    if (options.command == "editor")
        return RunEditor(options, out, err);
    throw HostUsageError("unknown command '" + options.command + "'");
}

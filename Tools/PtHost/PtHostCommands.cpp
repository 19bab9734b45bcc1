#include "Tools/PtHost/PtHostCommands.h"

#include <sndfile.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtHostError.h"
#include "Tools/PtHost/PtHostLimits.h"
#include "Tools/PtHost/PtHostWindow.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"

namespace {

std::string FourChars(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = char((code >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return "'" + text + "'";
}

std::uint32_t ParseFourChars(const std::string& text) {
    if (text.size() != 4)
        throw PtHostError("not a four-character code: " + text);
    std::uint32_t code = 0;
    for (char c : text)
        code = (code << 8) | static_cast<unsigned char>(c);
    return code;
}

// A range bound as people write it ("1000000", "0.001", "-24").
std::string Number(double value) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return std::string(text, result.ptr);
}

std::string Names(const char* names) {
    std::string text = names ? names : "";
    for (char& c : text)
        if (c == '\n')
            c = '|';
    return "\"" + text + "\"";
}

// Samples by channel, then by frame. A default one has no channels, which RunPtHostProcess reads
// as no key given.
struct Audio {
    std::vector<std::vector<float>> channels;
    int sampleRate = 0;
};

Audio ReadWav(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), sf_close);
    if (!file)
        throw PtHostError("cannot read " + path + ": " + sf_strerror(nullptr));
    std::vector<float> interleaved(std::size_t(info.frames) * std::size_t(info.channels));
    sf_count_t frames = sf_readf_float(file.get(), interleaved.data(), info.frames);
    Audio audio{std::vector<std::vector<float>>(std::size_t(info.channels), std::vector<float>(std::size_t(frames))),
                info.samplerate};
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < info.channels; ++c)
            audio.channels[std::size_t(c)][std::size_t(i)] =
                interleaved[std::size_t(i) * std::size_t(info.channels) + std::size_t(c)];
    return audio;
}

void WriteWav(const std::string& path, const std::vector<std::vector<float>>& channels, int sampleRate) {
    SF_INFO info{};
    info.channels = int(channels.size());
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info), sf_close);
    if (!file)
        throw PtHostError("cannot write " + path + ": " + sf_strerror(nullptr));
    std::size_t frames = channels.empty() ? 0 : channels[0].size();
    std::vector<float> interleaved(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t c = 0; c < channels.size(); ++c)
            interleaved[i * channels.size() + c] = channels[c][i];
    if (sf_writef_float(file.get(), interleaved.data(), sf_count_t(frames)) != sf_count_t(frames))
        throw PtHostError("cannot write " + path);
}

std::int32_t FindTypeIndex(const PtModule& module, const std::string& type) {
    std::int32_t index = type.size() == 4 ? module.FindType(ParseFourChars(type)) : -1;
    if (index < 0 && !type.empty() && type.find_first_not_of("0123456789") == std::string::npos)
        index = std::stoi(type);
    if (index < 0 || index >= std::int32_t(module.GetTypes().size()))
        throw PtHostError("the module has no effect type " + type);
    return index;
}

void OpenModule(PtModule& module) {
    if (short result = module.Open(); result != 0)
        throw PtHostError("the module did not open: " + std::to_string(result));
    if (!module.GetGroup())
        throw PtHostError("the module opened without a process group");
}

void ListInstance(PtInstance& instance, std::ostream& out) {
    out << "  inputs " << instance.GetNumInputs() << " outputs " << instance.GetNumOutputs() << " side chain "
        << instance.GetSideChainInputIndex() << " latency " << instance.GetDelaySamples() << "\n";
    for (std::int32_t n = 1; n <= instance.GetNumControls(); ++n) {
        PtInstance::ControlDescription control = instance.DescribeControl(n);
        out << "  control " << n << " " << FourChars(control.id) << (control.type == 0 ? " discrete " : " continuous ")
            << FourChars(control.controlClass) << " " << Number(control.minimum) << ".." << Number(control.maximum)
            << " steps " << control.numSteps << (control.automatable ? " automatable" : "") << " "
            << Names(control.names.c_str()) << " = " << instance.GetValueText(n, 31) << "\n";
    }
    for (const PtInstance::MeterDescription& meter : instance.GetMeters())
        out << "  meter \"" << meter.name << "\" kind " << meter.kind << " orientation " << meter.orientation << "\n";
    for (const auto& [id, name] : instance.GetChunks())
        out << "  chunk " << FourChars(id) << " \"" << name << "\"\n";
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file)
        throw PtHostError("cannot write " + path);
}

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PtHostError("cannot read " + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

} // namespace

const char* PtHostUsage() {
    return "usage: thrumvane-pthost [--no-registration] MODULE info\n"
           "       thrumvane-pthost [--no-registration] MODULE process TYPE IN.wav OUT.wav [--key KEY.wav]\n"
           "           [--block N] [--rate HZ] [--set ID=VALUE]... [--bypass] [--settings-in FILE]\n"
           "           [--settings-out FILE]\n"
           "       thrumvane-pthost [--no-registration] MODULE view TYPE [--idle-ms N] [--show]\n"
           "           (an X11 window: DISPLAY, or run under xvfb-run)\n"
           "TYPE is an effect type id ('StRT') or its index; VALUE is a value text the control reads.\n";
}

PtHostCommandLine ParsePtHostCommandLine(const std::vector<std::string>& arguments) {
    PtHostCommandLine line;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw PtHostError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--no-registration")
            line.offerRegistration = false;
        else if (argument == "--key")
            line.key = value();
        else if (argument == "--block")
            line.blockSize = std::stoi(value());
        else if (argument == "--rate")
            line.sampleRate = std::stod(value());
        else if (argument == "--idle-ms")
            line.idleMs = std::stoi(value());
        else if (argument == "--show")
            line.show = true;
        else if (argument == "--bypass")
            line.bypass = true;
        else if (argument == "--settings-in")
            line.settingsIn = value();
        else if (argument == "--settings-out")
            line.settingsOut = value();
        else if (argument == "--set") {
            const std::string& setting = value();
            std::size_t equals = setting.find('=');
            if (equals == std::string::npos)
                throw PtHostError("--set wants ID=VALUE");
            line.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        } else if (argument.rfind("--", 0) == 0)
            throw PtHostError("unknown option " + argument);
        else
            positional.push_back(argument);
    }
    if (positional.size() < 2)
        throw PtHostError("a module and a command are needed");
    line.module = positional[0];
    line.command = positional[1];
    if (line.command == "info" && positional.size() == 2)
        return line;
    if (line.command == "process" && positional.size() == 5) {
        line.type = positional[2];
        line.input = positional[3];
        line.output = positional[4];
        if (line.blockSize <= 0)
            throw PtHostError("--block wants a positive number");
        return line;
    }
    if (line.command == "view" && positional.size() == 3) {
        line.type = positional[2];
        return line;
    }
    throw PtHostError("unknown command or wrong arguments");
}

int RunPtHostInfo(const PtHostCommandLine& line, std::ostream& out) {
    PtHostEnvironment environment({"", line.offerRegistration});
    PtModule module(environment, line.module);
    out << "module " << module.GetPath() << "\nregistered open and close: " << (module.Registered() ? "yes" : "no")
        << "\n";
    OpenModule(module);
    PlugInHostAbi::Group* group = module.GetGroup();
    out << "manufacturer " << Names(group->GetManufacturerNames()) << " " << FourChars(group->GetManufacturerId())
        << "\nplug-in " << Names(group->GetPlugInNames()) << " version " << group->GetPlugInVersion()
        << "\ngroup options";
    for (std::int32_t i = 0; i < group->GetNumGroupOptions(); ++i)
        out << " " << group->GetGroupOption(i);
    out << "\n";
    for (const PtModule::TypeDescription& type : module.GetTypes()) {
        out << "type " << type.index << " " << FourChars(type.info.typeId) << " product "
            << FourChars(type.info.productId) << " " << Names(type.info.names) << " options";
        for (std::int32_t option : type.options)
            out << " " << option;
        out << " stems " << type.info.inputFormat << " " << type.info.outputFormat << " " << type.info.sideChainFormat
            << " code " << FourChars(type.info.processCode);
        for (const std::string& text : type.texts)
            out << " text " << text;
        out << "\n";
        std::unique_ptr<PtInstance> instance = module.CreateInstance(type.index);
        ListInstance(*instance, out);
        for (const std::string& problem : PtHostLimits::CheckInstance(*instance))
            out << "  problem: " << problem << "\n";
    }
    for (const std::string& problem : PtHostLimits::CheckGroup(module))
        out << "problem: " << problem << "\n";
    module.Close();
    return 0;
}

int RunPtHostProcess(const PtHostCommandLine& line, std::ostream& out) {
    Audio input = ReadWav(line.input);
    Audio key;
    if (!line.key.empty())
        key = ReadWav(line.key);
    PtHostEnvironment environment({"", line.offerRegistration});
    PtModule module(environment, line.module);
    OpenModule(module);
    double rate = line.sampleRate > 0.0 ? line.sampleRate : input.sampleRate;
    std::unique_ptr<PtInstance> instance = module.CreateInstance(FindTypeIndex(module, line.type), rate);
    if (!line.settingsIn.empty())
        if (std::int32_t result = instance->RestoreSettings(ReadFile(line.settingsIn)); result != 0)
            throw PtHostError("the settings in " + line.settingsIn + " were refused: " + std::to_string(result));
    for (const auto& [id, text] : line.settings) {
        std::int32_t control = instance->FindControl(ParseFourChars(id));
        if (control == 0 || instance->SetValueText(control, text) != 0)
            throw PtHostError("cannot set " + id + " to " + text);
    }
    if (line.bypass)
        instance->SetBypass(true);
    if (!key.channels.empty())
        instance->SetSideChainConnected(true);
    std::vector<std::vector<float>> output;
    std::int64_t frames = instance->ProcessInBlocks(input.channels, output,
                                                    key.channels.empty() ? nullptr : &key.channels[0], line.blockSize);
    if (frames < 0)
        throw PtHostError("processing failed: " + std::to_string(frames));
    WriteWav(line.output, output, int(rate));
    if (!line.settingsOut.empty())
        WriteFile(line.settingsOut, instance->SaveSettings());
    out << "processed " << frames << " frames, latency " << instance->GetDelaySamples() << " samples\n";
    std::vector<PtInstance::MeterDescription> meters = instance->GetMeters();
    std::vector<PtInstance::MeterReading> readings = instance->ReadMeters();
    for (std::size_t i = 0; i < readings.size() && i < meters.size(); ++i)
        out << "meter \"" << meters[i].name << "\" "
            << (readings[i].clip ? std::string("clip") : std::to_string(readings[i].value / 2147483648.0)) << "\n";
    module.Close();
    return 0;
}

int RunPtHostView(const PtHostCommandLine& line, std::ostream& out) {
    PtHostEnvironment environment({"", line.offerRegistration});
    PtModule module(environment, line.module);
    OpenModule(module);
    std::unique_ptr<PtInstance> instance = module.CreateInstance(FindTypeIndex(module, line.type));
    {
        PtHostWindow window(*instance);
        out << "view " << window.GetWidth() << " x " << window.GetHeight() << "\n";
        if (line.show)
            while (window.IdleFor(1000)) {
            }
        else
            window.IdleFor(line.idleMs);
    }
    out << "redraw requests " << instance->RedrawRequests() << "\n";
    instance.reset();
    module.Close();
    return 0;
}

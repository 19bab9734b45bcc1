// ThrumvaneVST.so in a host written by others: Debian's Ardour 7, headless. Its VST scanner
// indexes the module; a Lua session on the Dummy backend (ThrumvaneVstArdourSession.lua) puts
// it on a stereo track fed by the backend's test signal, lists and sets its parameters, saves,
// reloads and exports. Cache, configuration and session stay in the test's scratch folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Tests/Support/RunProgram.h"
#include "Tests/Support/WavTestFile.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

const char* const kScanner = "/usr/lib/ardour7/ardour-vst-scanner";
const char* const kArdourLibraries = "/usr/lib/ardour7";
const char* const kLuaSession = "/usr/bin/ardour7-lua";
const char* const kTimeout = "/usr/bin/timeout";

// The settings made through Ardour: a factory program with look-ahead (so the render is
// delayed by a latency Ardour has to compensate), then a few parameters by index.
const char* const kProgram = "Brutal";
const std::vector<std::pair<int, float>> kSettings = {{0, 1.0f}, {11, 0.6f}, {14, 0.8f}, {18, 0.5f}};

// Ardour runs a track's plug-ins over silence before an export; our host's input gets the
// same lead, long enough for the parameter ramps and the detector to settle.
const std::size_t kLeadFrames = 96000;
const int kRate = 48000;

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The value of attribute name="..." in the first element of an XML text that has it.
std::string XmlAttribute(const std::string& text, const std::string& element, const std::string& name) {
    const std::size_t start = text.find("<" + element + " ");
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find('>', start);
    const std::size_t at = text.find(" " + name + "=\"", start);
    if (at == std::string::npos || at > end)
        return {};
    const std::size_t open = at + name.size() + 3;
    return text.substr(open, text.find('"', open) - open);
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// What a run of the session script printed.
struct SessionReport {
    bool done = false;
    std::vector<std::string> names;
    std::vector<double> values;
    long latency = -1;
    std::string uniqueId;
};

SessionReport ParseReport(const std::string& out) {
    SessionReport report;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.empty())
            continue;
        if (f[0] == "done")
            report.done = true;
        else if (f[0] == "parameter" && f.size() == 4) {
            report.names.push_back(f[2]);
            report.values.push_back(std::stod(f[3]));
        } else if (f[0] == "latency" && f.size() == 2)
            report.latency = std::stol(f[1]);
        else if (f[0] == "plugin" && f.size() == 4)
            report.uniqueId = f[2];
    }
    return report;
}

// The largest difference between a and b shifted by offset (b[i + offset] against a[i]), over
// every frame of a, and where it is.
struct Difference {
    double largest = 0.0;
    std::size_t channel = 0, frame = 0;
};

Difference Compare(const WavTestFile::Channels& a, const WavTestFile::Channels& b, std::size_t offset) {
    Difference d;
    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < a[c].size(); ++i) {
            const double x = std::fabs(double(a[c][i]) - b[c][i + offset]);
            if (x > d.largest)
                d = {x, c, i};
        }
    return d;
}

double Peak(const WavTestFile::Channels& channels) {
    double peak = 0.0;
    for (const auto& channel : channels)
        for (float x : channel)
            peak = std::max(peak, double(std::fabs(x)));
    return peak;
}

class ArdourHost : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kScanner) || !Exists(kLuaSession))
            GTEST_SKIP() << "Ardour 7 is not installed (" << kScanner << ", " << kLuaSession
                         << "); scripts/setup installs Debian's ardour package";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "Ardour cannot load a module built with a sanitizer runtime";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        GTEST_SKIP() << "Ardour cannot load a module built with a sanitizer runtime";
#endif
#endif
        char pattern[] = "/tmp/thrumvane-ardour-XXXXXX";
        mDir = mkdtemp(pattern);
        for (const char* sub :
             {"home", "config", "config/ardour7", "config/ardour7/export", "cache", "data", "vst", "renders"})
            mkdir(path(sub).c_str(), 0700);
        // Ardour reads the module from its own folder, as a user's plug-in folder. It takes an
        // index entry only when the module is older than the entry by a whole second.
        ASSERT_EQ(RunProgram({"/bin/cp", ThrumvaneModule::ModulePath(), path("vst")}).status, 0);
        const timespec minuteAgo[2] = {{time(nullptr) - 60, 0}, {time(nullptr) - 60, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, modulePath().c_str(), minuteAgo, 0), 0);
        mEnvironment = {
            "HOME=" + path("home"),          "XDG_CONFIG_HOME=" + path("config"), "XDG_CACHE_HOME=" + path("cache"),
            "XDG_DATA_HOME=" + path("data"), "LXVST_PATH=" + path("vst"),         "VST_PATH=" + path("vst")};
    }
    void TearDown() override {
        if (!mDir.empty())
            RunProgram({"/bin/rm", "-rf", mDir});
    }
    std::string path(const std::string& name) const { return mDir + "/" + name; }
    std::string modulePath() const { return path("vst/ThrumvaneVST.so"); }

    ProgramResult run(std::vector<std::string> arguments, int seconds, std::vector<std::string> extra = {}) {
        arguments.insert(arguments.begin(), {kTimeout, std::to_string(seconds)});
        std::vector<std::string> environment = mEnvironment;
        environment.insert(environment.end(), extra.begin(), extra.end());
        return RunProgram(arguments, environment);
    }

    // Runs Ardour's scanner over the module and gives the index file it wrote.
    std::string scan() {
        const ProgramResult r =
            run({kScanner, "-f", modulePath()}, 60, {std::string("LD_LIBRARY_PATH=") + kArdourLibraries});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        const std::string folder = path("cache/ardour7/vst");
        std::string index;
        if (DIR* dir = opendir(folder.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".v2i") == 0)
                    index = ReadWholeFile(folder + "/" + name);
            }
            closedir(dir);
        }
        return index;
    }

    // One run of the session script. Ardour 7.3 itself now and then dies of a corrupted heap
    // (its own plug-ins too, under valgrind neither shows a bad access), so a run killed by a
    // signal before it finished is made again from the start, twice at most.
    SessionReport session(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {kLuaSession, THRUMVANE_SOURCE_DIR
                                            "/Tests/VstSupport/Module/ThrumvaneVstArdourSession.lua"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        for (int attempt = 1;; ++attempt) {
            if (arguments[0] == "create")
                RunProgram({"/bin/rm", "-rf", arguments[1]});
            const ProgramResult r = run(command, 60);
            const SessionReport report = ParseReport(r.out);
            if (report.done || r.status < 128 || attempt == 3) {
                EXPECT_TRUE(report.done) << "status " << r.status << "\n" << r.out << r.err;
                return report;
            }
            std::printf("Ardour died (status %d) in attempt %d of %s; again\n", r.status, attempt,
                        arguments[0].c_str());
        }
    }

    std::string mDir;
    std::vector<std::string> mEnvironment;
};

TEST_F(ArdourHost, ScannerIndexesTheModuleAsItDescribesItself) {
    const std::string index = scan();
    ASSERT_FALSE(index.empty()) << "the scanner wrote no index";
    VstHostedPlugin plugin(ThrumvaneModule::Module());
    EXPECT_EQ(XmlAttribute(index, "VST2Cache", "binary"), modulePath());
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "id"), std::to_string(plugin.effect().uniqueID));
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "name"), plugin.effectName());
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "creator"), plugin.vendorString());
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "category"), "Effect");
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "n_inputs"), std::to_string(plugin.effect().numInputs));
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "n_outputs"), std::to_string(plugin.effect().numOutputs));
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "is_instrument"), "0");
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "can_process_replace"), "1");
    EXPECT_EQ(XmlAttribute(index, "VST2Info", "has_editor"), plugin.hasFlag(effFlagsHasEditor) ? "1" : "0");
}

// The parameters Ardour lists before and after the reload are the module's own names and the
// values the module holds after the same settings; the reloaded session renders as the first,
// and both as our own host renders the recorded signal with the same settings.
TEST_F(ArdourHost, SessionListsSetsSavesReloadsAndRendersAsOurHost) {
    ASSERT_FALSE(scan().empty()) << "the scanner wrote no index";
    std::ofstream(path("config/ardour7/export/thrumvane-float.preset"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ExportPreset id=\"c0b3e7a2-5d0e-4c8e-9f41-7a1d2b3c4d5e\" name=\"Float WAV\">\n"
           // Ardour's own 32-bit float WAV format: no dither, no normalizing, no resampling.
           "  <ExportFormat id=\"20b4ab09-6452-4cb3-bd66-b921cdbd2942\"/>\n"
           "  <ExportFilename>\n"
           "    <Folder relative=\"0\" path=\""
        << path("renders")
        << "\"/>\n"
           "    <Field name=\"timespan\" enabled=\"1\"/>\n"
           "  </ExportFilename>\n"
           "</ExportPreset>\n";

    // The module's own view of the same settings.
    VstHostedPlugin plugin(ThrumvaneModule::Module());
    plugin.start(float(kRate), 512);
    int program = -1;
    for (VstInt32 p = 0; p < plugin.effect().numPrograms; ++p)
        if (plugin.programName(p) == kProgram)
            program = p;
    ASSERT_GE(program, 0);
    plugin.setProgram(program);
    std::vector<std::string> settingArguments = {kProgram}, hostArguments = {"--program", std::to_string(program)};
    for (const auto& [index, value] : kSettings) {
        plugin.setParameter(index, value);
        settingArguments.push_back(std::to_string(index) + "=" + std::to_string(value));
        hostArguments.insert(hostArguments.end(), {"--set", std::to_string(index) + "=" + std::to_string(value)});
    }
    std::vector<std::string> names;
    std::vector<double> values;
    for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
        names.push_back(plugin.parameterName(i));
        values.push_back(plugin.getParameter(i));
    }
    const long latency = plugin.effect().initialDelay;
    ASSERT_GT(latency, 0) << kProgram << " has look-ahead";

    std::vector<std::string> create = {"create", path("session"), "thrumvane", path("renders")};
    create.insert(create.end(), settingArguments.begin(), settingArguments.end());
    const SessionReport first = session(create);
    ASSERT_TRUE(first.done);
    // Ardour keeps the plug-in's state in the session as the module's chunk.
    EXPECT_NE(
        ReadWholeFile(path("session/thrumvane.ardour")).find("<chunk program=\"" + std::to_string(program) + "\">"),
        std::string::npos);
    const SessionReport second = session({"reload", path("session"), "thrumvane", path("renders")});
    ASSERT_TRUE(second.done);
    for (const SessionReport& report : {first, second}) {
        EXPECT_EQ(report.uniqueId, std::to_string(plugin.effect().uniqueID));
        EXPECT_EQ(report.names, names);
        ASSERT_EQ(report.values.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(report.values[i], values[i], 1e-6) << names[i];
        EXPECT_EQ(report.latency, latency);
    }

    std::uint32_t rate = 0;
    const WavTestFile::Channels dry = WavTestFile::Read(path("renders/dry.wav"), &rate);
    const WavTestFile::Channels wet = WavTestFile::Read(path("renders/wet.wav"));
    const WavTestFile::Channels reloaded = WavTestFile::Read(path("renders/wet-reloaded.wav"));
    ASSERT_EQ(dry.size(), 2u);
    EXPECT_EQ(rate, std::uint32_t(kRate));
    EXPECT_GT(Peak(dry), 0.1) << "the track recorded the Dummy backend's signal";
    ASSERT_EQ(wet.size(), 2u);
    ASSERT_EQ(wet[0].size(), dry[0].size());
    ASSERT_EQ(reloaded.size(), 2u);
    ASSERT_EQ(reloaded[0].size(), wet[0].size());
    EXPECT_GT(Compare(wet, dry, 0).largest, 0.1) << "the plug-in changes the sound";
    const Difference again = Compare(reloaded, wet, 0);
    EXPECT_LE(again.largest, 1e-6) << "channel " << again.channel << " frame " << again.frame;

    // Our host over the same recording, after the lead of silence and with a tail as long as
    // the latency; Ardour compensates the latency, our host does not.
    WavTestFile::Channels input(2);
    for (std::size_t c = 0; c < 2; ++c) {
        input[c].assign(kLeadFrames, 0.0f);
        input[c].insert(input[c].end(), dry[c].begin(), dry[c].end());
        input[c].insert(input[c].end(), std::size_t(latency), 0.0f);
    }
    WavTestFile::Write(path("host-in.wav"), input, kRate);
    std::vector<std::string> host = {THRUMVANE_HOST_TOOL, "process", ThrumvaneModule::ModulePath(), path("host-in.wav"),
                                     path("host-out.wav")};
    host.insert(host.end(), hostArguments.begin(), hostArguments.end());
    const ProgramResult r = RunProgram(host);
    ASSERT_EQ(r.status, 0) << r.err;
    const WavTestFile::Channels ours = WavTestFile::Read(path("host-out.wav"));
    ASSERT_EQ(ours.size(), 2u);
    ASSERT_EQ(ours[0].size(), input[0].size());
    const Difference d = Compare(wet, ours, kLeadFrames + std::size_t(latency));
    EXPECT_LE(d.largest, 1e-5) << "channel " << d.channel << " frame " << d.frame;
}

} // namespace

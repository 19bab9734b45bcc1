// thrumvane-pthost on the tests' own module: the listing and a WAV file through the gain.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Tests/Support/XvfbServer.h"

namespace {

// The exit status, or -1 if there is none, and what the tool printed.
struct ToolRun {
    int status;
    std::string output;
};

// Keeps the shell from splitting or expanding a path. The text must not contain a single quote
// itself.
std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Runs the tool through the shell. The environment text goes in front of the command, in the form
// NAME=value, and so applies to this run alone. Error output is merged in, so a failed check can
// print it.
ToolRun Tool(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " + Quote(THRUMVANE_PTHOST_TOOL) + " " + arguments + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0 at the end of the output. Reading to the end before pclose keeps
    // the tool from blocking on a full pipe.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        run.output.append(buffer.data(), n);
    int status = pclose(pipe);
    // The result of pclose is a wait status, not the exit code, and has to be unpacked. -1 cannot
    // be mistaken for the codes 1 and 2 tested below.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The process id in the name keeps test runs at the same time from overwriting each other's files.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("thrumvane-pthost-" + std::to_string(getpid()) + "-" + name);
}

// Writes float samples, so the file itself adds no rounding to what the gain test compares.
void WriteStereo(const std::filesystem::path& path, const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 48000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // An ASSERT leaves just this function; the calling test goes on.
    ASSERT_NE(file, nullptr);
    // The count is in frames, and a stereo frame is two samples.
    sf_writef_float(file, interleaved.data(), sf_count_t(interleaved.size() / 2));
    sf_close(file);
}

// Returns the samples interleaved. If the file cannot be opened the result is empty and channels
// is left untouched, so the caller must set it beforehand.
std::vector<float> ReadAll(const std::filesystem::path& path, int* channels) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> samples(std::size_t(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    *channels = info.channels;
    return samples;
}

} // namespace

TEST(PtHostTool, ListsTheGroupTypesAndControls) {
    // The listing must be the same whether or not the host offers the module its open and close
    // registration.
    for (const char* registration : {"", "--no-registration "}) {
        SCOPED_TRACE(registration);
        ToolRun run = Tool(std::string(registration) + Quote(THRUMVANE_TEST_GAIN_RTAS) + " info");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("type 0 'StTG' product 'TGan' \"Test Gain|TGain|TG\" options 8 30 5 stems 1 1 0 code "
                                  "'rt71' text MonoPageTables"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(
            run.output.find("control 2 'gain' continuous 'levl' -24..24 steps 480 automatable \"Gain|Gn\" = 0.0 dB"),
            std::string::npos);
        EXPECT_NE(run.output.find("chunk 'elck' \"Control Settings\""), std::string::npos);
        // The listing would name any broken limit as a problem, so the word must not appear.
        EXPECT_EQ(run.output.find("problem"), std::string::npos) << run.output;
    }
}

TEST(PtHostTool, ProcessesAFileWithSettingsAndSavesThem) {
    std::filesystem::path in = TempPath("in.wav"), out = TempPath("out.wav"), settings = TempPath("settings.bin");
    // 3000 frames of two channels.
    std::vector<float> signal(2 * 3000);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = float(0.5 * std::sin(double(i) * 0.01));
    WriteStereo(in, signal);

    // 3000 is not a multiple of the block size 700: four full blocks make 2800 frames, and the
    // last one has 200. The frame count and the file length below show that the rest is not lost
    // or padded.
    ToolRun run = Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " process StTG " + Quote(in) + " " + Quote(out) +
                       " --block 700 --set gain=-6 --settings-out " + Quote(settings));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("processed 3000 frames"), std::string::npos) << run.output;
    int channels = 0;
    std::vector<float> result = ReadAll(out, &channels);
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(result.size(), signal.size());
    // The odd step of 11 lands on left and right samples in turn. A gain of -6 dB is a factor of
    // about 0.501.
    for (std::size_t i = 0; i < signal.size(); i += 11)
        ASSERT_NEAR(result[i], signal[i] * std::pow(10.0, -6.0 / 20.0), 1e-6) << i;

    // The saved settings bring the gain back.
    run = Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " process 0 " + Quote(in) + " " + Quote(out) + " --settings-in " +
               Quote(settings));
    // This run names the type by its index instead of its id and sets no gain, so the lower level
    // can come only from the settings file.
    ASSERT_EQ(run.status, 0) << run.output;
    result = ReadAll(out, &channels);
    ASSERT_EQ(result.size(), signal.size());
    EXPECT_NEAR(result[100], signal[100] * std::pow(10.0, -6.0 / 20.0), 1e-6);

    for (const auto& path : {in, out, settings})
        std::filesystem::remove(path);
}

TEST(PtHostTool, OpensTheViewInAnX11WindowAndIdlesIt) {
    XvfbServer server;
    // Without a display server there is nothing to test against, so the test is skipped and not
    // failed.
    if (server.display().empty())
        GTEST_SKIP() << "no Xvfb";
    ToolRun run = Tool("view StTG --idle-ms 150 " + Quote(THRUMVANE_TEST_GAIN_RTAS));
    // Status 2 stands for a command line the tool does not accept, and 1 for one that it accepts
    // but cannot carry out.
    EXPECT_EQ(run.status, 2) << "the module comes first";
    run = Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " view StTG --idle-ms 150", "DISPLAY=" + server.display());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("view 200 x 100"), std::string::npos) << run.output;
    // The test view asks for a redraw on each idle once it sits in a window of the host.
    EXPECT_EQ(run.output.find("redraw requests 0"), std::string::npos) << run.output;

    // The empty DISPLAY replaces any the test run has inherited, so this fails on a desktop too.
    run = Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " view StTG", "DISPLAY=");
    EXPECT_EQ(run.status, 1) << "no display, no window";
}

// No arguments and an unknown command count as misuse and give 2. A module that cannot be loaded
// and a type that does not exist are found while working and give 1.
TEST(PtHostTool, RefusesBadCommandLines) {
    EXPECT_EQ(Tool("").status, 2);
    EXPECT_EQ(Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " dance").status, 2);
    EXPECT_EQ(Tool("/nonexistent/module.so info").status, 1);
    ToolRun run = Tool(Quote(THRUMVANE_TEST_GAIN_RTAS) + " process XXXX /nonexistent.wav /tmp/x.wav");
    EXPECT_EQ(run.status, 1);
}

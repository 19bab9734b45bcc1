// thrumvane-host run as a user runs it: its command line, what it prints and the WAV and chunk
// files it writes, checked against the test module's closed-form gains.
#include "Tests/Platform/VstSdk/Support/TestGainModule.h"
#include "Tests/Support/RunProgram.h"
#include "Tests/Support/WavTestFile.h"
#include "Tests/Support/XvfbServer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>

namespace {

using TestGainModule::LeftFactor;
using TestGainModule::RightFactor;

// Runs the host tool as a child process against the test gain module and checks exit status,
// printed text and written files. The fixture gives each test its own directory holding a stereo
// input WAV, and keeps the same samples in memory so that outputs can be compared with input times
// a known factor. Tests pass results between runs only through files in that directory, which is
// removed afterwards.
class HostTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run in parallel out of each other's
        // files.
        mDir =
            std::filesystem::temp_directory_path() / ("thrumvane-host-test-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(mDir);
        mIn = path("in.wav");
        for (std::size_t i = 0; i < kFrames; ++i) {
            // The channels differ in level, frequency and phase, so swapped or doubled channels
            // fail the comparison.
            mLeft.push_back(static_cast<float>(0.7 * std::sin(0.031 * static_cast<double>(i))));
            mRight.push_back(static_cast<float>(0.6 * std::cos(0.017 * static_cast<double>(i))));
        }
        WavTestFile::Write(mIn, {mLeft, mRight}, 48000);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string path(const std::string& name) const { return (mDir / name).string(); }

    ProgramResult host(std::initializer_list<std::string> arguments) const {
        // The tool's own path goes first, as RunProgram starts element 0.
        std::vector<std::string> argv{TestGainModule::HostToolPath()};
        argv.insert(argv.end(), arguments);
        return RunProgram(argv);
    }

    // The output file against input * factor, sample by sample, shifted by `shift` frames.
    void expectOutput(const std::string& file, double left, double right, std::size_t shift = 0) const {
        // An ASSERT that fails in here leaves only this helper; the calling test carries on with
        // its next statement.
        std::uint32_t rate = 0;
        const WavTestFile::Channels out = WavTestFile::Read(file, &rate);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(rate, 48000u);
        ASSERT_EQ(out[0].size(), kFrames);
        for (std::size_t i = 0; i < kFrames; ++i) {
            // With a shift of 48, output frame 0 must hold input frame 48, and frames 2953 to
            // 3000, which have no input left, must be silent.
            const double a = i + shift < kFrames ? mLeft[i + shift] : 0.0;
            const double b = i + shift < kFrames ? mRight[i + shift] : 0.0;
            ASSERT_NEAR(out[0][i], a * left, 1e-6) << "frame " << i;
            ASSERT_NEAR(out[1][i], b * right, 1e-6) << "frame " << i;
        }
    }

    // Not a multiple of the larger block sizes used: 64 leaves a last block of 57 frames, 37
    // leaves 4, and 4096 is never filled.
    static constexpr std::size_t kFrames = 3001;
    std::filesystem::path mDir;
    std::string mIn;
    std::vector<float> mLeft, mRight;
    const std::string mModule = TestGainModule::ModulePath();
};

TEST_F(HostTool, HelpDescribesEveryCommand) {
    // Asking for help is a success: the text goes to standard output with status 0, unlike a
    // missing command, which gives 2.
    for (const char* form : {"--help", "help"}) {
        const ProgramResult r = host({form});
        EXPECT_EQ(r.status, 0);
        for (const char* word : {"Usage:", "info MODULE", "process MODULE IN.wav OUT.wav", "chunk save", "chunk load",
                                 "--program", "--set KEY=VALUE", "--block", "--in-place"})
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

TEST_F(HostTool, InfoListsTheRecordParametersAndPrograms) {
    const ProgramResult r = host({"info", mModule});
    ASSERT_EQ(r.status, 0) << r.err;
    // The id is the four characters as bytes, 54 67 47 6E. The flags 0x39 are 0x01 + 0x08 + 0x10 +
    // 0x20, one bit for each of the four words after them. The whole text is matched, so column
    // spacing counts.
    for (const char* line :
         {"Effect:         Test Gain\n", "Vendor:         Thrumvane Tests\n", "Unique id:      'TgGn' 0x5467476E\n",
          "Inputs:         2\n", "Outputs:        2\n", "Latency:        44 samples\n",
          "Flags:          0x00000039 editor mono replacing chunks\n", "Parameters:     2\n",
          "Programs:       2 (current 0: Unity)\n", "    1  Quiet Left\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // The last column is the normalized value, the one --set takes: 0.666667 displays as 0.0 dB,
    // and 1 displays as 12.0 further down.
    EXPECT_NE(r.out.find("    0  Gain                     0.0          dB       0.666667"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("    1  Balance                  0            %        0.500000"), std::string::npos) << r.out;
}

TEST_F(HostTool, ProcessesOutOfPlaceInPlaceAndAccumulatingAlike) {
    // The factors take normalized gain and balance, in the order of parameters 0 and 1 set below.
    const double left = LeftFactor(0.5, 0.25), right = RightFactor(0.5, 0.25);
    // Each run must give the same samples, whatever the block size and whether the output is
    // separate, shared with the input or added to.
    const std::vector<std::vector<std::string>> runs = {
        {"--block", "64"}, {"--block", "37", "--in-place"}, {"--block", "1", "--accumulate"}, {"--block", "4096"}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string out = path("out" + std::to_string(i) + ".wav");
        // A parameter can be named or numbered: gain finds the one listed as Gain whatever its
        // case, and 1 is Balance.
        std::vector<std::string> argv{
            TestGainModule::HostToolPath(), "process", mModule, mIn, out, "--set", "gain=0.5", "--set", "1=0.25"};
        argv.insert(argv.end(), runs[i].begin(), runs[i].end());
        const ProgramResult r = RunProgram(argv);
        ASSERT_EQ(r.status, 0) << r.err;
        expectOutput(out, left, right);
    }
}

TEST_F(HostTool, ProgramsChunksAndLatencyCompensation) {
    const std::string out = path("out.wav");
    ASSERT_EQ(host({"process", mModule, mIn, out, "--program", "1"}).status, 0);
    // Program 1, Quiet Left, holds gain 1/3 and balance 0.75. Their factors must apply without any
    // --set.
    expectOutput(out, LeftFactor(1.0 / 3.0, 0.75), RightFactor(1.0 / 3.0, 0.75));

    // The module reports 48 samples at 48 kHz without delaying: compensation moves it earlier.
    ASSERT_EQ(host({"process", mModule, mIn, out, "--compensate", "--block", "100"}).status, 0);
    // The factors are 1 because the default program is Unity, so only the shift of 48 frames is
    // under test.
    expectOutput(out, 1.0, 1.0, 48);

    const std::string program = path("program.chunk"), bank = path("bank.chunk");
    // Only Gain is changed before saving.
    const ProgramResult saved = host({"chunk", "save", mModule, program, "--set", "Gain=0.25"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.out.find("program chunk of 36 bytes"), std::string::npos) << saved.out;
    ASSERT_EQ(host({"process", mModule, mIn, out, "--chunk", program}).status, 0);
    // The chunk brings back gain 0.25 along with the balance of 0.5 that was left at its default.
    expectOutput(out, LeftFactor(0.25, 0.5), RightFactor(0.25, 0.5));

    // Gain is set to 1 after choosing program 1, so the bank has to carry both the choice of
    // program and its edited value.
    ASSERT_EQ(host({"chunk", "save", mModule, bank, "--bank", "--program", "1", "--set", "0=1"}).status, 0);
    const ProgramResult loaded = host({"chunk", "load", mModule, bank, "--bank"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    // A fresh process starts at program 0 with 0.0 dB, so program 1 and 12.0 can only have come
    // from the bank file.
    EXPECT_NE(loaded.out.find("(current 1: Quiet Left)"), std::string::npos) << loaded.out;
    EXPECT_NE(loaded.out.find("Gain                     12.0"), std::string::npos) << loaded.out;
}

TEST_F(HostTool, MonoFileFeedsBothInputs) {
    const std::string mono = path("mono.wav"), out = path("out.wav");
    WavTestFile::Write(mono, {mLeft}, 48000);
    ASSERT_EQ(host({"process", mModule, mono, out}).status, 0);
    const WavTestFile::Channels result = WavTestFile::Read(out);
    ASSERT_EQ(result.size(), 2u);
    // Exact equality works here because the default gain is 1 and the file stores floats
    // unrounded.
    EXPECT_EQ(result[0], mLeft);
    EXPECT_EQ(result[1], mLeft);
}

TEST_F(HostTool, BadCommandLinesAndFailuresHaveTheirExitStatus) {
    const std::string out = path("out.wav");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Status 2 goes with a command line that is wrong in itself, such as a value outside 0 to 1.
    // Status 1 goes with a well-formed one that fails on the module or a file, such as a parameter
    // the module lacks.
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate", mModule}, 2, "unknown command"},
        {{"info"}, 2, "usage: thrumvane-host info"},
        {{"info", mModule, "--bogus"}, 2, "unknown option --bogus"},
        {{"process", mModule, mIn, out, "--set", "gain=2"}, 2, "from 0 to 1"},
        {{"process", mModule, mIn, out, "--set", "gain"}, 2, "KEY=VALUE"},
        {{"process", mModule, mIn, out, "--block", "0"}, 2, "--block"},
        {{"process", mModule, mIn, out, "--in-place", "--accumulate"}, 2, "--in-place"},
        {{"process", mModule, mIn, out, "--set", "volume=0.5"}, 1, "no parameter named 'volume'"},
        {{"process", mModule, mIn, out, "--set", "7=0.5"}, 1, "parameter 7 does not exist"},
        {{"process", mModule, mIn, out, "--program", "5"}, 1, "program 5 does not exist"},
        {{"process", mModule, path("missing.wav"), out}, 1, "cannot read"},
        {{"info", path("missing.so")}, 1, "cannot load"},
        {{"chunk", "load", mModule, path("missing.chunk")}, 1, "cannot read chunk file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{TestGainModule::HostToolPath()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult r = RunProgram(argv);
        EXPECT_EQ(r.status, c.status) << c.message;
        // Messages must arrive on standard error, not among the normal output.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // All process cases name this file, so none of them may have created it before failing.
    EXPECT_FALSE(std::filesystem::exists(out));
}

// RGB pixels (0xRRGGBB) of a PNG file; empty when it cannot be read.
std::vector<std::uint32_t> ReadPng(const std::string& file, unsigned& width, unsigned& height) {
    // libpng's simplified reader needs a zeroed structure with the version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {};
    // The format must be chosen between the two read calls: it makes libpng convert to 3 bytes a
    // pixel and decides the buffer size below.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the loop below relies on.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    width = image.width;
    height = image.height;
    std::vector<std::uint32_t> pixels;
    // Bytes C0 00 00 become 0xC00000.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back(static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return pixels;
}

TEST_F(HostTool, EditorOpensInAnX11WindowAndWritesItsPicture) {
    // The bare DISPLAY entry removes the variable from the child. This part comes first so that it
    // runs even where Xvfb is not installed.
    const ProgramResult headless =
        RunProgram({TestGainModule::HostToolPath(), "editor", mModule, path("x.png")}, {"DISPLAY"});
    EXPECT_EQ(headless.status, 1);
    EXPECT_NE(headless.err.find("no X display"), std::string::npos) << headless.err;

    // Has to stay alive until the tool has finished, as its destructor ends the display.
    XvfbServer server;
    if (server.display().empty())
        GTEST_SKIP() << "no Xvfb to open an editor in";
    const std::string picture = path("editor.png");
    const ProgramResult r = RunProgram(
        {TestGainModule::HostToolPath(), "editor", mModule, picture, "--set", "gain=0.5", "--idle-ms", "200"},
        {"DISPLAY=" + server.display()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("(240 x 120)"), std::string::npos) << r.out;
    unsigned width = 0, height = 0;
    // An unreadable picture leaves width at 0, so the ASSERTs below stop the test before it
    // indexes an empty vector.
    const std::vector<std::uint32_t> pixels = ReadPng(picture, width, height);
    ASSERT_EQ(width, 240u);
    ASSERT_EQ(height, 120u);
    EXPECT_EQ(pixels[0], 0xC00000u);
    // The index is row x 240 + column. With gain at 0.5 the colour changes at column 120, half the
    // width: 119 is still the left colour and 120 the right one, checked in the top and bottom
    // rows.
    EXPECT_EQ(pixels[119 * 240 + 119], 0xC00000u);
    EXPECT_EQ(pixels[120], 0x000080u);
    EXPECT_EQ(pixels[119 * 240 + 239], 0x000080u);
}

} // namespace

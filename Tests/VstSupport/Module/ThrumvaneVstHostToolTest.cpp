// ThrumvaneVST.so in the command-line host, as the demonstration runs it: the tone-burst
// generator, a factory program over a file, and the editor in an X11 window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/VstSdk/VstTypes.h"
#include "Tests/Support/RunProgram.h"
#include "Tests/Support/WavTestFile.h"
#include "Tests/Support/XvfbServer.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

// Runs the tone-burst generator and the plug-in host as child processes and judges them by exit
// status, file size and signal level. The fixture makes a directory in its constructor and deletes
// it in its destructor. The compression test writes a WAV file, sends it through a factory program
// and measures what comes back. The editor test takes the expected window size from an instance
// loaded in the test process itself.
std::string HostTool() { return THRUMVANE_HOST_TOOL; }
std::string ToneBurst() { return THRUMVANE_TONE_BURST; }

// Gives -1 when stat fails, so a missing file fails the exact and the greater-than size checks
// alike.
long FileSize(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

class ThrumvaneHostTool : public ::testing::Test {
protected:
    ThrumvaneHostTool() {
        // mkdtemp writes the chosen name over the six X, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/thrumvane-vst-tool-XXXXXX";
        mDir = mkdtemp(pattern);
    }
    ~ThrumvaneHostTool() override { RunProgram({"/bin/rm", "-rf", mDir}); }
    std::string path(const std::string& name) const { return mDir + "/" + name; }
    std::string mDir;
};

TEST_F(ThrumvaneHostTool, ToneBurstsAreWrittenAtTheAskedRate) {
    // At 48000 a burst with its gap is 36000 frames of 6 bytes each, which puts the expected size
    // at 1296044 bytes.
    const ProgramResult r = RunProgram({ToneBurst(), path("bursts.wav"), "48000"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Six bursts of 0.5 s and gaps of 0.25 s, stereo, 24 bits, after the 44-byte header.
    EXPECT_EQ(FileSize(path("bursts.wav")), 44 + 6 * (24000 + 12000) * 6);
    EXPECT_NE(RunProgram({ToneBurst(), path("x.wav"), "1000"}).status, 0);
    EXPECT_NE(RunProgram({ToneBurst()}).status, 0);
}

// Steady bursts at rising levels through a compressing program: louder bursts lose more.
TEST_F(ThrumvaneHostTool, FactoryProgramCompressesLouderBurstsMore) {
    const int rate = 44100;
    const double levels[] = {-40.0, -20.0, -6.0};
    WavTestFile::Channels in(2);
    // Each level lasts one second, so burst n starts at frame n * 44100. emplace_back returns the
    // new element, which puts the same sample into both channels.
    for (double level : levels)
        for (int i = 0; i < rate; ++i)
            in[0].push_back(in[1].emplace_back(
                static_cast<float>(std::pow(10.0, level / 20.0) * std::sin(2 * M_PI * 440.0 * i / rate))));
    WavTestFile::Write(path("in.wav"), in, rate);
    const ProgramResult r = RunProgram(
        {HostTool(), "process", ThrumvaneModule::ModulePath(), path("in.wav"), path("out.wav"), "--program", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    const WavTestFile::Channels out = WavTestFile::Read(path("out.wav"));
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), in[0].size());
    // Far below any real loss, so the first burst only sets the mark for the next.
    double previousLoss = -1e9;
    for (std::size_t burst = 0; burst < 3; ++burst) {
        // The last tenth of each second, settled.
        double peakIn = 0.0, peakOut = 0.0;
        // These 4410 frames hold 44 periods of 440 Hz, enough to find the sine's peak.
        for (int i = rate * 9 / 10; i < rate; ++i) {
            const std::size_t at = burst * rate + static_cast<std::size_t>(i);
            peakIn = std::max(peakIn, double(std::fabs(in[0][at])));
            peakOut = std::max(peakOut, double(std::fabs(out[0][at])));
        }
        // A burst that goes in at -6 dB and comes out at -10 dB has lost 4 dB.
        const double loss = ThrumvaneModule::Db(peakIn) - ThrumvaneModule::Db(peakOut);
        EXPECT_GT(loss, previousLoss) << "burst at " << levels[burst] << " dB";
        previousLoss = loss;
    }
}

TEST_F(ThrumvaneHostTool, EditorPictureInAnX11Window) {
    XvfbServer server;
    if (server.display().empty())
        GTEST_SKIP() << "no Xvfb to open an editor in";
    VstHostedPlugin plugin(ThrumvaneModule::Module());
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    ASSERT_NE(rect, nullptr);
    const std::string size =
        "(" + std::to_string(rect->right - rect->left) + " x " + std::to_string(rect->bottom - rect->top) + ")";
    const ProgramResult r = RunProgram(
        {HostTool(), "editor", ThrumvaneModule::ModulePath(), path("editor.png"), "--program", "5", "--idle-ms", "300"},
        {"DISPLAY=" + server.display()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(size), std::string::npos) << r.out;
    // The editor's artwork compresses to far more than a blank window would.
    EXPECT_GT(FileSize(path("editor.png")), 20000);
}

} // namespace

// ThrumvaneVST.so under host threads that break the rules or race each other: an autosave
// thread asks for chunks while the user interface thread sets programs, names and chunks and
// the audio thread processes; a host changes rate and block size while another thread
// processes. Run in the release build and under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

constexpr int kBlock = 256;
constexpr int kSaves = 3000;

// Processes until told to stop, counting blocks; false when any output sample was not finite.
bool ProcessUntil(VstHostedPlugin& plugin, const std::atomic<bool>& stop, std::atomic<int>& blocks,
                  int frames = kBlock) {
    StereoBuffer in(static_cast<std::size_t>(frames)), out(static_cast<std::size_t>(frames));
    bool finite = true;
    for (int block = 0; !stop; ++block, blocks.fetch_add(1)) {
        for (int i = 0; i < frames; ++i)
            in.left[static_cast<std::size_t>(i)] = in.right[static_cast<std::size_t>(i)] =
                static_cast<float>(0.7 * std::sin(0.013 * (block * frames + i)));
        plugin.processReplacing(in.channels(), out.channels(), frames);
        for (int i = 0; i < frames; ++i)
            finite = finite && std::isfinite(out.left[static_cast<std::size_t>(i)]) &&
                     std::isfinite(out.right[static_cast<std::size_t>(i)]);
    }
    return finite;
}

// Lets the audio thread get through at least one more block.
void AwaitBlock(const std::atomic<int>& blocks) {
    const int seen = blocks.load();
    while (blocks.load() == seen)
        std::this_thread::yield();
}

TEST(ThrumvaneVstHostileHostThreads, AutosaveReadsChunksWhileTheUserSetsProgramsAndChunks) {
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, kBlock);
    const std::vector<unsigned char> bank = plugin.getChunk(false);
    plugin.setProgram(9);
    const std::vector<unsigned char> preset = plugin.getChunk(true);
    plugin.setProgram(0);

    std::atomic<bool> stop{false};
    std::atomic<int> savesDone{0};
    std::atomic<int> blocks{0};
    bool finite = true;
    std::thread audio([&] { finite = ProcessUntil(plugin, stop, blocks); });
    AwaitBlock(blocks);
    std::thread autosave([&] {
        for (int round = 0; round < kSaves; ++round) {
            const std::vector<unsigned char> chunk = plugin.getChunk(round % 2 == 0);
            // Every chunk handed out is whole: a settings text that ends in its zero bytes.
            if (chunk.size() < 16 || chunk.back() != 0 || chunk.front() != '<')
                ADD_FAILURE() << "round " << round;
            plugin.programName(round % 21);
            plugin.program();
            savesDone.fetch_add(1);
        }
    });
    std::thread ui([&] {
        for (int round = 0; savesDone.load() < kSaves; ++round) {
            switch (round % 5) {
            case 0:
                plugin.setProgram(round % 21);
                break;
            case 1:
                plugin.setChunk(preset, true);
                break;
            case 2:
                plugin.setChunk(bank, false);
                break;
            case 3: {
                char name[24] = "Autosaved";
                plugin.dispatch(effSetProgramName, 0, 0, name);
                break;
            }
            default:
                plugin.programName();
                break;
            }
        }
    });
    autosave.join();
    ui.join();
    stop = true;
    audio.join();
    EXPECT_TRUE(finite);
    // The instance is whole afterwards: the bank it gives comes back as it went.
    const std::vector<unsigned char> after = plugin.getChunk(false);
    plugin.setChunk(after, false);
    EXPECT_EQ(plugin.getChunk(false).size(), after.size());
}

TEST(ThrumvaneVstHostileHostThreads, RateAndBlockChangesRaceTheAudioThread) {
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, 512);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    bool finite = true;
    std::thread audio([&] { finite = ProcessUntil(plugin, stop, blocks, 512); });
    const float rates[] = {8000.0f, 44100.0f, 96000.0f, 192000.0f, 384000.0f, 48000.0f};
    const VstInt32 sizes[] = {64, 4096, 1, 512, 65536, 777};
    for (int round = 0; round < 300; ++round) {
        AwaitBlock(blocks);
        plugin.setSampleRate(rates[round % 6]);
        plugin.setBlockSize(sizes[round % 6]);
    }
    stop = true;
    audio.join();
    EXPECT_TRUE(finite);
    // Still processing at the last rate and size, finitely.
    StereoBuffer in(777, 0.5f), out(777);
    plugin.processReplacing(in.channels(), out.channels(), 777);
    for (float sample : out.left)
        ASSERT_TRUE(std::isfinite(sample));
}

} // namespace

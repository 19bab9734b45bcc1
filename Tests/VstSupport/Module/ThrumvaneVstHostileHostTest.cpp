// ThrumvaneVST.so driven as a hostile or careless host would, through its binary interface only.
// This process replaces the global allocation operators (Tests/Process) as hosts that track
// their memory do: every block the module or the C++ runtime makes comes from them and must go
// back to them, and the module must take none of them for zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Tests/Process/ThreadAllocations.h"
#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using namespace ThrumvaneModule;

// A chunk's text without the object ids, which count on through the process.
std::string WithoutObjectIds(const std::vector<unsigned char>& chunk) {
    return std::regex_replace(std::string(chunk.begin(), chunk.end()), std::regex(" id=\"[0-9]+\""), "");
}

TEST(ThrumvaneVstHostileHost, LivesOnTheHostsOwnAllocationOperators) {
    const std::size_t before = AllocatedBytes();
    {
        VstHostedPlugin plugin(Module());
        // The instance's blocks are the host's.
        EXPECT_GT(AllocatedBytes(), before);
        plugin.start(48000.0f, 512);
        for (int program : {0, 7, 20}) {
            plugin.setProgram(program);
            const std::vector<unsigned char> bank = plugin.getChunk(false);
            const std::vector<unsigned char> preset = plugin.getChunk(true);
            ASSERT_FALSE(bank.empty());
            ASSERT_FALSE(preset.empty());
            plugin.setChunk(bank, false);
            plugin.setChunk(preset, true);
            EXPECT_FALSE(plugin.programName().empty());
        }
        StereoBuffer in(512, 0.25f), out(512);
        for (int block = 0; block < 20; ++block)
            plugin.processReplacing(in.channels(), out.channels(), 512);
        for (float sample : out.left)
            ASSERT_TRUE(std::isfinite(sample));
    }
    // A second instance after the first has gone reads the same state from fresh, dirty memory.
    VstHostedPlugin first(Module());
    VstHostedPlugin second(Module());
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(first.getParameter(i), second.getParameter(i)) << i;
    EXPECT_EQ(WithoutObjectIds(first.getChunk(true)), WithoutObjectIds(second.getChunk(true)));
}

// Hands the host's own bytes over, as a host does, without a copy of ours in between.
void SetChunkInPlace(VstHostedPlugin& plugin, std::vector<unsigned char>& chunk, bool preset) {
    plugin.dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
}

TEST(ThrumvaneVstHostileHost, PaddedAndOversizeChunksLoadInBoundedMemoryOrAreRefused) {
    constexpr std::size_t kMiB = 1u << 20;
    struct Case {
        const char* name;
        bool preset;
        std::size_t padding; // line breaks after the chunk's text
        bool loads;          // whether the programs it carries are taken
    } cases[] = {
        {"bank and 12 MiB of line breaks", false, 12 * kMiB, true},
        {"program and 12 MiB of line breaks", true, 12 * kMiB, true},
        {"bank and 64 MiB of line breaks", false, 64 * kMiB, false},
    };
    VstHostedPlugin source(Module());
    char name[24] = "Padded";
    source.setProgram(4);
    source.dispatch(effSetProgramName, 0, 0, name);
    for (const Case& c : cases) {
        std::vector<unsigned char> chunk = source.getChunk(c.preset);
        // Its zero bytes go (a program's text ends in a zero byte and a line break of its own),
        // or the text would end before the padding.
        while (!chunk.empty() && chunk.back() == 0)
            chunk.pop_back();
        if (c.preset)
            chunk.resize(chunk.size() - 2);
        chunk.insert(chunk.end(), c.padding, '\n');
        chunk.push_back(0);

        VstHostedPlugin plugin(Module());
        plugin.setProgram(4);
        const std::string ownName = plugin.programName(4);
        const auto start = std::chrono::steady_clock::now();
        const std::size_t peak = PeakAllocatedDuring([&] { SetChunkInPlace(plugin, chunk, c.preset); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %zu bytes, peak %.1f MiB over the text, %.3f s\n", c.name, chunk.size(),
                    static_cast<double>(peak) / kMiB, seconds);
        EXPECT_LT(peak, 3 * chunk.size() + 4 * kMiB) << c.name;
        if (!c.preset) {
            EXPECT_EQ(plugin.programName(4), c.loads ? "Padded" : ownName) << c.name;
        }
        // The instance carries on: its own chunk comes back whole.
        const std::vector<unsigned char> after = plugin.getChunk(false);
        EXPECT_LT(after.size(), 4 * kMiB) << c.name;
    }
}

TEST(ThrumvaneVstHostileHost, CutProgramNamesEndWithinTheHostsLimit) {
    constexpr std::size_t kLimit = 24; // a program name's buffer, terminator included
    VstHostedPlugin plugin(Module());
    // Names from a bank chunk may be of any length.
    const std::string longName(40, 'L');
    std::vector<unsigned char> bank = plugin.getChunk(false);
    const std::string text =
        std::regex_replace(std::string(bank.begin(), bank.end()), std::regex("(<program number=\"0\" name=\")[^\"]*"),
                           "$1" + longName, std::regex_constants::format_first_only);
    bank.assign(text.begin(), text.end());
    SetChunkInPlace(plugin, bank, false);
    plugin.setProgram(0);
    struct Read {
        const char* name;
        VstInt32 opcode;
        VstInt32 index;
        VstIntPtr value;
    } reads[] = {{"current program", effGetProgramName, 0, 0}, {"program 0 by index", effGetProgramNameIndexed, 0, -1}};
    for (const Read& read : reads) {
        // A buffer larger than the limit, filled: the host reads up to the first zero byte.
        std::vector<char> buffer(kLimit + 16, '#');
        plugin.dispatch(read.opcode, read.index, read.value, buffer.data());
        const auto zero = std::find(buffer.begin(), buffer.end(), '\0');
        ASSERT_LT(zero - buffer.begin(), static_cast<std::ptrdiff_t>(kLimit)) << read.name;
        EXPECT_EQ(std::string(buffer.begin(), zero), longName.substr(0, kLimit - 1)) << read.name;
        EXPECT_EQ(std::string(buffer.begin() + kLimit, buffer.end()), std::string(16, '#')) << read.name;
    }
}

// The process's standard error goes nowhere while it lives: a host that shows no console.
class QuietStandardError {
public:
    QuietStandardError() : mSaved(dup(2)) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~QuietStandardError() {
        dup2(mSaved, 2);
        close(mSaved);
    }

private:
    int mSaved;
};

TEST(ThrumvaneVstHostileHost, RefusedChunksLeaveNothingBehind) {
    constexpr int kRefusals = 100000;
    VstHostedPlugin plugin(Module());
    // Ours by the maker's name, but a bank without its header: reported every time.
    const std::string text = "<!-- Quorbalix Audio Systems, but no bank -->\n<program number=\"0\" name=\"X\">\n";
    std::vector<unsigned char> chunk(text.begin(), text.end());
    chunk.push_back(0);
    const std::string name = plugin.programName(0);
    SetChunkInPlace(plugin, chunk, false); // whatever the first report keeps for good
    const std::size_t before = AllocatedBytes();
    const auto start = std::chrono::steady_clock::now();
    std::size_t peak = 0;
    {
        QuietStandardError quiet;
        peak = PeakAllocatedDuring([&] {
            for (int i = 0; i < kRefusals; ++i)
                SetChunkInPlace(plugin, chunk, false);
        });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t kept = AllocatedBytes() - before;
    std::printf("%d refusals: %zu bytes kept, peak %zu bytes, %.3f s\n", kRefusals, kept, peak, seconds);
    EXPECT_LT(kept, 4096u);
    EXPECT_LT(peak, 64u * 1024u);
    EXPECT_EQ(plugin.programName(0), name);
}

} // namespace

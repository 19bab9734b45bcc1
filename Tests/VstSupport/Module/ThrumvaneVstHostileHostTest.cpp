// ThrumvaneVST.so driven as a hostile or careless host would, through its binary interface only.
// This process replaces the global allocation operators (Tests/Process) as hosts that track
// their memory do: every block the module or the C++ runtime makes comes from them and must go
// back to them, and the module must take none of them for zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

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

} // namespace

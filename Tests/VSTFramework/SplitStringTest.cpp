/*
 * Runs SplitString over a table of texts, delimiter sets and keep-empty choices and compares the
 * pieces.
 */
#include <gtest/gtest.h>

#include "VSTFramework/Source/SplitString.h"

namespace {

using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* delimiters;
    bool keepEmpty;
    Pieces pieces;
};

TEST(SplitStringTest, CutsAtEveryDelimiter) {
    const SplitCase cases[] = {
        {"a;;b;", ";", false, {"a", "b"}},
        {"a;;b;", ";", true, {"a", "", "b", ""}},
        {"abc", ";", false, {"abc"}},
        {";a", ";", true, {"", "a"}},
        {";a", ";", false, {"a"}},
        {"a,b;c", ";,", false, {"a", "b", "c"}},
        {"", ";", true, {}},
        {nullptr, ";", true, {}},
        {";", ";", true, {"", ""}},
    };
    for (const SplitCase& c : cases) {
        // The leftover entry makes a row pass only if SplitString replaces what the vector held,
        // also for empty or null text.
        Pieces pieces{"stale"};
        SplitString(c.text, c.delimiters, pieces, c.keepEmpty);
        EXPECT_EQ(pieces, c.pieces) << (c.text ? c.text : "(null)") << " keepEmpty " << c.keepEmpty;
    }
}

} // namespace

/*
 * Pins down the text that failed checks produce: streamed details, a line break, then the
 * expression with its source path and line. It also shows that details cost nothing while a check
 * holds, and tests two allocation properties, distinct zero-size blocks and the per-thread
 * allocation count.
 */
#include "DizeZizaVod/Serialization/Assertion.h"
#include "DizeZizaVod/Serialization/OruException.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Tests/Process/ThreadAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts how often a Counted value is really formatted, which makes skipped formatting visible.
int gFormatted = 0;
struct Counted {};
std::ostream& operator<<(std::ostream& out, const Counted&) {
    ++gFormatted;
    return out << "counted";
}

TEST(Assertion, FailedCheckJoinsDetailsLineBreakAndLocation) {
    const int mCurIndex = 3, mSize = 3;
    // The check must stay exactly two lines below this one, since its own line number is part of
    // the expected message.
    const int line = __LINE__ + 2;
    try {
        ORU_CHECK(mCurIndex < mSize) << "ArchiveSequence: index exceeded stated size of sequence";
        FAIL() << "no throw";
    } catch (const Oru::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "ArchiveSequence: index exceeded stated size of sequence\n"
                                         "Expression 'mCurIndex < mSize' failed in Tests\\DizeZizaVod\\AssertionTest:" +
                                             std::to_string(line));
    }
}

TEST(Assertion, EmptyDetailsStartWithLineBreakAndParseFormQuotesPath) {
    const char* p = nullptr;
    try {
        // No details are streamed, so the message begins directly with the line break that
        // otherwise follows them.
        ORU_PARSE_CHECK(p);
        FAIL() << "no throw";
    } catch (const Serialization::XMLArchive::ParseException& e) {
        const std::string text = e.what();
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text[0], '\n');
        EXPECT_NE(text.find("Expression 'p' failed in 'Tests\\DizeZizaVod\\AssertionTest:"), std::string::npos);
    }
}

TEST(Assertion, DetailsAreFormattedOnlyOnFailure) {
    // Reset here because the counter outlives the test and would carry over when tests are
    // repeated in one process.
    gFormatted = 0;
    ORU_CHECK(true) << Counted() << 42 << 'x';
    EXPECT_EQ(gFormatted, 0);
    try {
        ORU_CHECK(false) << Counted() << ' ' << 42 << ' ' << 1.5;
    } catch (const Oru::Exception& e) {
        // "counted 42 1.5" is 14 characters, and the line break makes 15.
        EXPECT_EQ(std::string(e.what()).substr(0, 15), "counted 42 1.5\n");
    }
    EXPECT_EQ(gFormatted, 1);
}

TEST(Assertion, SourcePathUsesBackslashesWithoutExtension) {
    EXPECT_EQ(Oru::SourcePathForAssertion("DizeZizaVod/Serialization/XMLArchive.cpp"),
              "DizeZizaVod\\Serialization\\XMLArchive");
    EXPECT_EQ(Oru::SourcePathForAssertion("Kavrel/Source/KavrelWorkspace.h"), "Kavrel\\Source\\KavrelWorkspace");
}

TEST(Allocation, ZeroByteBlocksAreDistinct) {
    // Both blocks must be alive at the same time: the language promises different addresses just
    // for allocations that coexist.
    std::unique_ptr<char[]> a(new char[0]);
    std::unique_ptr<char[]> b(new char[0]);
    EXPECT_NE(a.get(), b.get());
}

TEST(Allocation, CountsThisThreadsAllocations) {
    const std::size_t before = ThreadAllocationCount();
    // A compiler may drop a matching new and delete altogether. Storing the pointer in a volatile
    // variable keeps the allocation observable, so the count rises by one.
    static int* volatile kept;
    kept = new int(1);
    delete kept;
    EXPECT_EQ(ThreadAllocationCount(), before + 1);
}

} // namespace

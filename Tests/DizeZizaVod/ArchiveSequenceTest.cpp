/*
 * Checks ArchiveSequence, which stores a counted list as an object holding a size and elements
 * named by their index. Some tests write a sequence and read it back, others feed handwritten text
 * to reach missing elements, wrong types and extreme sizes. A sequence enters its object when
 * constructed and leaves it when destroyed, so the braces in these tests decide where the archive
 * stands for the next read.
 */
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestSupport.h"
#include "Tests/Process/ThreadAllocations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ArchiveTest::Doc;
using ArchiveTest::FailsWith;
using ArchiveTest::Kind;
using ArchiveTest::TextReader;
using ArchiveTest::WriteText;

const char* const kExceeded = "ArchiveSequence: index exceeded stated size of sequence";
// Passed to FailsWith in place of its default path, because the index check sits in the sequence's
// source and not in that of XMLArchive.
const char* const kSequencePath = "DizeZizaVod\\Serialization\\ArchiveSequence";

// Builds the element that the ArchiveSequence constructor accepts; another type attribute makes it
// throw. The content is inserted as it is, so a caller can leave out the size or elements.
std::string Sequence(const std::string& name, const std::string& content) {
    return "<obj id=\"1\" name=\"" + name + "\" type=\"__archive_sequence__\">\n" + content + "</obj>\n";
}

TEST(ArchiveSequence, WritesSizeAndNumberedElementsAndRefusesOneTooMany) {
    std::string text = WriteText([](Serialization::XMLArchive& a) {
        Serialization::ArchiveSequence floats(a, "floats", 3);
        floats.WriteFloat(0.5);
        floats.WriteFloat(-1.0);
        floats.WriteFloat(2.0);
        // The fourth write would get index 3, and 3 < 3 fails. The exception is caught on the
        // spot, so the same archive can go on writing.
        EXPECT_TRUE(FailsWith([&] { floats.WriteFloat(3.0); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
        // flags is constructed while floats is still alive. Locals are destroyed in reverse order,
        // so flags ends before floats.
        Serialization::ArchiveSequence flags(a, "flags", 1);
        flags.WriteBool(true);
        EXPECT_TRUE(FailsWith([&] { flags.WriteBool(false); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
    });
    EXPECT_EQ(text.find("3.0000000000000000"), std::string::npos) << "the refused element is not written";

    TextReader r(text);
    Serialization::ArchiveSequence floats(r.archive, "floats");
    ASSERT_EQ(floats.GetSize(), 3);
    // The default 9.0 differs from the three stored values, so a lookup that falls back to it
    // can't pass for a successful read.
    EXPECT_EQ(floats.ReadFloat(0, 9.0), 0.5);
    EXPECT_EQ(floats.ReadFloat(1, 9.0), -1.0);
    EXPECT_EQ(floats.ReadFloat(2, 9.0), 2.0);
    EXPECT_TRUE(FailsWith([&] { floats.ReadFloat(3, 9.0); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
}

TEST(ArchiveSequence, ReadsGiveDefaultsForMissingElementsAndRefuseIndexesBeyondTheSize) {
    // The size says 2 but just element "0" is present, so index 1 is in range and missing: it
    // gives the default. "empty" has no size at all and counts as 0.
    TextReader r(
        Doc(Sequence("s", "<att name=\"__size__\" type=\"i\">2</att>\n<att name=\"0\" type=\"f\">0.25</att>\n") +
            Sequence("empty", "") + "<att name=\"after\" type=\"i\">7</att>\n"));
    {
        Serialization::ArchiveSequence s(r.archive, "s");
        EXPECT_EQ(s.GetSize(), 2);
        EXPECT_EQ(s.ReadFloat(0, 0.5), 0.25);
        EXPECT_EQ(s.ReadFloat(1, 0.5), 0.5);
        EXPECT_TRUE(s.ReadBool(1, true));
        EXPECT_TRUE(FailsWith([&] { s.ReadFloat(5, 0.5); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
        // Index 2 equals the size and is the first one refused, whatever default is passed.
        EXPECT_TRUE(FailsWith([&] { s.ReadBool(2, false); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
    }
    {
        Serialization::ArchiveSequence empty(r.archive, "empty");
        EXPECT_EQ(empty.GetSize(), 0);
    }
    // Each sequence left its object when it went.
    EXPECT_EQ(r.archive.ReadInt("after"), 7);
}

TEST(ArchiveSequence, AMissingOrMistypedSequenceLeavesTheReaderWhereItWas) {
    TextReader r(Doc("<obj id=\"1\" name=\"o\" type=\"Other\">\n</obj>\n<att name=\"after\" type=\"i\">7</att>\n"));
    // When a constructor throws, no destructor runs for that object. The failed constructor must
    // therefore leave the reader in the root by itself, which the final read of "after" confirms.
    EXPECT_TRUE(FailsWith([&] { Serialization::ArchiveSequence s(r.archive, "missing"); }, Kind::Oru,
                          "cant find node 'missing'", "objNode"));
    EXPECT_TRUE(FailsWith([&] { Serialization::ArchiveSequence s(r.archive, "o"); }, Kind::Oru,
                          "wrong type for object 'o', expected type to be '__archive_sequence__'",
                          "CheckObjectNodeType(objNode, type)"));
    EXPECT_EQ(r.archive.ReadInt("after"), 7);
}

TEST(ArchiveSequence, HugeAndNegativeSizesCostNothingAndReadOnlyDefaults) {
    TextReader r(Doc(Sequence("huge", "<att name=\"__size__\" type=\"i\">2147483647</att>\n") +
                     Sequence("negative", "<att name=\"__size__\" type=\"i\">-2147483648</att>\n")));
    {
        Serialization::ArchiveSequence huge(r.archive, "huge");
        EXPECT_EQ(huge.GetSize(), 2147483647);
        // Counted after the sequence has been opened, so the comparison covers the reads alone.
        // They go from index 2147483646 down to 2147482647, and none of these elements exists.
        const std::size_t before = ThreadAllocationCount();
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(huge.ReadFloat(2147483646 - i, 0.125), 0.125);
        EXPECT_EQ(ThreadAllocationCount(), before);
    }
    Serialization::ArchiveSequence negative(r.archive, "negative");
    // With a negative size not even index 0 is below it, so the read is refused instead of giving
    // the default.
    EXPECT_TRUE(FailsWith([&] { negative.ReadFloat(0, 0.0); }, Kind::Oru, kExceeded, "mCurIndex<mSize", kSequencePath));
}

TEST(ArchiveSequence, StoredAsAPlainObjectItKeepsOnlyItsSize) {
    // The text gets a size of 4 and no elements. The reader still accepts it, so the base class
    // stores the same type name that ArchiveSequence asks for.
    Serialization::ArchiveSequenceBase stored(4);
    const std::string text = WriteText([&](Serialization::XMLArchive& a) { stored.WriteObject(a, "seq"); });
    TextReader r(text);
    Serialization::ArchiveSequence back(r.archive, "seq");
    EXPECT_EQ(back.GetSize(), 4);
}

} // namespace

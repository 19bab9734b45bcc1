// Texts a host or a file may hand over: cut short, random, mutated, oversized, deeply nested.
// Every block is exactly the text's size, without a NUL after it, so the sanitizers see any read
// outside the text; the only exceptions allowed are the archive's own.
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestObjects.h"
#include "Support/ArchiveTestSupport.h"
#include "Support/ArchiveWalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

using ArchiveTest::Doc;
using ArchiveTest::Everything;
using ArchiveTest::FailsWith;
using ArchiveTest::Kind;
using ArchiveTest::TextReader;
using ArchiveTest::WriteText;

// A std::string keeps a NUL behind its characters, which would hide a read one byte past the end.
// The copy has no such byte.
void ScanAndWalkExact(const std::string& text) {
    std::unique_ptr<char[]> exact(new char[text.size()]);
    std::memcpy(exact.get(), text.data(), text.size());
    ArchiveTest::ScanAndWalk(exact.get(), text.size());
}

// The text is built on the first call and then reused, so repeated calls return equal text
// although object ids keep rising. Returning by value gives each caller its own copy to change.
std::string ValidText() {
    static const std::string text = [] {
        Everything all(2);
        ArchiveTest::Fill(all, 0);
        ArchiveTest::PointerHolder holder;
        holder.first = &all.child;
        return WriteText(
            [&](Serialization::XMLArchive& a) {
                all.WriteObject(a, "all");
                holder.WriteObject(a, "holder");
            },
            "T", false);
    }();
    return text;
}

TEST(XMLArchiveHostile, EveryCutOfAValidTextIsRefusedUntilTheRootIsClosed) {
    const std::string text = ValidText();
    // "</obj_archive>" has 14 characters, so this is the length up to and including its last '>'.
    // A line break and a NUL follow, and the texts cut after either of them must also load.
    const std::size_t closed = text.rfind("</obj_archive>") + 14;
    Everything expected(2);
    ArchiveTest::Fill(expected, 0);
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string cut = text.substr(0, length);
        if (length < closed) {
            ASSERT_THROW(TextReader{cut}, Serialization::XMLArchive::ParseException) << length;
            // The refused text is walked as well, to cover reads on an archive whose scan stopped
            // at this point.
            ScanAndWalkExact(cut);
        } else {
            TextReader r(cut);
            Everything back(2);
            back.ReadObject(r.archive, "all");
            ASSERT_TRUE(back.SameAs(expected)) << length;
        }
    }
}

TEST(XMLArchiveHostile, RandomAndMutatedTextsFailOnlyWithTheArchivesExceptions) {
    // The fixed seed repeats the same engine sequence on each run, so a failing text can be
    // produced again.
    std::mt19937 random(1234);
    static const char kAlphabet[] =
        "<<<>>>///\"\"\"== \n\tobj_archive att name type id bin_size i f str bin ptr 0x1A9-.";
    // The bounds are inclusive and sizeof counts the terminating NUL, so the last letter has index
    // sizeof - 2.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kAlphabet - 2);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int n = 0; n < 3000; ++n) {
        std::string text(random() % 300, '\0');
        for (char& c : text)
            c = n % 4 == 0 ? static_cast<char>(byte(random)) : kAlphabet[letter(random)];
        // Odd rounds are wrapped in a root element, so the scan gets past the root and into the
        // random part. Raw bytes are used when n is a multiple of 4, which is even, so they always
        // stand bare; alphabet texts occur in both forms.
        ScanAndWalkExact(n % 2 ? Doc(text) : text);
    }

    // Fewer of these: nearly all of them scan, and walking them costs many failed reads.
    const std::string valid = ValidText();
    for (int n = 0; n < 500; ++n) {
        std::string text = valid;
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = kAlphabet[letter(random)];
                break;
            case 1:
                text.insert(at, 1, kAlphabet[letter(random)]);
                break;
            default:
                // Removes 1 to 40 characters; erase stops at the end of the string when fewer are
                // left.
                text.erase(at, 1 + random() % 40);
                break;
            }
            // An erase can remove everything, and the next round would then compute a remainder by
            // zero when it picks a position.
            if (text.empty())
                text = "<";
        }
        ScanAndWalkExact(text);
    }
}

TEST(XMLArchiveHostile, HugeOrNegativeBinarySizesAreRefusedWithoutAllocating) {
    // The first size fits an int32 but far exceeds the four digits present, the second is one too
    // large for int32, and the last two don't fit 64 bits. The message must quote the text as it
    // was written, not a converted number.
    for (const char* size : {"2147483647", "2147483648", "-1", "99999999999999999999", "-99999999999999999999"}) {
        TextReader r(Doc(std::string("<att name=\"b\" type=\"bin\" bin_size=\"") + size + "\">00FF</att>\n"));
        std::int32_t count = 0;
        EXPECT_TRUE(FailsWith([&] { r.archive.ReadBinary("b", count); }, Kind::Oru,
                              std::string("binary element size out of range: '") + size + "'",
                              "count>=0 && count<=maxBytes"));
    }
    // Odd digits and text that is not hexadecimal fill what they can; the rest stays zero.
    TextReader r(Doc("<att name=\"b\" type=\"bin\" bin_size=\"3\">ABC   </att>\n"));
    std::int32_t count = 0;
    // "AB" fills byte 0 with 0xAB. "C" has no second digit, so byte 1 stays 0, and the remaining
    // blanks leave byte 2 at 0.
    const auto block = r.archive.ReadBinary("b", count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(block[0], 0xAB);
    EXPECT_EQ(block[1], 0);
    EXPECT_EQ(block[2], 0);
}

TEST(XMLArchiveHostile, DeepNestingIsScannedAndFreedWithoutRecursion) {
    // Deep enough that one stack frame per level would be likely to exhaust the stack, in the scan
    // or when the nodes are freed.
    const int depth = 200000;
    std::string text = "<obj_archive type=\"T\">\n";
    for (int i = 0; i < depth; ++i)
        text += "<obj name=\"a\" type=\"A\">";
    text += "<att name=\"x\" type=\"i\">42</att>";
    // Copied before the closing tags are added, so its scan fails at full depth and the nodes
    // built so far have to be freed as well.
    const std::string unclosed = text;
    for (int i = 0; i < depth; ++i)
        text += "</obj>";
    text += "</obj_archive>";

    TextReader r(text);
    // There are no matching EndReadObject calls: the archive is destroyed while it still stands in
    // the innermost object.
    for (int i = 0; i < depth; ++i)
        r.archive.BeginReadObject("a", "A");
    EXPECT_EQ(r.archive.ReadInt("x"), 42);

    EXPECT_TRUE(FailsWith([&] { TextReader{unclosed}; }, Kind::Parse, "expected '<', got to end of archive",
                          "pos!=mLoadStreamEnd"));
}

TEST(XMLArchiveHostile, NothingBeyondTheGivenLengthIsRead) {
    // The closing tags stand right after the given length, in the same block.
    const std::string whole = Doc("<att name=\"x\" type=\"i\">5</att>\n");
    const std::size_t length = whole.find("</att>");
    // The archive works on the string's own memory here. The bytes behind the given length are
    // valid, so a sanitizer would stay silent about reading them; the expected failure is what
    // reveals it, because reading on would find "</att>" and succeed.
    Serialization::XMLArchive archive(whole.data(), length);
    EXPECT_TRUE(FailsWith([&] { archive.BeginRead(); }, Kind::Parse, "expected '</att>', got to end of archive",
                          "pos!=mLoadStreamEnd"));
    EXPECT_FALSE(archive.HasNode("x")) << "a text that failed to scan is not read";

    // A root that starts at the last byte is never seen.
    EXPECT_TRUE(FailsWith([] { TextReader{"junk<"}; }, Kind::Parse, "cant find root node, may not be archive data",
                          "foundRoot"));
    // One byte after '<' is enough for it to count as the start of the root, so the failure moves
    // on to the missing '>'.
    EXPECT_TRUE(FailsWith([] { TextReader{"<o"}; }, Kind::Parse, "expected '>', got to end of archive",
                          "start!=mLoadStreamEnd"));
}

} // namespace

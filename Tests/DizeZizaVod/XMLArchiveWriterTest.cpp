/*
 * Compares the exact text the XML archive writer produces and checks what a refused call leaves
 * behind. Most tests run a lambda through WriteText and compare the whole result, which is the
 * root element around the written lines followed by one zero byte. Tests that expect an exception,
 * or that need a special stream, own the output stream themselves so that they can inspect it
 * afterwards.
 */
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestObjects.h"
#include "Support/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace {

using ArchiveTest::Doc;
using ArchiveTest::FailsWith;
using ArchiveTest::Kind;
using ArchiveTest::Leaf;
using ArchiveTest::TextReader;
using ArchiveTest::WriteText;

// Built by count because a string made from the literal "\0" would be empty. A finished archive
// ends with this byte, so whole-text comparisons append it.
const std::string kNul(1, '\0');

// Returns the complete archive text around a single float attribute, not just its line.
std::string FloatLine(double value) {
    return WriteText([&](Serialization::XMLArchive& a) { a.WriteFloat("x", value); });
}

std::string Printf16(double value) {
    // The largest double needs 309 digits before the point; with sign, point, 16 decimals and the
    // terminating zero that is 328 characters, so 400 is enough.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.16f", value);
    return buffer;
}

TEST(XMLArchiveWriter, FloatsHaveExactlySixteenDigitsAfterThePoint) {
    // Exponents are never written: 1e20 appears with all its digits, and 1e-20 rounds to zero at
    // the sixteenth decimal.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {-0.25, "-0.2500000000000000"},
        {0.0, "0.0000000000000000"},
        {-40.0, "-40.0000000000000000"},
        {1e20, "100000000000000000000.0000000000000000"},
        {0.0012499999720603, "0.0012499999720603"},
        {1e-20, "0.0000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatLine(c.value), Doc(std::string("<att name=\"x\" type=\"f\">") + c.text + "</att>\n") + kNul);

    // Against the C library's own "%.16f" over many magnitudes.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 40);
    for (int i = 0; i < 2000; ++i) {
        // Scaling by a power of two between -30 and 40 covers values that nearly vanish at sixteen
        // decimals as well as values near 2 to the power 40.
        const double value = std::ldexp(mantissa(random), exponent(random));
        ASSERT_EQ(FloatLine(value), Doc("<att name=\"x\" type=\"f\">" + Printf16(value) + "</att>\n") + kNul) << value;
    }
}

// A locale whose decimal point is a comma and which groups thousands.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one byte of value 3, meaning groups of three digits. If the writer followed
    // this locale, 1234567 would come out as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(XMLArchiveWriter, NumbersIgnoreTheStreamsLocaleAndLeaveItInFixedSixteenDigitForm) {
    std::ostringstream out;
    // The locale takes ownership of the facet, so it is not deleted here.
    out.imbue(std::locale(out.getloc(), new CommaPunct));
    Serialization::XMLArchive archive(out, "T", true);
    archive.BeginWrite();
    archive.WriteFloat("f", 1234.5);
    archive.WriteInt("i", 1234567);
    archive.WriteInt64("j", -1234567);
    archive.EndWrite();
    EXPECT_EQ(out.str(), Doc("<att name=\"f\" type=\"f\">1234.5000000000000000</att>\n"
                             "<att name=\"i\" type=\"i\">1234567</att>\n"
                             "<att name=\"j\" type=\"i64\">-1234567</att>\n") +
                             kNul);
    EXPECT_EQ(out.flags() & std::ios::floatfield, std::ios::fixed);
    EXPECT_EQ(out.precision(), 16);
}

TEST(XMLArchiveWriter, BinaryBlocksAreWrittenThirtyTwoBytesALine) {
    // 64 bytes make exactly two full lines, with values running from 255 down to 192.
    unsigned char bytes[64];
    for (int i = 0; i < 64; ++i)
        bytes[i] = static_cast<unsigned char>(255 - i);
    std::string line0, line1;
    for (int i = 0; i < 32; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", 255 - i);
        line0 += hex;
        // The second line continues at 255 - 32 = 223, which is DF.
        std::snprintf(hex, sizeof hex, "%02X", 255 - 32 - i);
        line1 += hex;
    }
    EXPECT_EQ(WriteText([&](Serialization::XMLArchive& a) {
                  a.WriteBinary("b", bytes, 64);
                  // Null data is written as an empty block of size 0, whatever size was passed,
                  // here 5.
                  a.WriteBinary("n", nullptr, 5);
              }),
              Doc("<att name=\"b\" type=\"bin\" bin_size=\"64\">\n\t" + line0 + "\n\t" + line1 +
                  "\n</att>\n"
                  "<att name=\"n\" type=\"bin\" bin_size=\"0\">\n</att>\n") +
                  kNul);
}

TEST(XMLArchiveWriter, AttributeNamesAreUniquePerObjectAndRefusedOnesWriteNothing) {
    // Saves x, then a child object, then x again, to show that names used before a child are still
    // remembered after it has been closed.
    class Twice : public Serialization::Serializable {
    public:
        const char* GetTypeName() const override { return "Twice"; }
        void Save(Serialization::Archive& archive) override {
            archive.WriteInt("x", 1);
            child.WriteObject(archive, "child");
            archive.WriteInt("x", 2);
        }
        void Load(Serialization::Archive&) override {}
        Leaf child;
    };
    std::ostringstream out;
    Serialization::XMLArchive archive(out, "T", true);
    archive.BeginWrite();
    archive.WriteInt("value", 0);
    Twice twice;
    // "value" in the root, in the child and "x" before the child are all fine; the second "x" is not.
    EXPECT_TRUE(FailsWith([&] { twice.WriteObject(archive, "twice"); }, Kind::Oru,
                          "attribute name is not unique within current scope: x",
                          "std::find( objList.begin(), objList.end(), name )==objList.end()"));
    // The exception leaves the archive in the middle of an object, so the test looks for fragments
    // instead of comparing the whole text.
    EXPECT_EQ(out.str().find("2</att>"), std::string::npos);
    EXPECT_NE(out.str().find("<att name=\"value\" type=\"i\">0</att>"), std::string::npos);
}

TEST(XMLArchiveWriter, StringNamesRefuseMarkupCharactersWhileValuesAreWrittenUnchanged) {
    for (const char* name : {"a&b", "a<b", "a>b", "a\"b", "a'b"}) {
        std::ostringstream out;
        Serialization::XMLArchive archive(out, "T", true);
        archive.BeginWrite();
        const std::string before = out.str();
        EXPECT_TRUE(FailsWith([&] { archive.WriteString(name, "v"); }, Kind::Parse,
                              std::string("illegal character in '") + name + "'",
                              "str.find(cSpecialChars[k]) == std::string::npos"));
        // The name is checked before anything reaches the stream, so a refused name leaves no
        // half-written tag.
        EXPECT_EQ(out.str(), before);
        // The name was not taken: a good write of the same value goes on normally.
        EXPECT_NO_THROW(archive.WriteString("ok", "<&>\"'"));
    }
}

TEST(XMLArchiveWriter, StringValuesStopBeforeTextTheFormatCannotCarry) {
    // The first value is cut where it contains the closing tag, since the reader would end the
    // attribute there and take the rest as nodes. The second is cut at its zero byte; its length
    // of 9 is given explicitly because the literal alone would already stop there.
    const std::string text = WriteText([](Serialization::XMLArchive& a) {
        a.WriteString("cut", "kept</att><att name=\"forged\" type=\"i\">1</att>");
        a.WriteString("nul", std::string("kept\0lost", 9));
        a.WriteInt("after", 5);
    });
    EXPECT_EQ(text, Doc("<att name=\"cut\" type=\"str\">kept</att>\n"
                        "<att name=\"nul\" type=\"str\">kept</att>\n"
                        "<att name=\"after\" type=\"i\">5</att>\n") +
                        kNul);
}

TEST(XMLArchiveWriter, ClosingAnObjectThatIsNotInnermostWritesNothing) {
    Leaf outer, inner;
    const std::string text = WriteText([&](Serialization::XMLArchive& a) {
        a.BeginWriteObject(&outer, "outer");
        a.BeginWriteObject(&inner, "inner");
        // inner is still open, so closing outer here is ignored without an exception. The same
        // call succeeds after inner has been closed.
        a.EndWriteObject(&outer);
        a.EndWriteObject(&inner);
        a.EndWriteObject(&outer);
    });
    TextReader r(text);
    r.archive.BeginReadObject("outer", "Leaf");
    // Reading back shows that inner is still nested in outer, so the early call did not disturb
    // the structure.
    EXPECT_TRUE(r.archive.HasNode("inner"));
}

} // namespace

/*
 * Feeds short hand-written archive texts to the XML archive reader and checks both the values it
 * returns and the exact failures it reports. Texts are assembled as strings, handed to a
 * TextReader, and then queried by name through its archive member. Broken tag structure fails
 * while the TextReader is being constructed, whereas a bad type, value or quote fails only when
 * that node is read. Each expected failure names the exception kind, the message and the source
 * text of the condition that failed, so rewording a check in the reader also means changing the
 * strings here.
 */
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using ArchiveTest::Doc;
using ArchiveTest::FailsWith;
using ArchiveTest::Kind;
using ArchiveTest::TextReader;

// The value is inserted verbatim, with no escaping, so callers can place quotes, angle brackets or
// line breaks in it on purpose. The result ends in a line break, which lets several calls be
// joined into one body.
std::string Att(const std::string& name, const std::string& type, const std::string& value) {
    return "<att name=\"" + name + "\" type=\"" + type + "\">" + value + "</att>\n";
}

TEST(XMLArchiveReader, RootIsFoundAfterDeclarationAndCommentAndGivesTheArchiveType) {
    // A declaration and a comment stand before the root, so the search has to pass over two other
    // tags first. The type holds blanks and parentheses and must come back whole.
    TextReader r("<?xml version=\"1.0\"?>\n<!-- saved -->\n<obj_archive type=\"QRB Plugin Settings (x)\">\n" +
                 Att("x", "i", "3") + "</obj_archive>\n");
    EXPECT_EQ(r.archive.GetArchiveType(), "QRB Plugin Settings (x)");
    EXPECT_EQ(r.archive.ReadInt("x"), 3);

    // A root without a type is accepted and reported as an empty string, not as an error.
    TextReader typeless("<obj_archive>\n</obj_archive>\n");
    EXPECT_EQ(typeless.archive.GetArchiveType(), "");
}

TEST(XMLArchiveReader, RootSearchLooksAtNoMoreThanAThousandTags) {
    std::string skipped;
    // With 999 tags skipped, the root is the thousandth tag and is still found.
    for (int i = 0; i < 999; ++i)
        skipped += "<!x>";
    TextReader r(skipped + Doc(Att("x", "i", "1")));
    EXPECT_EQ(r.archive.ReadInt("x"), 1);

    // One more tag ahead of the root makes it number 1001, past the limit, and the text is then
    // treated as having no root at all.
    EXPECT_TRUE(FailsWith([&] { TextReader(skipped + "<?y?>" + Doc("")); }, Kind::Parse,
                          "cant find root node, may not be archive data", "foundRoot"));
}

TEST(XMLArchiveReader, IntegersAreReadWithAutomaticBaseAndLimitedOnOverflow) {
    // The prefix picks the base: 010 is octal 8 and 0x10 is hexadecimal 16. Reading stops at the
    // first character that does not fit, so 12abc gives 12, 09 gives 0 because 9 is no octal
    // digit, and 0x without digits gives the leading 0. Values beyond 32 bits stop at the nearest
    // limit instead of wrapping.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"010", 8},
        {"0x10", 16},
        {"12abc", 12},
        {" \t-5", -5},
        {"+7", 7},
        {"0x", 0},
        {"09", 0},
        {"2147483647", 2147483647},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        TextReader r(Doc(Att("x", "i", c.text)));
        EXPECT_EQ(r.archive.ReadInt("x"), c.value) << c.text;
    }
}

TEST(XMLArchiveReader, FloatsAndInt64sAreReadAsDoubles) {
    // Exponents, surrounding white space, a plus sign and a missing leading zero are all accepted.
    // Values too large for a double become infinity with their sign, and values too small become
    // zero; neither is an error.
    const struct {
        const char* text;
        double value;
    } floats[] = {
        {"-40", -40.0},
        {"0.0012499999720603", 0.0012499999720603},
        {"1.5e3", 1500.0},
        {" 2.25\n", 2.25},
        {"+0.5", 0.5},
        {".5", 0.5},
        {"1e999", std::numeric_limits<double>::infinity()},
        {"-1e999", -std::numeric_limits<double>::infinity()},
        {"1e-999", 0.0},
    };
    for (const auto& c : floats) {
        TextReader r(Doc(Att("x", "f", c.text)));
        EXPECT_EQ(r.archive.ReadFloat("x"), c.value) << c.text;
    }

    // The text passes through a double on its way to an integer. 9007199254740992 is 2 to the
    // power 53, up to which a double holds every integer exactly. Fractions are cut toward zero,
    // so -2.7 gives -2, nan gives 0, and values out of range stop at the 64-bit limits.
    const struct {
        const char* text;
        std::int64_t value;
    } int64s[] = {
        {"9007199254740992", 9007199254740992LL},
        {"-2.7", -2},
        {"2.7", 2},
        {"nan", 0},
        {"1e300", std::numeric_limits<std::int64_t>::max()},
        {"-1e300", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : int64s) {
        TextReader r(Doc(Att("x", "i64", c.text)));
        EXPECT_EQ(r.archive.ReadInt64("x"), c.value) << c.text;
    }
}

TEST(XMLArchiveReader, NumberTextsThatAreNoNumberAreRefused) {
    // Every text is tried with all three number types, because they share the check for a leading
    // number. The empty text is refused too; it does not read as zero.
    for (const char* text : {"abc", "junk", "", "<<<", "-", " .", "+-1"})
        for (const char* type : {"i", "i64", "f"}) {
            TextReader r(Doc(Att("x", type, text)));
            const std::string details = std::string("number attribute 'x' has unreadable value '") + text + "'";
            const auto read = [&] {
                // The type text selects the reader: f is a float, i64 has a second character, and
                // for plain i that position holds the terminating zero, which is false.
                if (type[0] == 'f')
                    r.archive.ReadFloat("x");
                else if (type[1])
                    r.archive.ReadInt64("x");
                else
                    r.archive.ReadInt("x");
            };
            EXPECT_TRUE(FailsWith(read, Kind::Parse, details,
                                  "ArchiveValueText::StartsWithNumber(text.data(), text.data() + text.size())"))
                << type << " " << text;
        }
}

TEST(XMLArchiveReader, IntegerTextsThatAreNoIntegerAreRefused) {
    // These texts do start a floating-point number, so they pass the first check and are stopped
    // by the second one, which applies to integers only. The same nan in an i64 attribute reads as
    // 0.
    for (const char* text : {"inf", "nan", ".5", "-inf"}) {
        TextReader r(Doc(Att("x", "i", text)));
        const std::string details = std::string("number attribute 'x' has unreadable value '") + text + "'";
        EXPECT_TRUE(
            FailsWith([&] { r.archive.ReadInt("x"); }, Kind::Parse, details,
                      "!integer || ArchiveValueText::StartsWithInteger(text.data(), text.data() + text.size())"))
            << text;
    }
}

TEST(XMLArchiveReader, BooleansMustBeExactlyTrueOrFalse) {
    TextReader r(Doc(Att("t", "bool", "true") + Att("f", "bool", "false") + Att("x", "bool", "True")));
    EXPECT_TRUE(r.archive.ReadBool("t"));
    EXPECT_FALSE(r.archive.ReadBool("f"));
    // The comparison is case-sensitive, so a capital letter is enough to be refused. The failed
    // condition is the literal 0, because this branch fails unconditionally once neither word has
    // matched.
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadBool("x"); }, Kind::Oru, "boolean has unknown value of 'True'", "0"));
}

TEST(XMLArchiveReader, AttributesAreFoundWhateverTheirOrderSpacingAndNames) {
    // The body mixes type before name, extra blanks, blanks around the equals sign, and names or
    // values that contain the words type and id. A plain text search for those keys would hit the
    // wrong place.
    TextReader r(Doc("<att type=\"f\"   name=\"a\">1.5</att>\n"
                     "<att name = \"b\" type= \"i\">2</att>\n" +
                     Att("x", "f", "1") + Att("x", "f", "2") +
                     // Key texts inside names and values do not hide the real attributes.
                     Att("type", "i", "3") + Att("subtype", "str", "type=\"i\"") +
                     "<obj id=\"7\" name=\"mytype id\" type=\"Leaf\">\n" + Att("value", "i", "4") + "</obj>\n"));
    EXPECT_EQ(r.archive.ReadFloat("a"), 1.5);
    EXPECT_EQ(r.archive.ReadInt("b"), 2);
    // Two attributes are called x, with values 1 and 2; the lookup returns the first.
    EXPECT_EQ(r.archive.ReadFloat("x"), 1.0);
    EXPECT_EQ(r.archive.ReadInt("type"), 3);
    EXPECT_EQ(r.archive.ReadString("subtype"), "type=\"i\"");
    r.archive.BeginReadObject("mytype id", "Leaf");
    EXPECT_EQ(r.archive.ReadInt("value"), 4);
    r.archive.EndReadObject();
    std::string type;
    // The object's name also contains the word id, yet it is registered under the 7 from its real
    // id attribute.
    r.archive.FindObjectType(7, type);
    EXPECT_EQ(type, "Leaf");
}

TEST(XMLArchiveReader, StringsComeBackWithTheirLineBreaksAndReadingDoesNotConsume) {
    TextReader r(Doc(Att("s", "str", "line one\n\tline two\n")));
    EXPECT_EQ(r.archive.ReadString("s"), "line one\n\tline two\n");
    // The second read starts from the same node again and returns the same text; the default is
    // ignored because the node exists.
    EXPECT_EQ(r.archive.ReadString("s", "default"), "line one\n\tline two\n");
    EXPECT_EQ(r.archive.ReadString("missing", "default"), "default");
}

TEST(XMLArchiveReader, ObjectIdsRegisterAsDecimalNumbersLaterOnesReplacingEarlierOnes) {
    // The bodies cover a zero-filled id, an id used twice, and an object with no id at all.
    TextReader r(Doc("<obj id=\"0000000010\" name=\"a\" type=\"A\">\n</obj>\n"
                     "<obj id=\"12\" name=\"b\" type=\"B\">\n</obj>\n"
                     "<obj id=\"12\" name=\"c\" type=\"C\">\n</obj>\n"
                     "<obj name=\"d\" type=\"D\">\n</obj>\n"
                     "<obj id=\"0000000019\" name=\"e\" type=\"E\">\n</obj>\n" +
                     Att("p", "ptr", "0000000019")));
    std::string type;
    r.archive.FindObjectType(10, type);
    EXPECT_EQ(type, "A");
    r.archive.FindObjectType(12, type);
    EXPECT_EQ(type, "C");
    // An object without an id is registered under 0, so id 0 does not prove that the text
    // contained one.
    r.archive.FindObjectType(0, type);
    EXPECT_EQ(type, "D");
    // Zero-filled, never octal.
    r.archive.FindObjectType(19, type);
    EXPECT_EQ(type, "E");
    // Pointer attributes use the same decimal reading. With automatic base the leading zeros would
    // mean octal, reading would stop at the 9, and the result would be 1.
    EXPECT_EQ(r.archive.ReadPtrId("p"), 19);
    EXPECT_TRUE(FailsWith([&] { r.archive.FindObjectType(99, type); }, Kind::Oru,
                          "cant find requested node for id = '99'", "node"));
}

TEST(XMLArchiveReader, DefaultsStandInOnlyForMissingNodes) {
    TextReader r(Doc(Att("x", "i", "4")));
    EXPECT_EQ(r.archive.ReadFloat("y", 1.5), 1.5);
    EXPECT_EQ(r.archive.ReadInt("y", -3), -3);
    EXPECT_EQ(r.archive.ReadInt64("y", 5), 5);
    EXPECT_TRUE(r.archive.ReadBool("y", true));
    EXPECT_EQ(r.archive.ReadInt("x", 9), 4);
    // A default does not hide a type mismatch: x exists as an integer, so reading it as a float
    // fails instead of giving 1.5.
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadFloat("x", 1.5); }, Kind::Oru, "wrong type for attribute 'x'",
                          "CheckAttrNodeType(node, float_type)"));
}

TEST(XMLArchiveReader, EachStrictReaderNamesItsMissingNodeAndItsType) {
    // The type none belongs to no reader, so this one node makes each of them fail its type check
    // before the empty value matters.
    TextReader r(Doc(Att("x", "none", "")));
    std::int32_t size = 0;
    const struct {
        const char* type;
        // The lambdas capture the reader and size by reference, so the table must not outlive
        // them.
        std::function<void()> read;
    } readers[] = {
        {"boolean_type", [&] { r.archive.ReadBool("x"); }},
        {"int_type", [&] { r.archive.ReadInt("x"); }},
        {"int64_type", [&] { r.archive.ReadInt64("x"); }},
        {"float_type", [&] { r.archive.ReadFloat("x"); }},
        {"string_type", [&] { r.archive.ReadString("x"); }},
        {"binary_attr_type", [&] { r.archive.ReadBinary("x", size); }},
        {"persistent_ptr_attr_type", [&] { r.archive.ReadPtrId("x"); }},
    };
    for (const auto& reader : readers)
        EXPECT_TRUE(FailsWith(reader.read, Kind::Oru, "wrong type for attribute 'x'",
                              std::string("CheckAttrNodeType(node, ") + reader.type + ")"));
    // A missing node gives a different message from a node of the wrong type, so the two cases can
    // be told apart.
    EXPECT_TRUE(
        FailsWith([&] { r.archive.ReadBinary("y", size); }, Kind::Oru, "cant find node with name = 'y'", "node"));
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadPtrId("y"); }, Kind::Oru, "cant find node with name = 'y'", "node"));
}

TEST(XMLArchiveReader, NodesOfTheWrongKindOrWithoutTypeAreParseErrors) {
    // The opening tag is kept in a string of its own because the error message quotes it character
    // for character.
    const std::string object = "<obj id=\"1\" name=\"o\" type=\"Leaf\">";
    TextReader r(
        Doc(object + "\n</obj>\n<att name=\"u\">1</att>\n<obj id=\"2\" name=\"v\">\n</obj>\n" + Att("a", "i", "1")));
    // The kinds are not symmetric: reading an object as an attribute is a Parse failure, while
    // entering an attribute as an object, further down, is an Oru failure.
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadInt("o"); }, Kind::Parse, "node is not an attribute '" + object + "'",
                          "attrNode->GetType()==ArchiveNode::Attribute"));
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadInt("u"); }, Kind::Parse,
                          "cant find type for attribute '<att name=\"u\">'", "typeVal.first"));
    EXPECT_TRUE(FailsWith([&] { r.archive.BeginReadObject("v", "Leaf"); }, Kind::Parse,
                          "cant find type for object '<obj id=\"2\" name=\"v\">'", "typeVal.first"));
    EXPECT_TRUE(FailsWith([&] { r.archive.BeginReadObject("w", "Leaf"); }, Kind::Oru, "cant find node 'w'", "objNode"));
    EXPECT_TRUE(FailsWith([&] { r.archive.BeginReadObject("a", "Leaf"); }, Kind::Oru, "node is not an object",
                          "objNode->GetType()==ArchiveNode::Object"));
    EXPECT_TRUE(FailsWith([&] { r.archive.BeginReadObject("o", "Other"); }, Kind::Oru,
                          "wrong type for object 'o', expected type to be 'Other'",
                          "CheckObjectNodeType(objNode, type)"));
    // A failed reader leaves the archive usable.
    EXPECT_EQ(r.archive.ReadInt("a"), 1);
}

TEST(XMLArchiveReader, UnquotedAttributeValuesAreParseErrors) {
    // With no quote before the end of the opening tag, the search for the start of the value
    // fails. The name is intact, so the node is still found and the error appears only on reading.
    TextReader open(Doc("<att name=\"x\" type=f>1</att>\n"));
    EXPECT_TRUE(FailsWith([&] { open.archive.ReadFloat("x"); }, Kind::Parse,
                          "cant find any attribute value in quotes \"*\" for attribute 'type'\n"
                          "current node is : \n<att name=\"x\" type=f>",
                          "valStart!=GetOpenEnd()"));
    // Here the opening quote exists but its partner does not, so the search for the end of the
    // value fails instead.
    TextReader unclosed(Doc("<att name=\"x\" type=\"f>1</att>\n"));
    EXPECT_TRUE(FailsWith([&] { unclosed.archive.ReadFloat("x"); }, Kind::Parse,
                          "cant find any attribute value in quotes \"*\"", "valEnd!=GetOpenEnd()"));
}

TEST(XMLArchiveReader, MalformedTextsAreRefusedWithTheScannersTexts) {
    // A null details pointer marks a text that must be accepted: characters after the closed root
    // are ignored. The other rows end the text at different points, and the failed condition shows
    // which scanning step ran out of input.
    const struct {
        std::string text;
        const char* details;
        const char* expression;
    } cases[] = {
        {"", "cant find root node, may not be archive data", "foundRoot"},
        {"no tags at all", "cant find root node, may not be archive data", "foundRoot"},
        {"<obj_archive type=\"T\"", "expected '>', got to end of archive", "start!=mLoadStreamEnd"},
        {Doc("") + "x", nullptr, nullptr},
        {"<obj_archive type=\"T\">\n" + Att("x", "i", "1"), "expected '<', got to end of archive",
         "pos!=mLoadStreamEnd"},
        {"<obj_archive>\n<att name=\"x\" type=\"i\">", "expected '</att>', got to end of archive",
         "pos!=mLoadStreamEnd"},
        {"<obj_archive>\n<att name=\"x\" type=\"i\"", "expected '>', got to end of archive", "start!=mLoadStreamEnd"},
        {"<obj_archive>\n<obj id=\"1\" name=\"o\" type=\"O\">\n", "expected '<', got to end of archive",
         "pos!=mLoadStreamEnd"},
        {"<obj_archive>\n<!comment", "expected '>', got to end of archive", "pos!=mLoadStreamEnd"},
        {"<obj_archive>\n</obj_archive", "expected '>', got to end of archive", "newPos!=mLoadStreamEnd"},
    };
    for (const auto& c : cases) {
        if (!c.details) {
            EXPECT_NO_THROW(TextReader{c.text});
            continue;
        }
        // The TextReader is built inside the lambda because the exception comes out of its
        // construction.
        EXPECT_TRUE(FailsWith([&] { TextReader{c.text}; }, Kind::Parse, c.details, c.expression)) << c.text;
    }
    EXPECT_TRUE(FailsWith([] { Serialization::XMLArchive(nullptr, 10); }, Kind::Oru, "the input stream is null!",
                          "mLoadStream"));
}

TEST(XMLArchiveReader, AnyClosingTagEndsTheNodeBeingScanned) {
    // "</x>" closes the object o; only a "</obj>" registers it by its id.
    TextReader r(Doc("<obj id=\"3\" name=\"o\" type=\"O\">\n" + Att("a", "i", "1") + "</x>\n" + Att("b", "i", "2")));
    r.archive.BeginReadObject("o", "O");
    EXPECT_EQ(r.archive.ReadInt("a"), 1);
    // Lookup covers only the current object. The attribute b follows the closing tag, so it
    // belongs to the root and is visible once o has been left.
    EXPECT_FALSE(r.archive.HasNode("b"));
    r.archive.EndReadObject();
    EXPECT_EQ(r.archive.ReadInt("b"), 2);
    std::string type;
    EXPECT_THROW(r.archive.FindObjectType(3, type), Oru::Exception);
}

TEST(XMLArchiveReader, BinaryBlocksReadHexPairsSkippingWhiteSpace) {
    TextReader r(Doc("<att name=\"b\" type=\"bin\" bin_size=\"4\">\n\t\t00 7F\n\t\tA0FF\n</att>\n"
                     "<att name=\"lower\" type=\"bin\" bin_size=\"1\">ff</att>\n"
                     "<att name=\"short\" type=\"bin\" bin_size=\"2\">AB</att>\n"
                     "<att name=\"nosize\" type=\"bin\">AB</att>\n"));
    // Starting at -1 shows that the reader itself sets the size.
    std::int32_t size = -1;
    auto block = r.archive.ReadBinary("b", size);
    ASSERT_EQ(size, 4);
    EXPECT_EQ(block[0], 0x00);
    EXPECT_EQ(block[1], 0x7F);
    EXPECT_EQ(block[2], 0xA0);
    EXPECT_EQ(block[3], 0xFF);
    EXPECT_EQ(block[4], 0) << "one zero byte after the data";
    // Lower-case letters count as their code minus 55: 'f' is 47.
    block = r.archive.ReadBinary("lower", size);
    // 47 * 16 + 47 is 799, and narrowing to one byte leaves 31, not the 255 that upper-case FF
    // gives.
    EXPECT_EQ(block[0], static_cast<unsigned char>(47 * 16 + 47));
    // A size that its own digits cannot fill is not believed.
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadBinary("short", size); }, Kind::Oru,
                          "binary element size out of range: '2'", "count>=0 && count<=maxBytes"));
    EXPECT_TRUE(FailsWith([&] { r.archive.ReadBinary("nosize", size); }, Kind::Oru, "cant find size for binary element",
                          "sizeVal.first"));
}

TEST(XMLArchiveReader, ReadersWithoutBeginReadOrAfterLeavingTheRootFindNothing) {
    // The false argument keeps TextReader from calling BeginRead, so there is no current object to
    // search yet.
    TextReader r(Doc(Att("x", "i", "1")), false);
    EXPECT_FALSE(r.archive.HasNode("x"));
    r.archive.BeginRead();
    EXPECT_TRUE(r.archive.HasNode("x"));
    r.archive.EndReadObject();
    // The first call leaves the root; this one has nothing left to leave and must do no harm.
    // BeginRead then enters the root again.
    r.archive.EndReadObject();
    EXPECT_FALSE(r.archive.HasNode("x"));
    r.archive.BeginRead();
    EXPECT_TRUE(r.archive.HasNode("x"));
}

TEST(XMLArchiveReader, ReadingArchivesRefuseToWrite) {
    TextReader r(Doc(""));
    EXPECT_TRUE(FailsWith([&] { r.archive.BeginWrite(); }, Kind::Oru, "archive created as read-only", "!mLoadStream"));
    EXPECT_TRUE(FailsWith([&] { r.archive.EndWrite(); }, Kind::Oru, "archive created as read-only", "!mLoadStream"));
}

} // namespace

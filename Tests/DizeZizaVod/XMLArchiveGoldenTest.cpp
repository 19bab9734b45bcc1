// Whole texts written by hand, byte for byte. One test only, so that the process-wide object ids
// start at 1 here however the test is run.
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestObjects.h"
#include "Support/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ArchiveTest::Leaf;
using ArchiveTest::WriteText;

// Stands inside Outer and holds a sequence itself, which gives three levels of objects and of tab
// indentation in the expected text.
class Inner : public Serialization::Serializable {
public:
    const char* GetTypeName() const override { return "Inner"; }
    void Save(Serialization::Archive& archive) override {
        archive.WriteFloat("x", -0.25);
        // The sequence closes its object when it is destroyed at the end of Save, so its closing
        // tag comes before that of Inner.
        Serialization::ArchiveSequence list(archive, "list", 2);
        list.WriteBool(true);
        list.WriteBool(false);
    }
    // Left empty because these tests compare written text and never read it back.
    void Load(Serialization::Archive&) override {}
};

class Outer : public Serialization::Serializable {
public:
    const char* GetTypeName() const override { return "Outer"; }
    void Save(Serialization::Archive& archive) override {
        archive.WriteBool("on", true);
        archive.WriteInt("count", -7);
        // Needs more than 32 bits, so a narrowing on the way to the text would change the digits.
        archive.WriteInt64("big", 1234567890123LL);
        archive.WriteFloat("gain", 0.5);
        archive.WriteFloat("third", 1.0 / 3.0);
        archive.WriteFloat("neg", -3);
        // The characters that XML normally escapes appear unchanged in the expected text: the
        // archive writes strings raw.
        archive.WriteString("label", "a<b & \"c\" 'd'>");
        inner.WriteObject(archive, "inner");
        unsigned char bytes[40];
        // The values wrap at 256: i = 36 gives 252 (FC) and i = 37 gives 259 - 256 = 3 (03). Forty
        // bytes also overflow the first line of 32, so the expected text shows the break after D9
        // and a second line of eight bytes.
        for (int i = 0; i < 40; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7);
        archive.WriteBinary("blob", bytes, 40);
        // Size 0 still writes the element, with bin_size 0 and no line of digits between its tags.
        archive.WriteBinary("none", bytes, 0);
    }
    void Load(Serialization::Archive&) override {}

    Inner inner;
};

// Built by count, because a std::string made from the literal "\0" would stop at the NUL and be
// empty.
const std::string kNul(1, '\0');

// The steps depend on their order, since each continues the ids of the one before: 1 to 3 for the
// outer object, its inner object and the list, then 4 and 5, then 6. An object written earlier in
// this process would shift all of them.
TEST(XMLArchiveGolden, TextsAreWrittenByteForByteWithIdsCountedAcrossArchives) {
    // The root element takes no id, as the first object after this archive still gets 1.
    EXPECT_EQ(WriteText([](Serialization::XMLArchive&) {}, "Empty"), "<obj_archive type=\"Empty\">\n"
                                                                     "</obj_archive>\n" +
                                                                         kNul);

    Outer outer;
    // The last argument turns off the omission of the XML declaration, so this is the one text
    // here that starts with it.
    EXPECT_EQ(WriteText([&](Serialization::XMLArchive& a) { outer.WriteObject(a, "outer"); }, "Golden", false),
              "<?xml version=\"1.0\"?>\n"
              "<obj_archive type=\"Golden\">\n"
              "<obj id=\"0000000001\" name=\"outer\" type=\"Outer\">\n"
              "\t<att name=\"on\" type=\"bool\">true</att>\n"
              "\t<att name=\"count\" type=\"i\">-7</att>\n"
              "\t<att name=\"big\" type=\"i64\">1234567890123</att>\n"
              "\t<att name=\"gain\" type=\"f\">0.5000000000000000</att>\n"
              "\t<att name=\"third\" type=\"f\">0.3333333333333333</att>\n"
              "\t<att name=\"neg\" type=\"f\">-3.0000000000000000</att>\n"
              "\t<att name=\"label\" type=\"str\">a<b & \"c\" 'd'></att>\n"
              "\t<obj id=\"0000000002\" name=\"inner\" type=\"Inner\">\n"
              "\t\t<att name=\"x\" type=\"f\">-0.2500000000000000</att>\n"
              "\t\t<obj id=\"0000000003\" name=\"list\" type=\"__archive_sequence__\">\n"
              "\t\t\t<att name=\"__size__\" type=\"i\">2</att>\n"
              "\t\t\t<att name=\"0\" type=\"bool\">true</att>\n"
              "\t\t\t<att name=\"1\" type=\"bool\">false</att>\n"
              "\t\t</obj>\n"
              "\t</obj>\n"
              "\t<att name=\"blob\" type=\"bin\" bin_size=\"40\">\n"
              "\t\t00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
              "\t\tE0E7EEF5FC030A11\n"
              "\t</att>\n"
              "\t<att name=\"none\" type=\"bin\" bin_size=\"0\">\n"
              "\t</att>\n"
              "</obj>\n"
              "</obj_archive>\n" +
                  kNul);

    // A later archive goes on counting; an object written twice stands once, under its first
    // name; a pointer target written first through the pointer is an unnamed object.
    Leaf leaf(1), other(-2);
    EXPECT_EQ(WriteText([&](Serialization::XMLArchive& a) {
                  leaf.WriteObject(a, "first");
                  // Writes nothing, since leaf already stands in this archive as object 4. The
                  // pointer "p" then refers to that id.
                  leaf.WriteObject(a, "again");
                  a.WritePersistentPtr("p", &leaf);
                  // other has not been written yet, so its object comes out in front of the
                  // attribute, with id 5 and an empty name. "r" finds it there and adds just the
                  // reference. Ids are padded to ten digits in objects but not in pointer
                  // attributes.
                  a.WritePersistentPtr("q", &other);
                  a.WritePersistentPtr("r", &other);
              }),
              "<obj_archive type=\"T\">\n"
              "<obj id=\"0000000004\" name=\"first\" type=\"Leaf\">\n"
              "\t<att name=\"value\" type=\"i\">1</att>\n"
              "</obj>\n"
              "<att name=\"p\" type=\"ptr\">4</att>\n"
              "<obj id=\"0000000005\" name=\"\" type=\"Leaf\">\n"
              "\t<att name=\"value\" type=\"i\">-2</att>\n"
              "</obj>\n"
              "<att name=\"q\" type=\"ptr\">5</att>\n"
              "<att name=\"r\" type=\"ptr\">5</att>\n"
              "</obj_archive>\n" +
                  kNul);

    // The same object in a new archive is written again, with a new id.
    EXPECT_EQ(WriteText([&](Serialization::XMLArchive& a) { leaf.WriteObject(a, "leaf"); }),
              "<obj_archive type=\"T\">\n"
              "<obj id=\"0000000006\" name=\"leaf\" type=\"Leaf\">\n"
              "\t<att name=\"value\" type=\"i\">1</att>\n"
              "</obj>\n"
              "</obj_archive>\n" +
                  kNul);
    // The object keeps the id from its latest archive, so the earlier 4 has been replaced.
    EXPECT_EQ(leaf.GetArchiveId(), 6);
}

} // namespace

/*
 * Gives the archive tests objects whose Save and Load mirror each other name for name, so that
 * what was written can be read back and compared. Everything carries the plain values itself and
 * reaches objects inside objects through child, nested and its two sequences. Fill puts a
 * reproducible set of awkward values into it, and SameAs compares two such trees. The reading
 * object has to be built with the same depth as the written one, because Load fills the nested
 * objects already in place and creates none.
 */
#pragma once
// Small stored types for the archive tests.
#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/Serializable.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ArchiveTest {

// One integer.
class Leaf : public Serialization::Serializable {
public:
    explicit Leaf(std::int32_t value = 0) : value(value) {}
    const char* GetTypeName() const override { return "Leaf"; }
    void Save(Serialization::Archive& archive) override { archive.WriteInt("value", value); }
    void Load(Serialization::Archive& archive) override { value = archive.ReadInt("value"); }

    std::int32_t value;
};

// Two persistent pointers to leaves.
class PointerHolder : public Serialization::Serializable {
public:
    const char* GetTypeName() const override { return "PointerHolder"; }
    void Save(Serialization::Archive& archive) override {
        archive.WritePersistentPtr("first", first);
        archive.WritePersistentPtr("second", second);
    }
    void Load(Serialization::Archive& archive) override {
        first = archive.ReadPersistentPtr("first");
        second = archive.ReadPersistentPtr("second");
    }

    // Neither pointer is owned: the class never deletes them, and a target has to stay alive until
    // Save has run.
    Serialization::Serializable* first = nullptr;
    Serialization::Serializable* second = nullptr;
};

// Every value type, a child object and both kinds of sequence; `depth` more of itself inside.
class Everything : public Serialization::Serializable {
public:
    explicit Everything(int depth = 0) {
        if (depth > 0)
            nested = std::make_unique<Everything>(depth - 1);
    }
    const char* GetTypeName() const override { return "Everything"; }
    void Save(Serialization::Archive& a) override {
        a.WriteBool("b", b);
        a.WriteInt("i", i);
        a.WriteInt64("j", j);
        a.WriteFloat("f", f);
        a.WriteString("s", s);
        a.WriteBinary("bytes", bytes.data(), static_cast<std::int32_t>(bytes.size()));
        child.WriteObject(a, "child");
        {
            // The size is handed over before the values, and the inner block ends the sequence's
            // life before flags starts, so the two lists stand side by side and not one inside the
            // other.
            Serialization::ArchiveSequence seq(a, "floats", static_cast<std::int32_t>(floats.size()));
            for (double v : floats)
                seq.WriteFloat(v);
        }
        {
            Serialization::ArchiveSequence seq(a, "flags", static_cast<std::int32_t>(flags.size()));
            for (bool v : flags)
                seq.WriteBool(v);
        }
        if (nested)
            nested->WriteObject(a, "nested");
    }
    void Load(Serialization::Archive& a) override {
        b = a.ReadBool("b");
        i = a.ReadInt("i");
        j = a.ReadInt64("j");
        f = a.ReadFloat("f");
        s = a.ReadString("s");
        std::int32_t size = 0;
        // The call sets size, so the copy into bytes has to come after it.
        const auto block = a.ReadBinary("bytes", size);
        bytes.assign(block.get(), block.get() + size);
        child.ReadObject(a, "child");
        {
            Serialization::ArchiveSequence seq(a, "floats");
            floats.assign(static_cast<std::size_t>(seq.GetSize()), 0.0);
            // The fallback -1.0 is none of the values Fill stores, so an element that fell back to
            // it would make SameAs fail.
            for (std::int32_t k = 0; k < seq.GetSize(); ++k)
                floats[static_cast<std::size_t>(k)] = seq.ReadFloat(k, -1.0);
        }
        {
            Serialization::ArchiveSequence seq(a, "flags");
            flags.assign(static_cast<std::size_t>(seq.GetSize()), false);
            for (std::int32_t k = 0; k < seq.GetSize(); ++k)
                flags[static_cast<std::size_t>(k)] = seq.ReadBool(k, false);
        }
        if (nested)
            nested->ReadObject(a, "nested");
    }

    bool b = false;
    std::int32_t i = 0;
    std::int64_t j = 0;
    double f = 0.0;
    std::string s;
    std::vector<unsigned char> bytes;
    Leaf child;
    std::vector<double> floats;
    std::vector<bool> flags;
    std::unique_ptr<Everything> nested;

    // Compares doubles with ==, so 0.0 equals -0.0, and a NaN would make an object differ from
    // itself. The presence of nested is compared first, so the recursion dereferences o.nested
    // only when both sides have one.
    bool SameAs(const Everything& o) const {
        return b == o.b && i == o.i && j == o.j && f == o.f && s == o.s && bytes == o.bytes &&
               child.value == o.child.value && floats == o.floats && flags == o.flags && !nested == !o.nested &&
               (!nested || nested->SameAs(*o.nested));
    }
};

// Values at the ends of every range, every printable character and the format's own markup.
inline void Fill(Everything& e, int seed) {
    e.b = seed % 2 == 0;
    e.i = seed % 3 == 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max() - seed;
    // Integers up to 2^53 are exact in a double, which is how the reader takes an int64; the
    // minimum, -2^63, is exact as well. Seed 1 gives 9007199254740991.
    e.j = seed % 3 == 0 ? std::numeric_limits<std::int64_t>::min() : (std::int64_t(1) << 53) - seed;
    e.f = -1234.5 * (seed + 1);
    // The string and the bytes are appended to, so Fill expects a freshly built object; a second
    // call would lengthen both.
    for (int c = 32; c < 127; ++c)
        e.s += static_cast<char>(c);
    // Tags of several kinds are included, but not "</att>", which would end the value early.
    e.s += "\t\r\n\xC3\xA9 </obj> </obj_archive> <att name=\"z\" type=\"i\">1<obj id=\"1\"> &amp; \"";
    // 13 and 256 share no factor, so 256 steps go through every byte value once.
    for (int k = 0; k < 256 + seed; ++k)
        e.bytes.push_back(static_cast<unsigned char>(k * 13 + seed));
    e.child.value = -seed;
    e.floats = {0.0, -0.0, 1.0, -2.5, 1e300, 123456789.125};
    e.flags = {true, false, true};
    if (e.nested)
        Fill(*e.nested, seed + 1);
}

} // namespace ArchiveTest

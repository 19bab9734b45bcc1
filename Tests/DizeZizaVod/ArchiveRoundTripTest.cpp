/*
 * Writes objects and single values to XML text in memory, reads the text through a second archive
 * and compares the result with the source. The value tests need nothing but the text, while the
 * pointer tests also need a creator map, which turns a stored type name into a new object. Objects
 * rebuilt through that map belong to the test, which has to delete them.
 */
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestObjects.h"
#include "Support/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using ArchiveTest::Everything;
using ArchiveTest::Fill;
using ArchiveTest::Leaf;
using ArchiveTest::PointerHolder;
using ArchiveTest::TextReader;
using ArchiveTest::WriteText;

TEST(ArchiveRoundTrip, EveryValueTypeNestedObjectsAndSequencesComeBack) {
    Everything in(3);
    Fill(in, 0);
    const std::string text = WriteText([&](Serialization::XMLArchive& a) { in.WriteObject(a, "all"); });
    TextReader r(text);
    Everything back(3);
    back.ReadObject(r.archive, "all");
    EXPECT_TRUE(back.SameAs(in));
}

TEST(ArchiveRoundTrip, EmptyStringsBlocksAndSequencesComeBack) {
    Everything in, back;
    // The target starts with non-empty members, so the comparison fails if reading an empty value
    // leaves the old content in place instead of clearing it.
    back.s = "x";
    back.bytes = {1};
    back.floats = {1.0};
    const std::string text = WriteText([&](Serialization::XMLArchive& a) { in.WriteObject(a, "all"); });
    TextReader r(text);
    back.ReadObject(r.archive, "all");
    EXPECT_TRUE(back.SameAs(in));
}

TEST(ArchiveRoundTrip, Int64sAreExactUpToTwoToThe53AndAtTheLimits) {
    // Doubles hold each integer exactly up to 2^53 = 9007199254740992. The maximum, 2^63 - 1, has
    // no exact double and would round to 2^63, so it shows up a conversion that goes carelessly
    // through double.
    const std::int64_t values[] = {0,
                                   -1,
                                   (std::int64_t(1) << 53),
                                   -(std::int64_t(1) << 53),
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    for (std::int64_t v : values) {
        // TextReader copies the text into its own buffer, so the temporary string from WriteText
        // may die at the end of this statement.
        TextReader r(WriteText([&](Serialization::XMLArchive& a) { a.WriteInt64("v", v); }));
        EXPECT_EQ(r.archive.ReadInt64("v"), v);
    }
}

TEST(ArchiveRoundTrip, FloatsComeBackToSixteenDecimalPlaces) {
    // 16 decimals carry every double of magnitude 1 or more exactly; below that the error is at
    // most half a unit of the 16th decimal plus half a unit of the double.
    std::mt19937_64 random(11);
    // A factor in [-1, 1) scaled by 2^-40 to 2^60 gives magnitudes from far below 1e-12 up to
    // about 1.15e18, so both branches below get values.
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-40, 60);
    for (int n = 0; n < 3000; ++n) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        TextReader r(WriteText([&](Serialization::XMLArchive& a) { a.WriteFloat("v", v); }));
        const double back = r.archive.ReadFloat("v");
        // In [1, 2) neighbouring doubles lie 2.2e-16 apart, and rounding to 16 decimals moves a
        // value by at most 0.5e-16, so the nearest double is still the original. Below 1 doubles
        // lie closer together: a value near 1e-12 keeps about five significant digits, hence a
        // bound instead of equality.
        if (std::fabs(v) >= 1.0)
            ASSERT_EQ(back, v);
        else
            ASSERT_LE(std::fabs(back - v), 0.5e-16 + std::fabs(v) * std::ldexp(1.0, -53) + 1e-32) << v;
    }
    for (double special : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        TextReader r(WriteText([&](Serialization::XMLArchive& a) { a.WriteFloat("v", special); }));
        EXPECT_EQ(r.archive.ReadFloat("v"), special);
    }
    // NaN compares unequal to itself, so it can't join the equality loop above and needs isnan.
    TextReader r(WriteText([](Serialization::XMLArchive& a) { a.WriteFloat("v", std::nan("")); }));
    EXPECT_TRUE(std::isnan(r.archive.ReadFloat("v")));
}

Serialization::Serializable* MakeLeaf() { return new Leaf; }
// The key has to equal the type name stored in the text. A target whose name is not in the map
// reads as null, as the last test here shows.
const Serialization::CreatorMap kCreators{{"Leaf", &MakeLeaf}};

TEST(ArchiveRoundTrip, PersistentPointersRebuildEachTargetOnceFromItsOwnObject) {
    Leaf x(10), y(20);
    PointerHolder one, two, empty;
    one.first = &x;
    one.second = &y;
    two.first = &y;
    two.second = &y;
    // y is referenced three times but is the target of one object in the text: "one" comes first
    // and brings it in, and both pointers of "two" refer back to it by id.
    const std::string text = WriteText([&](Serialization::XMLArchive& a) {
        one.WriteObject(a, "one");
        two.WriteObject(a, "two");
        empty.WriteObject(a, "empty");
    });

    // Without a creator map nothing can be rebuilt.
    {
        TextReader r(text);
        PointerHolder back;
        back.ReadObject(r.archive, "one");
        EXPECT_EQ(back.first, nullptr);
        EXPECT_EQ(back.second, nullptr);
    }

    // Read in another order than written: "two" first, whose target stands inside "one".
    auto buffer = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), buffer.get());
    // TextReader takes no creator map, so the archive is built by hand here. The buffer is
    // declared before the archive and therefore outlives it.
    Serialization::XMLArchive archive(buffer.get(), text.size(), &kCreators);
    archive.BeginRead();
    PointerHolder backTwo, backOne, backEmpty;
    backTwo.ReadObject(archive, "two");
    backOne.ReadObject(archive, "one");
    backEmpty.ReadObject(archive, "empty");
    // Two owners cover the two rebuilt leaves. The pointers in backTwo are further references to
    // the copy of y, so owning them as well would delete it twice. Taking ownership before the
    // ASSERT lines frees the leaves even when one of those returns early.
    std::unique_ptr<Serialization::Serializable> ownX(backOne.first), ownY(backOne.second);
    ASSERT_NE(backOne.first, nullptr);
    ASSERT_NE(backOne.second, nullptr);
    EXPECT_NE(backOne.first, backOne.second);
    EXPECT_EQ(static_cast<Leaf*>(backOne.first)->value, 10);
    EXPECT_EQ(static_cast<Leaf*>(backOne.second)->value, 20);
    // Reading "two" created the copy of y, and reading "one" later must hand out that same address
    // rather than build a second object.
    EXPECT_EQ(backTwo.first, backOne.second);
    EXPECT_EQ(backTwo.second, backOne.second);
    EXPECT_EQ(backEmpty.first, nullptr);
    EXPECT_EQ(backEmpty.second, nullptr);
}

TEST(ArchiveRoundTrip, PointerTargetsOfUnknownTypeReadAsNull) {
    // Other saves like a Leaf but stores the type name "Other", which kCreators doesn't list. The
    // lookup goes by the stored name, so the base class doesn't help and the pointer reads as null
    // without an exception.
    class Other : public Leaf {
    public:
        const char* GetTypeName() const override { return "Other"; }
    };
    Other target;
    PointerHolder holder;
    holder.first = &target;
    const std::string text = WriteText([&](Serialization::XMLArchive& a) { holder.WriteObject(a, "h"); });
    auto buffer = std::make_unique<char[]>(text.size());
    std::copy(text.begin(), text.end(), buffer.get());
    Serialization::XMLArchive archive(buffer.get(), text.size(), &kCreators);
    archive.BeginRead();
    PointerHolder back;
    back.ReadObject(archive, "h");
    EXPECT_EQ(back.first, nullptr);
}

} // namespace

/*
 * Drives an archive through its read calls without knowing what the text holds. ScanAndWalk builds
 * the archive with a creator map, tries to scan the text and then runs ArchiveWalk, which tries
 * its readers on each known name present and descends into objects by calling itself. Objects
 * rebuilt from pointers are collected along the way and deleted with the walk.
 */
#pragma once
// Reads a scanned archive every way its readers allow, under the names the tests' own texts
// use, at every depth up to a limit. Failures of single reads are the archive's own exceptions
// and are swallowed; anything else (or a crash) escapes. Shared by the hostile-input tests and
// the fuzz target, so it needs nothing but the archive.
#include "DizeZizaVod/Serialization/ArchiveSequence.h"
#include "DizeZizaVod/Serialization/OruException.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace ArchiveTest {

// A minimal pointer target; its type name has to match the key in WalkCreators for the archive to
// rebuild it.
class WalkLeaf : public Serialization::Serializable {
public:
    const char* GetTypeName() const override { return "Leaf"; }
    void Save(Serialization::Archive& archive) override { archive.WriteInt("value", value); }
    void Load(Serialization::Archive& archive) override { value = archive.ReadInt("value", 0); }
    std::int32_t value = 0;
};

inline Serialization::Serializable* MakeWalkLeaf() { return new WalkLeaf; }

// The static map is built on the first call and lives until the program ends, so the address
// passed to an archive stays valid.
inline const Serialization::CreatorMap& WalkCreators() {
    static const Serialization::CreatorMap creators{{"Leaf", &MakeWalkLeaf}};
    return creators;
}

class ArchiveWalk {
public:
    explicit ArchiveWalk(Serialization::XMLArchive& archive) : mArchive(archive) {}
    // The walk owns what ReadPersistentPtr returned. Several pointers may lead to one object, and
    // the set keeps each address once, so nothing is deleted twice.
    ~ArchiveWalk() {
        for (Serialization::Serializable* object : mCreated)
            delete object;
    }
    ArchiveWalk(const ArchiveWalk&) = delete;
    ArchiveWalk& operator=(const ArchiveWalk&) = delete;

    // Goes down to depth 8, where single values are still read but no object is entered. The limit
    // bounds the work, since each level tries each present name with five types.
    void Run(int depth = 0) {
        static const char* const kNames[] = {"",       "all", "child", "nested", "floats",  "flags", "b",
                                             "i",      "j",   "f",     "s",      "bytes",   "value", "first",
                                             "second", "x",   "0",     "1",      "__size__"};
        static const char* const kTypes[] = {"Everything", "Leaf", "PointerHolder", "__archive_sequence__", "T"};
        for (const char* name : kNames) {
            if (!mArchive.HasNode(name))
                continue;
            Try([&] { mArchive.ReadBool(name); });
            Try([&] { mArchive.ReadInt(name, 1); });
            Try([&] { mArchive.ReadInt64(name); });
            Try([&] { mArchive.ReadFloat(name, 0.5); });
            Try([&] { mArchive.ReadString(name); });
            Try([&] {
                std::int32_t size = 0;
                const auto block = mArchive.ReadBinary(name, size);
                // Touches the last byte of the block, for example block[39] for size 40, so that a
                // sanitizer notices a block shorter than its reported size. For size 0 it reads
                // block[0], which requires at least one byte even then.
                checksum += size > 0 ? block[static_cast<std::size_t>(size) - 1] : block[0];
            });
            Try([&] {
                if (Serialization::Serializable* object = mArchive.ReadPersistentPtr(name))
                    mCreated.insert(object);
            });
            Try([&] {
                Serialization::ArchiveSequence sequence(mArchive, name);
                const std::int32_t size = sequence.GetSize();
                // The first refused index throws and ends the whole action. With size 2, k = 0 and
                // k = 1 pass and ReadBool(2) stops it.
                for (std::int32_t k = 0; k < 4; ++k) {
                    sequence.ReadBool(k, false);
                    sequence.ReadFloat(k, 0.0);
                    // For a size of 0 or less ReadBool has already thrown at k = 0, so this
                    // subtraction can't overflow even for the smallest int32.
                    sequence.ReadFloat(size - 1 - k, 0.0);
                }
            });
            if (depth >= 8)
                continue;
            for (const char* type : kTypes)
                Try([&] {
                    // A wrong type throws here and skips the two calls below, so no object is left
                    // that was not entered. Failed reads inside the nested Run are swallowed
                    // there, so EndReadObject still follows.
                    mArchive.BeginReadObject(name, type);
                    Run(depth + 1);
                    mArchive.EndReadObject();
                });
        }
        for (std::int64_t id = 0; id < 8 && depth == 0; ++id)
            Try([&] {
                std::string type;
                mArchive.FindObjectType(id, type);
            });
    }

    unsigned checksum = 0;

private:
    template <typename Action>
    static void Try(const Action& action) {
        // Catches the archive's exceptions alone; a std::bad_alloc, for instance, passes through
        // to the caller.
        try {
            action();
        } catch (const Oru::Exception&) {
        }
    }

    Serialization::XMLArchive& mArchive;
    std::set<Serialization::Serializable*> mCreated;
};

// Scans `size` bytes and walks them; the archive's own exceptions are expected, nothing else.
inline void ScanAndWalk(const char* text, std::size_t size) {
    try {
        Serialization::XMLArchive archive(text, size, &WalkCreators());
        // A failed scan doesn't end the function: the walk below still runs, so reads on an
        // archive that refused its text are covered too.
        try {
            archive.BeginRead();
        } catch (const Oru::Exception&) {
        }
        // The walk is a temporary, so its destructor deletes the created objects before the
        // archive goes.
        ArchiveWalk(archive).Run();
    } catch (const Oru::Exception&) {
    }
}

} // namespace ArchiveTest

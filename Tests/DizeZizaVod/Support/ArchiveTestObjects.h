#pragma once
// Small stored types for the archive tests.
#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/Serializable.h"

#include <cstdint>
#include <string>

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

    Serialization::Serializable* first = nullptr;
    Serialization::Serializable* second = nullptr;
};

} // namespace ArchiveTest

#pragma once
#include "DizeZizaVod/Serialization/Serializable.h"

#include <cstdint>

namespace Serialization {

// A stored list: an object of type "__archive_sequence__" with its element count "__size__".
class ArchiveSequenceBase : public Serializable {
public:
    explicit ArchiveSequenceBase(std::int32_t size = 0) : mSize(size) {}

    const char* GetTypeName() const override;
    void Save(Archive& archive) override;
    void Load(Archive& archive) override;

protected:
    std::int32_t mSize;
};

} // namespace Serialization

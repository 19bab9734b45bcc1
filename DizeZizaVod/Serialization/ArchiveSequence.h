#pragma once
#include "DizeZizaVod/Serialization/ArchiveSequenceBase.h"

#include <cstdint>

namespace Serialization {

// Writes or reads one list as a sequence object whose elements are named "0", "1", ...
// The object is open for the sequence's lifetime: construct, write or read the elements, destroy.
class ArchiveSequence : public ArchiveSequenceBase {
public:
    // Opens the sequence object `name` of `size` elements in a writing archive.
    ArchiveSequence(Archive& archive, const char* name, std::int32_t size);
    // Enters the sequence object `name` of a reading archive.
    ArchiveSequence(Archive& archive, const char* name);
    ~ArchiveSequence() override;

    ArchiveSequence(const ArchiveSequence&) = delete;
    ArchiveSequence& operator=(const ArchiveSequence&) = delete;

    std::int32_t GetSize() const { return mSize; }

    // The next element; more elements than the stated size throw.
    void WriteBool(bool value);
    void WriteFloat(double value);

    // Element `index`, or the default when that element is missing; an index at or above the
    // size throws.
    bool ReadBool(std::int32_t index, bool defaultValue);
    double ReadFloat(std::int32_t index, double defaultValue);

private:
    const char* NextElementName();
    const char* ElementName(std::int32_t index);

    Archive* mWriteArchive = nullptr;
    Archive* mReadArchive = nullptr;
    std::int32_t mCurIndex = 0;
    std::int64_t mId = 0;
    char mElementName[32] = {};
};

} // namespace Serialization

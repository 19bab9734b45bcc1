#pragma once
#include <cstdint>

namespace Serialization {

class Archive;

// Anything that can be stored in an archive: a type name written with the object and checked on
// reading, and the object's own Save and Load.
class Serializable {
public:
    virtual ~Serializable();

    virtual const char* GetTypeName() const = 0;
    virtual void Save(Archive& archive) = 0;
    virtual void Load(Archive& archive) = 0;

    // Opens an object element named `name`, saves into it and closes it. An object already
    // written into this archive is not written again.
    void WriteObject(Archive& archive, const char* name);
    // Enters the child object `name` (which must have this object's type), loads it, leaves it.
    void ReadObject(Archive& archive, const char* name);

    // 0 until the object is first written; the id of its last writing afterwards.
    std::int64_t GetArchiveId() const { return mArchiveId; }
    void SetArchiveId(std::int64_t id) { mArchiveId = id; }

private:
    std::int64_t mArchiveId = 0;
};

} // namespace Serialization

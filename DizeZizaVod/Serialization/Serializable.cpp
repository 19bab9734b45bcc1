#include "DizeZizaVod/Serialization/Serializable.h"

#include "DizeZizaVod/Serialization/Archive.h"

namespace Serialization {

Serializable::~Serializable() = default;

void Serializable::WriteObject(Archive& archive, const char* name) {
    if (archive.BeginWriteObject(this, name) != 0) {
        Save(archive);
        archive.EndWriteObject(this);
    }
}

void Serializable::ReadObject(Archive& archive, const char* name) {
    archive.BeginReadObject(name, GetTypeName());
    try {
        Load(archive);
    } catch (...) {
        // Leave the reader where it was, so that the caller can go on reading after a failure.
        archive.EndReadObject();
        throw;
    }
    archive.EndReadObject();
}

} // namespace Serialization

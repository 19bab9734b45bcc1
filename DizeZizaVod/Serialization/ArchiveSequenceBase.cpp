/*
 * Saves a list's element count as "__size__" and loads it back, with 0 standing in for a missing
 * count.
 */
#include "DizeZizaVod/Serialization/ArchiveSequenceBase.h"

#include "DizeZizaVod/Serialization/Archive.h"

namespace Serialization {

const char* ArchiveSequenceBase::GetTypeName() const { return "__archive_sequence__"; }

void ArchiveSequenceBase::Save(Archive& archive) { archive.WriteInt("__size__", mSize); }

void ArchiveSequenceBase::Load(Archive& archive) { mSize = archive.ReadInt("__size__", 0); }

} // namespace Serialization

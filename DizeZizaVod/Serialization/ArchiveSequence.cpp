/*
 * Opens a sequence object on construction, passes elements through to the archive under their
 * decimal index, and closes the object on destruction. Each instance holds either the write or the
 * read archive, and the checks reject calls of the other kind. Writing goes strictly in order;
 * reading can take any order.
 */
#include "DizeZizaVod/Serialization/ArchiveSequence.h"

#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/Assertion.h"

#include <cstdio>

namespace Serialization {

ArchiveSequence::ArchiveSequence(Archive& archive, const char* name, std::int32_t size)
    : ArchiveSequenceBase(size), mWriteArchive(&archive) {
    mId = archive.BeginWriteObject(this, name);
    // An id of 0 means nothing was opened, so the size is skipped here and the destructor doesn't
    // close anything.
    if (mId != 0)
        archive.WriteInt("__size__", size);
}

ArchiveSequence::ArchiveSequence(Archive& archive, const char* name) : mReadArchive(&archive) {
    archive.BeginReadObject(name, "__archive_sequence__");
    try {
        mSize = archive.ReadInt("__size__", 0);
    } catch (...) {
        // The destructor doesn't run when a constructor throws, so the object must be left here.
        archive.EndReadObject();
        throw;
    }
}

ArchiveSequence::~ArchiveSequence() {
    if (mWriteArchive && mId != 0)
        mWriteArchive->EndWriteObject(this);
    if (mReadArchive)
        mReadArchive->EndReadObject();
}

void ArchiveSequence::WriteBool(bool value) {
    ORU_CHECK(mWriteArchive) << "ArchiveSequence: not opened for writing";
    // With a size of 2, indexes 0 and 1 pass and the third write throws.
    ORU_CHECK(mCurIndex<mSize) << "ArchiveSequence: index exceeded stated size of sequence";
    mWriteArchive->WriteBool(NextElementName(), value);
}

void ArchiveSequence::WriteFloat(double value) {
    ORU_CHECK(mWriteArchive) << "ArchiveSequence: not opened for writing";
    ORU_CHECK(mCurIndex<mSize) << "ArchiveSequence: index exceeded stated size of sequence";
    mWriteArchive->WriteFloat(NextElementName(), value);
}

bool ArchiveSequence::ReadBool(std::int32_t index, bool defaultValue) {
    ORU_CHECK(mReadArchive) << "ArchiveSequence: not opened for reading";
    mCurIndex = index;
    ORU_CHECK(mCurIndex<mSize) << "ArchiveSequence: index exceeded stated size of sequence";
    return mReadArchive->ReadBool(ElementName(index), defaultValue);
}

double ArchiveSequence::ReadFloat(std::int32_t index, double defaultValue) {
    ORU_CHECK(mReadArchive) << "ArchiveSequence: not opened for reading";
    mCurIndex = index;
    ORU_CHECK(mCurIndex<mSize) << "ArchiveSequence: index exceeded stated size of sequence";
    return mReadArchive->ReadFloat(ElementName(index), defaultValue);
}

const char* ArchiveSequence::NextElementName() {
    ElementName(mCurIndex);
    ++mCurIndex;
    return mElementName;
}

const char* ArchiveSequence::ElementName(std::int32_t index) {
    // Each call overwrites the one buffer, so a name is valid only until the next.
    std::snprintf(mElementName, sizeof mElementName, "%d", static_cast<int>(index));
    return mElementName;
}

} // namespace Serialization

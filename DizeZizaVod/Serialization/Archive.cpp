/*
 * Gives written objects fresh ids and turns pointers between stored objects into references to
 * those ids. On writing, a target is stored at its first reference and found in the identity map
 * afterwards. On reading, an id resolves to the object already known for it, or a creator makes
 * one, which then loads itself.
 */
#include "DizeZizaVod/Serialization/Archive.h"

#include "DizeZizaVod/Serialization/Serializable.h"

#include <atomic>

namespace Serialization {

namespace {

// One count for every archive of the module, so that ids never repeat while it is loaded.
// Atomic because instances may save settings from different threads at once.
std::atomic<std::int64_t> gLastObjectId{0};

} // namespace

// The creator map is kept by pointer, so it must outlive the archive.
Archive::Archive(const std::string& archiveType, const CreatorMap* creators)
    : mArchiveType(archiveType), mCreators(creators) {}

Archive::~Archive() = default;

std::int64_t Archive::BeginWriteObject(Serializable* object, const char* /*name*/) {
    if (!object || FindIdentity(object->GetArchiveId()))
        return 0;
    mWriteStack.push_back(object);
    const std::int64_t id = gLastObjectId.fetch_add(1, std::memory_order_relaxed) + 1;
    // Id and identity are set before the caller saves the contents, so a reference back from
    // inside finds the object and does not write it again.
    object->SetArchiveId(id);
    AddIdentity(id, object);
    return id;
}

void Archive::EndWriteObject(Serializable* object) {
    if (IsOpenOnTop(object))
        mWriteStack.pop_back();
}

bool Archive::IsOpenOnTop(const Serializable* object) const {
    return !mWriteStack.empty() && mWriteStack.back() == object;
}

void Archive::WritePersistentPtr(const char* name, Serializable* object) {
    if (!object) {
        WritePtrId(name, 0);
        return;
    }
    object->WriteObject(*this, "");
    const Identity* identity = FindIdentity(object->GetArchiveId());
    WritePtrId(name, identity ? identity->id : 0);
}

Serializable* Archive::ReadPersistentPtr(const char* name) {
    const std::int64_t id = ReadPtrId(name);
    if (id == 0)
        return nullptr;
    if (const Identity* identity = FindIdentity(id))
        return identity->object;
    if (!mCreators)
        return nullptr;
    std::string type;
    FindObjectType(id, type);
    const auto creator = mCreators->find(type);
    if (creator == mCreators->end() || !creator->second)
        return nullptr;
    Serializable* object = creator->second();
    if (!object)
        return nullptr;
    // Registered before loading, so an object that refers back to itself, directly or through
    // others, gets this same pointer instead of a second copy.
    AddIdentity(id, object);
    try {
        BeginReadObjectById(id, object->GetTypeName());
        try {
            object->Load(*this);
        } catch (...) {
            // Reached only once the object was entered; a failed enter skips this.
            EndReadObject();
            throw;
        }
    } catch (...) {
        // Nobody else holds the new object yet.
        RemoveIdentity(id);
        delete object;
        throw;
    }
    EndReadObject();
    return object;
}

void Archive::BeginReadObjectById(std::int64_t /*id*/, const char* expectedType) { BeginReadObject("", expectedType); }

Archive::Identity* Archive::FindIdentity(std::int64_t id) {
    const auto found = mIdentityMap.find(id);
    return found == mIdentityMap.end() ? nullptr : found->second;
}

void Archive::AddIdentity(std::int64_t id, Serializable* object) {
    // The map points into the list, whose nodes stay put as it grows.
    mIdentities.push_back(Identity{id, object});
    mIdentityMap[id] = &mIdentities.back();
}

void Archive::RemoveIdentity(std::int64_t id) {
    mIdentityMap.erase(id);
    mIdentities.remove_if([id](const Identity& identity) { return identity.id == id; });
}

} // namespace Serialization

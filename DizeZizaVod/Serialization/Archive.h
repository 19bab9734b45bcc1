#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Serialization {

class Serializable;

// Makes a new object of one stored type; used to rebuild the targets of persistent pointers.
using ObjectCreator = Serializable* (*)();
using CreatorMap = std::map<std::string, ObjectCreator>;

// Named, typed values in nested named objects. Keeps what every concrete archive shares: the
// stack of objects being written, object identities and persistent pointers. Names are
// NUL-terminated texts; a null name counts as empty.
class Archive {
public:
    explicit Archive(const std::string& archiveType, const CreatorMap* creators = nullptr);
    virtual ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    virtual void BeginWrite() {}
    virtual void BeginRead() {}
    virtual void EndWrite() {}

    virtual void WriteBool(const char* name, bool value) = 0;
    virtual bool ReadBool(const char* name, bool defaultValue) = 0;
    virtual bool ReadBool(const char* name) = 0;
    virtual void WriteInt(const char* name, std::int32_t value) = 0;
    virtual std::int32_t ReadInt(const char* name, std::int32_t defaultValue) = 0;
    virtual std::int32_t ReadInt(const char* name) = 0;
    virtual void WriteInt64(const char* name, std::int64_t value) = 0;
    virtual std::int64_t ReadInt64(const char* name, std::int64_t defaultValue) = 0;
    virtual std::int64_t ReadInt64(const char* name) = 0;
    virtual void WriteFloat(const char* name, double value) = 0;
    virtual double ReadFloat(const char* name, double defaultValue) = 0;
    virtual double ReadFloat(const char* name) = 0;
    virtual void WriteString(const char* name, const std::string& value) = 0;
    virtual std::string ReadString(const char* name, const std::string& defaultValue) = 0;
    virtual std::string ReadString(const char* name) = 0;
    virtual void WriteBinary(const char* name, const void* bytes, std::int32_t size) = 0;
    // A block of size + 1 bytes, the last one 0; size receives the byte count.
    virtual std::unique_ptr<unsigned char[]> ReadBinary(const char* name, std::int32_t& size) = 0;

    // Writes the target in full at its first reference (as an unnamed object inside the current
    // object), then a reference to it. A null target is written as the reference 0.
    virtual void WritePersistentPtr(const char* name, Serializable* object);
    // The object a reference stands for: one read before, else one rebuilt through the creator
    // map, else null. The reference 0 is null.
    virtual Serializable* ReadPersistentPtr(const char* name);

    virtual bool HasNode(const char* name) = 0;
    virtual void BeginReadObject(const char* /*name*/, const char* /*expectedType*/) {}
    // The object's new id, or 0 when it was already written into this archive.
    virtual std::int64_t BeginWriteObject(Serializable* object, const char* name);
    virtual void EndReadObject() {}
    virtual void EndWriteObject(Serializable* object);
    virtual void WritePtrId(const char* name, std::int64_t id) = 0;
    virtual std::int64_t ReadPtrId(const char* name) = 0;
    virtual void FindObjectType(std::int64_t id, std::string& type) = 0;

    const std::string& GetArchiveType() const { return mArchiveType; }

protected:
    // Enters the stored object that carries `id`, as BeginReadObject enters a named child.
    // The base enters the unnamed child of the current object.
    virtual void BeginReadObjectById(std::int64_t id, const char* expectedType);

    void SetArchiveType(const std::string& type) { mArchiveType = type; }
    // Objects open for writing, outermost first.
    std::size_t OpenObjectCount() const { return mWriteStack.size(); }
    bool IsOpenOnTop(const Serializable* object) const;

private:
    struct Identity {
        std::int64_t id;
        Serializable* object;
    };

    Identity* FindIdentity(std::int64_t id);
    void AddIdentity(std::int64_t id, Serializable* object);
    void RemoveIdentity(std::int64_t id);

    std::string mArchiveType;
    std::deque<Serializable*> mWriteStack;
    std::list<Identity> mIdentities;
    std::map<std::int64_t, Identity*> mIdentityMap;
    const CreatorMap* mCreators;
};

} // namespace Serialization

#pragma once
#include "DizeZizaVod/Serialization/Archive.h"
#include "DizeZizaVod/Serialization/OruException.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Serialization {

// The archive as text: a fixed, line-oriented XML layout of one root element "obj_archive",
// objects "obj" and typed attributes "att".
//
// Writing: constructor on a stream, BeginWrite, objects and values, EndWrite (which ends the text
// with "</obj_archive>", a line break and a NUL byte). Attribute values are written without
// escaping; a string value is stored up to, not including, its first NUL or "</att>", the only
// texts that the format cannot carry inside a value.
//
// Reading: constructor on a complete text (which must outlive the archive), BeginRead, then the
// readers in any order. The text is scanned within its given length only; it need not end with a
// NUL byte.
class XMLArchive : public Archive {
public:
    // Malformed archive text.
    class ParseException : public Oru::Exception {
    public:
        explicit ParseException(const std::string& message) : Oru::Exception(message) {}
    };

    // A writing archive of type `archiveType`; omitDeclaration leaves out the "<?xml ...?>" line.
    XMLArchive(std::ostream& out, const std::string& archiveType, bool omitDeclaration);
    // A reading archive over text[0, length): finds the root and takes the archive type from it.
    XMLArchive(const char* text, std::size_t length, const CreatorMap* creators = nullptr);
    ~XMLArchive() override;

    void BeginWrite() override;
    void BeginRead() override;
    void EndWrite() override;

    void WriteBool(const char* name, bool value) override;
    bool ReadBool(const char* name, bool defaultValue) override;
    bool ReadBool(const char* name) override;
    void WriteInt(const char* name, std::int32_t value) override;
    std::int32_t ReadInt(const char* name, std::int32_t defaultValue) override;
    std::int32_t ReadInt(const char* name) override;
    void WriteInt64(const char* name, std::int64_t value) override;
    std::int64_t ReadInt64(const char* name, std::int64_t defaultValue) override;
    std::int64_t ReadInt64(const char* name) override;
    void WriteFloat(const char* name, double value) override;
    double ReadFloat(const char* name, double defaultValue) override;
    double ReadFloat(const char* name) override;
    void WriteString(const char* name, const std::string& value) override;
    std::string ReadString(const char* name, const std::string& defaultValue) override;
    std::string ReadString(const char* name) override;
    void WriteBinary(const char* name, const void* bytes, std::int32_t size) override;
    std::unique_ptr<unsigned char[]> ReadBinary(const char* name, std::int32_t& size) override;

    bool HasNode(const char* name) override;
    void BeginReadObject(const char* name, const char* expectedType) override;
    std::int64_t BeginWriteObject(Serializable* object, const char* name) override;
    void EndReadObject() override;
    void EndWriteObject(Serializable* object) override;
    void WritePtrId(const char* name, std::int64_t id) override;
    std::int64_t ReadPtrId(const char* name) override;
    void FindObjectType(std::int64_t id, std::string& type) override;

protected:
    void BeginReadObjectById(std::int64_t id, const char* expectedType) override;

private:
    // One element of a scanned text; positions point into the text.
    class ArchiveNode {
    public:
        enum Type { Root, Object, Attribute };

        ArchiveNode(Type type, const char* start, ArchiveNode* parent)
            : mType(type), mStart(start), mEnd(start), mOpenEnd(start), mParent(parent) {}

        Type GetType() const { return mType; }
        const char* GetStart() const { return mStart; }
        const char* GetEnd() const { return mEnd; }
        const char* GetOpenEnd() const { return mOpenEnd; }
        ArchiveNode* GetParent() const { return mParent; }
        std::string GetOpeningTag() const { return std::string(mStart, mOpenEnd); }
        // The text between the opening and the closing tag.
        std::string GetValueText() const;

        void SetEnd(const char* end) { mEnd = end; }
        // Ends the opening tag just before openEnd and takes the name from it.
        void SetOpenEnd(const char* openEnd);
        void AppendChild(ArchiveNode* child);
        // The first child, in document order, whose name has exactly these bytes.
        const ArchiveNode* FindChild(const char* name) const;

        // {found, value} of an attribute of the opening tag; found without a quoted value throws.
        std::pair<bool, std::string> GetAttributeValue(const char* key) const;

    private:
        enum class Quoted { NotFound, NoOpeningQuote, NoClosingQuote, Found };
        Quoted FindQuotedValue(const char* key, const char*& valStart, const char*& valEnd) const;

        Type mType;
        const char* mStart;
        const char* mEnd;
        const char* mOpenEnd;
        ArchiveNode* mParent;
        ArchiveNode* mFirstChild = nullptr;
        ArchiveNode* mLastChild = nullptr;
        ArchiveNode* mNextSibling = nullptr;
        const char* mName = nullptr;
        std::size_t mNameLength = 0;
    };

    // Writing.
    void WriteAttribute(const char* name, const char* typeCode, const std::string& value,
                        const std::string& extraAttributes = std::string());
    void Emit(const std::string& text);

    // Reading.
    void ScanOpeningTag(ArchiveNode& node);
    void ScanTree();
    const char* ScanClosingTag(ArchiveNode& node, const char* pos);
    ArchiveNode* NewNode(ArchiveNode::Type type, const char* start, ArchiveNode* parent);
    const ArchiveNode* FindChild(const char* name) const;
    const ArchiveNode* FindAttribute(const char* name, const char* typeCode) const;
    static bool CheckAttrNodeType(const ArchiveNode* attrNode, const char* type);
    static bool CheckObjectNodeType(const ArchiveNode* objNode, const char* type);

    std::ostream* mOut;
    std::ostream mNullStream{nullptr};
    std::string mIndent;
    std::vector<std::vector<std::string>> mNameScopes;
    bool mOmitDeclaration = false;

    const char* mLoadStream = nullptr;
    std::size_t mLoadLength = 0;
    const char* mLoadStreamEnd = nullptr;
    std::deque<ArchiveNode> mNodes;
    ArchiveNode* mRoot = nullptr;
    bool mScanned = false;
    std::vector<const ArchiveNode*> mReadStack;
    std::map<std::int64_t, const ArchiveNode*> mIdMap;
};

} // namespace Serialization

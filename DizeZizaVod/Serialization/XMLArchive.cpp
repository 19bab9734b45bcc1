/*
 * Turns objects and typed values into a small XML text and reads such a text back. The constructor
 * fixes the direction: mLoadStream is null in a writer, and BeginWrite and EndWrite refuse to run
 * when it is set. A writer sends lines straight to its stream, while mIndent and mNameScopes
 * follow the nesting of open objects. A reader finds the root on construction, and BeginRead scans
 * the rest into a tree of nodes that point into the caller's text. Lookups by name search the
 * children of the node on top of mReadStack, so entering and leaving objects must be paired.
 */
#include "DizeZizaVod/Serialization/XMLArchive.h"

#include "DizeZizaVod/Serialization/ArchiveValueText.h"
#include "DizeZizaVod/Serialization/Assertion.h"
#include "DizeZizaVod/Serialization/Serializable.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Serialization {

namespace {

// These codes go into the type attribute of an "att" element and are compared byte for byte on
// reading, so changing one makes texts already written with it unreadable.
const char* const boolean_type = "bool";
const char* const int_type = "i";
const char* const int64_type = "i64";
const char* const float_type = "f";
const char* const string_type = "str";
const char* const binary_attr_type = "bin";
const char* const persistent_ptr_attr_type = "ptr";

// Null and "" count as the same name, which lets the code below call strlen and build strings
// without a null check.
const char* NameOf(const char* name) { return name ? name : ""; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Characters that continue an attribute key, so that "type" is not found inside "subtype=".
bool IsKeyChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':'; }

// The length is compared first, so memcmp does not run past `end` when the text stops in the
// middle of a tag.
bool StartsWith(const char* pos, const char* end, const char* text) {
    const std::size_t length = std::strlen(text);
    return static_cast<std::size_t>(end - pos) >= length && std::memcmp(pos, text, length) == 0;
}

// Returns `end` when the text does not occur. The range needs no terminating NUL, which is why
// strstr would not do here.
const char* FindText(const char* from, const char* end, const char* text) {
    const std::size_t length = std::strlen(text);
    return std::search(from, end, text, text + length);
}

// The part of a string value that the format carries back unchanged: a "</att>" would end the
// attribute early, and a NUL byte ends every settings text that holds the archive.
std::string StorableString(const std::string& value) {
    // npos is the largest size value, so std::min picks whichever terminator comes first and
    // leaves npos when neither occurs. For "ab</att>c" the NUL search gives npos and the tag
    // search gives 2, so "ab" is stored.
    std::size_t cut = value.find('\0');
    cut = std::min(cut, value.find("</att>"));
    return cut == std::string::npos ? value : value.substr(0, cut);
}

} // namespace

// ---- Nodes of a scanned text ----

std::string XMLArchive::ArchiveNode::GetValueText() const {
    // mEnd starts out equal to mStart and moves when the closing tag is found. Until then it lies
    // before mOpenEnd, and the comparison yields an empty text instead of a reversed range.
    return mEnd > mOpenEnd ? std::string(mOpenEnd, mEnd) : std::string();
}

void XMLArchive::ArchiveNode::SetOpenEnd(const char* openEnd) {
    // mOpenEnd has to be set before the search, because FindQuotedValue looks between mStart and
    // mOpenEnd, and these are equal in a new node.
    mOpenEnd = openEnd;
    const char* valStart = nullptr;
    const char* valEnd = nullptr;
    if (FindQuotedValue("name", valStart, valEnd) == Quoted::Found) {
        // The name stays a pointer and a length into the text, without a NUL behind it. A tag
        // without a quoted name keeps a null mName and length 0.
        mName = valStart;
        mNameLength = static_cast<std::size_t>(valEnd - valStart);
    }
}

// mLastChild makes appending constant in time and keeps the siblings in document order, on which
// FindChild relies for duplicate names.
void XMLArchive::ArchiveNode::AppendChild(ArchiveNode* child) {
    if (mLastChild)
        mLastChild->mNextSibling = child;
    else
        mFirstChild = child;
    mLastChild = child;
}

const XMLArchive::ArchiveNode* XMLArchive::ArchiveNode::FindChild(const char* name) const {
    // Lengths are compared before bytes, so "pos" does not match "position". The test for length 0
    // keeps memcmp away from the null mName of an unnamed node, which therefore matches the empty
    // name.
    const std::size_t length = std::strlen(name);
    for (const ArchiveNode* child = mFirstChild; child; child = child->mNextSibling)
        if (child->mNameLength == length && (length == 0 || std::memcmp(child->mName, name, length) == 0))
            return child;
    return nullptr;
}

// Finds `key` as an attribute of the opening tag: a whole word outside quoted values, after white
// space. From there the next double quote within the tag opens the value, the one after closes it.
XMLArchive::ArchiveNode::Quoted XMLArchive::ArchiveNode::FindQuotedValue(const char* key, const char*& valStart,
                                                                         const char*& valEnd) const {
    const std::size_t length = std::strlen(key);
    const char* keyPos = nullptr;
    bool quoted = false;
    // Quotes are tracked from the start of the tag, so words inside a value are passed over. In
    // <att name="my type" type="i"> the first "type" follows a space but lies inside quotes, and
    // the second one is taken.
    for (const char* p = mStart; p < mOpenEnd && !keyPos; ++p) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && p > mStart && ArchiveValueText::IsSpace(p[-1]) && StartsWith(p, mOpenEnd, key) &&
                 (p + length == mOpenEnd || !IsKeyChar(p[length])))
            keyPos = p;
    }
    // The outcomes are kept apart because a missing key is acceptable to some callers, while a key
    // without a complete quoted value marks a damaged text.
    if (!keyPos)
        return Quoted::NotFound;
    valStart = std::find(keyPos, mOpenEnd, '"');
    if (valStart == mOpenEnd)
        return Quoted::NoOpeningQuote;
    ++valStart;
    valEnd = std::find(valStart, mOpenEnd, '"');
    return valEnd == mOpenEnd ? Quoted::NoClosingQuote : Quoted::Found;
}

std::pair<bool, std::string> XMLArchive::ArchiveNode::GetAttributeValue(const char* key) const {
    // Both pointers start at the end of the opening tag, which serves as the "no quote" mark in
    // the checks below. A missing key returns before those checks, so the caller decides whether
    // the attribute was required.
    const char* valStart = GetOpenEnd();
    const char* valEnd = GetOpenEnd();
    const Quoted found = FindQuotedValue(key, valStart, valEnd);
    if (found == Quoted::NotFound)
        return {false, std::string()};
    if (found == Quoted::NoOpeningQuote)
        valStart = GetOpenEnd();
    ORU_PARSE_CHECK(valStart!=GetOpenEnd()) << "cant find any attribute value in quotes \"*\""
                                            << " for attribute '" << key << "'"
                                            << "\ncurrent node is : \n"
                                            << GetOpeningTag();
    ORU_PARSE_CHECK(valEnd!=GetOpenEnd()) << "cant find any attribute value in quotes \"*\"";
    return {true, std::string(valStart, valEnd)};
}

// ---- Construction ----

XMLArchive::XMLArchive(std::ostream& out, const std::string& archiveType, bool omitDeclaration)
    : Archive(archiveType), mOut(&out), mNameScopes(1), mOmitDeclaration(omitDeclaration) {}

// mOut points at a stream without a buffer, so a reader has a valid stream pointer whose output
// goes nowhere. The length counts as 0 for a null text, which keeps the pointer arithmetic defined
// until the check in the body.
XMLArchive::XMLArchive(const char* text, std::size_t length, const CreatorMap* creators)
    : Archive(std::string(), creators), mOut(&mNullStream), mNameScopes(1), mLoadStream(text),
      mLoadLength(text ? length : 0), mLoadStreamEnd(text ? text + length : nullptr) {
    ORU_CHECK(mLoadStream) << "the input stream is null!";

    // The root is the first tag that starts with a letter; declarations and comments are skipped.
    // The last byte (the NUL of a whole text) is never looked at.
    const char* last = mLoadLength > 0 ? mLoadStreamEnd - 1 : mLoadStream;
    const char* pos = mLoadStream;
    bool foundRoot = false;
    // Given <?xml version="1.0"?> and then <obj_archive type="x">, the first tag is followed by
    // '?' and skipped up to its '>', and the second is followed by 'o' and becomes the root. The
    // limit of 1000 tags bounds the search in text that is no archive.
    for (int tag = 0; tag < 1000 && !foundRoot; ++tag) {
        pos = std::find(pos, last, '<');
        if (pos == last)
            break;
        // Reading pos[1] stays inside the text because pos lies before `last`, which is itself at
        // most the final byte.
        if (IsLetter(pos[1])) {
            foundRoot = true;
            break;
        }
        pos = std::find(pos, last, '>');
        if (pos == last)
            break;
        ++pos;
    }
    ORU_PARSE_CHECK(foundRoot) << "cant find root node, may not be archive data";

    // Just the opening tag of the root is read here, enough to know the archive type. Children do
    // not exist until BeginRead, and a root without a type attribute gives an empty archive type.
    mRoot = NewNode(ArchiveNode::Root, pos, nullptr);
    ScanOpeningTag(*mRoot);
    SetArchiveType(mRoot->GetAttributeValue("type").second);
}

XMLArchive::~XMLArchive() = default;

// ---- Scanning ----

XMLArchive::ArchiveNode* XMLArchive::NewNode(ArchiveNode::Type type, const char* start, ArchiveNode* parent) {
    // mNodes is a deque because growing it at the end leaves existing elements in place. The tree,
    // the read stack and mIdMap all hold plain pointers to these nodes, which a growing vector
    // would invalidate.
    mNodes.emplace_back(type, start, parent);
    ArchiveNode* node = &mNodes.back();
    if (parent)
        parent->AppendChild(node);
    return node;
}

void XMLArchive::ScanOpeningTag(ArchiveNode& node) {
    // The first '>' ends the tag even if it stands inside quotes, so a name containing that
    // character would cut the tag short.
    const char* start = std::find(node.GetStart(), mLoadStreamEnd, '>');
    ORU_PARSE_CHECK(start!=mLoadStreamEnd) << "expected '>', got to end of archive";
    node.SetOpenEnd(start + 1);
}

// Builds the whole node tree in one pass; the nodes still open are kept in a list of their own,
// so that nesting depth costs no stack.
void XMLArchive::ScanTree() {
    std::vector<ArchiveNode*> open{mRoot};
    // Starts on the '>' of the root tag, so the search for '<' begins right behind the tag, also
    // for a root with no content.
    const char* pos = mRoot->GetOpenEnd() - 1;
    while (!open.empty()) {
        ArchiveNode* node = open.back();
        pos = std::find(pos, mLoadStreamEnd, '<');
        ORU_PARSE_CHECK(pos!=mLoadStreamEnd) << "expected '<', got to end of archive";
        // A closing tag ends the innermost open node without comparing names. When the root itself
        // is closed the list is empty and the scan stops, so text behind it is not looked at.
        if (pos + 1 != mLoadStreamEnd && pos[1] == '/') {
            pos = ScanClosingTag(*node, pos);
            open.pop_back();
        } else if (StartsWith(pos, mLoadStreamEnd, "<obj")) {
            ArchiveNode* child = NewNode(ArchiveNode::Object, pos, node);
            ScanOpeningTag(*child);
            pos = child->GetOpenEnd() - 1;
            open.push_back(child);
        } else if (StartsWith(pos, mLoadStreamEnd, "<att")) {
            // An attribute is not pushed on the open list, since it has no children. Its end is
            // found by searching for "</att>" itself, so a string value such as "a<obj" stays
            // plain text and opens no object.
            ArchiveNode* child = NewNode(ArchiveNode::Attribute, pos, node);
            ScanOpeningTag(*child);
            pos = FindText(child->GetOpenEnd(), mLoadStreamEnd, "</att>");
            ORU_PARSE_CHECK(pos!=mLoadStreamEnd) << "expected '</att>', got to end of archive";
            child->SetEnd(pos);
            // Steps over the six characters of "</att>". Without this the next round would take it
            // for the closing tag of the enclosing object.
            pos += 6;
        } else {
            // Any other tag, such as a comment, is skipped up to its first '>' and leaves no node
            // in the tree.
            pos = std::find(pos, mLoadStreamEnd, '>');
            ORU_PARSE_CHECK(pos!=mLoadStreamEnd) << "expected '>', got to end of archive";
            ++pos;
        }
    }
}

// A closing tag ends whatever node is being scanned; "</obj>" also registers an object by its id.
const char* XMLArchive::ScanClosingTag(ArchiveNode& node, const char* pos) {
    // The end is the '<' of the closing tag, so the content of a node is the range from its open
    // end up to here.
    node.SetEnd(pos);
    if (StartsWith(pos, mLoadStreamEnd, "</obj>")) {
        if (node.GetType() == ArchiveNode::Object) {
            const std::pair<bool, std::string> idVal = node.GetAttributeValue("id");
            const std::int64_t id =
                idVal.first
                    ? ArchiveValueText::ParseDecimal(idVal.second.data(), idVal.second.data() + idVal.second.size())
                    : 0;
            // An object without an id is filed under 0, and when two objects share an id the one
            // closed last stays in the map. Registration happens on closing, so an inner object is
            // entered before the one around it.
            mIdMap[id] = &node;
        }
        return pos + 6;
    }
    if (StartsWith(pos, mLoadStreamEnd, "</obj_archive>"))
        return pos + 14;
    const char* newPos = std::find(pos, mLoadStreamEnd, '>');
    ORU_PARSE_CHECK(newPos!=mLoadStreamEnd) << "expected '>', got to end of archive";
    return newPos + 1;
}

void XMLArchive::BeginRead() {
    if (!mLoadStream)
        return;
    // The tree is built once. Calling BeginRead again just returns to the root, which restarts
    // reading from the top level without a second scan.
    if (!mScanned) {
        try {
            ScanTree();
        } catch (...) {
            // A text that failed to scan is not read at all.
            mReadStack.clear();
            mIdMap.clear();
            throw;
        }
        mScanned = true;
    }
    mReadStack.assign(1, mRoot);
}

// ---- Writing ----

void XMLArchive::Emit(const std::string& text) { mOut->write(text.data(), static_cast<std::streamsize>(text.size())); }

// The opening tag of the root has no indent, and values written outside any object go into the
// single name scope set up here. Resetting both lets a new archive begin without leftovers from an
// earlier one.
void XMLArchive::BeginWrite() {
    ORU_CHECK(!mLoadStream) << "archive created as read-only";
    if (!mOmitDeclaration)
        Emit("<?xml version=\"1.0\"?>\n");
    Emit("<obj_archive type=\"" + GetArchiveType() + "\">\n");
    mIndent.clear();
    mNameScopes.assign(1, {});
}

// The NUL goes out after the root's closing tag, so the text can be used as a C string. It is also
// the byte that the reading constructor leaves out of its search for the root.
void XMLArchive::EndWrite() {
    ORU_CHECK(!mLoadStream) << "archive created as read-only";
    Emit("</obj_archive>\n");
    mOut->flush();
    mOut->put('\0');
}

std::int64_t XMLArchive::BeginWriteObject(Serializable* object, const char* name) {
    name = NameOf(name);
    // The base class decides whether the object is to be written and under which id. On 0 nothing
    // is emitted and neither indent nor scopes change, so the caller must not write the object's
    // content.
    const std::int64_t id = Archive::BeginWriteObject(object, name);
    if (id == 0)
        return 0;
    char idText[32];
    // The id is padded to ten digits, so 12 becomes "0000000012". A longer id is written in full,
    // and the buffer has room for any 64-bit value.
    std::snprintf(idText, sizeof idText, "%010" PRId64, id);
    Emit(mIndent + "<obj id=\"" + idText + "\" name=\"" + name + "\" type=\"" + object->GetTypeName() + "\">\n");
    // The opening tag used the indent of the surroundings; from here on the content is indented by
    // the number of open objects. The new name scope allows the same attribute name in different
    // objects.
    mIndent.assign(OpenObjectCount(), '\t');
    mNameScopes.emplace_back();
    return id;
}

void XMLArchive::EndWriteObject(Serializable* object) {
    // Only the innermost open object can be closed; anything else would break the nesting.
    if (!IsOpenOnTop(object))
        return;
    // The base class closes the object before the indent is computed again, so the closing tag
    // lines up with the opening one.
    Archive::EndWriteObject(object);
    mIndent.assign(OpenObjectCount(), '\t');
    Emit(mIndent + "</obj>\n");
    // The root scope stays in place, because WriteAttribute calls back() on this list without
    // checking that it is filled.
    if (mNameScopes.size() > 1)
        mNameScopes.pop_back();
}

void XMLArchive::WriteAttribute(const char* name, const char* typeCode, const std::string& value,
                                const std::string& extraAttributes) {
    // Names must be unique within an object because FindChild returns the first match, and a
    // second attribute of that name could not be reached by the readers. The name is recorded
    // before the line is emitted.
    std::vector<std::string>& objList = mNameScopes.back();
    ORU_CHECK(std::find( objList.begin(), objList.end(), name )==objList.end())
                                                      << "attribute name is not unique within current scope: " << name;
    objList.push_back(name);
    Emit(mIndent + "<att name=\"" + name + "\" type=\"" + typeCode + "\"" + extraAttributes + ">" + value + "</att>\n");
}

void XMLArchive::WriteBool(const char* name, bool value) {
    WriteAttribute(NameOf(name), boolean_type, value ? "true" : "false");
}

void XMLArchive::WriteInt(const char* name, std::int32_t value) {
    WriteAttribute(NameOf(name), int_type, std::to_string(value));
}

void XMLArchive::WriteInt64(const char* name, std::int64_t value) {
    WriteAttribute(NameOf(name), int64_type, std::to_string(value));
}

void XMLArchive::WriteFloat(const char* name, double value) {
    // The stream is left in the fixed 16-digit form; the digits themselves never depend on its locale.
    mOut->setf(std::ios::fixed, std::ios::floatfield);
    // FormatFloat receives just the value, so these settings do not shape the text written here;
    // they remain on the caller's stream for whatever is written to it afterwards.
    mOut->precision(16);
    WriteAttribute(NameOf(name), float_type, ArchiveValueText::FormatFloat(value));
}

// The name is placed between quotes without escaping, so characters that could end the quoted
// value or the tag are refused. The value is not refused but shortened by StorableString where the
// format could not carry it.
void XMLArchive::WriteString(const char* name, const std::string& value) {
    name = NameOf(name);
    const std::string str = name;
    static const char cSpecialChars[] = {'&', '<', '>', '"', '\''};
    for (std::size_t k = 0; k < sizeof cSpecialChars; ++k)
        ORU_PARSE_CHECK(str.find(cSpecialChars[k]) == std::string::npos) << "illegal character in '" << name << "'";
    WriteAttribute(name, string_type, StorableString(value));
}

void XMLArchive::WriteBinary(const char* name, const void* bytes, std::int32_t size) {
    // Null data or a negative size is written as an empty block with bin_size "0", so the
    // attribute still exists for the reader.
    if (!bytes || size < 0)
        size = 0;
    std::string value;
    // Reserves two digits a byte plus a line break and indent for each started line of 32 bytes.
    // For 100 bytes at an indent of one tab that is 200 + 5 * 3 = 215 characters. This saves
    // reallocations and has no effect on the result.
    value.reserve(static_cast<std::size_t>(size) * 2 + static_cast<std::size_t>(size / 32 + 2) * (mIndent.size() + 2));
    ArchiveValueText::AppendHexLines(value, static_cast<const unsigned char*>(bytes), size, mIndent + "\t");
    // Puts the closing tag on a line of its own, level with the opening tag. The digits sit one
    // tab deeper, and the white space around them becomes part of the value text that ReadBinary
    // sees.
    value += '\n';
    value += mIndent;
    WriteAttribute(NameOf(name), binary_attr_type, value, " bin_size=\"" + std::to_string(size) + "\"");
}

// The id is written without the padding used in object tags. Both sides are parsed as numbers, so
// "12" here refers to the object whose tag says "0000000012".
void XMLArchive::WritePtrId(const char* name, std::int64_t id) {
    WriteAttribute(NameOf(name), persistent_ptr_attr_type, std::to_string(id));
}

// ---- Reading ----

bool XMLArchive::CheckAttrNodeType(const ArchiveNode* attrNode, const char* type) {
    // A wrong kind of node or a missing type counts as malformed text and is reported here. A type
    // that is present but different gives false, and the caller reports it with the name it was
    // asked for.
    ORU_PARSE_CHECK(attrNode->GetType()==ArchiveNode::Attribute)
                                      << "node is not an attribute '" << attrNode->GetOpeningTag() << "'";
    const std::pair<bool, std::string> typeVal = attrNode->GetAttributeValue("type");
    ORU_PARSE_CHECK(typeVal.first) << "cant find type for attribute '" << attrNode->GetOpeningTag() << "'";
    return typeVal.second == type;
}

bool XMLArchive::CheckObjectNodeType(const ArchiveNode* objNode, const char* type) {
    ORU_PARSE_CHECK(objNode->GetType()==ArchiveNode::Object)
                                     << "node is not an object '" << objNode->GetOpeningTag() << "'";
    const std::pair<bool, std::string> typeVal = objNode->GetAttributeValue("type");
    ORU_PARSE_CHECK(typeVal.first) << "cant find type for object '" << objNode->GetOpeningTag() << "'";
    return typeVal.second == type;
}

const XMLArchive::ArchiveNode* XMLArchive::FindChild(const char* name) const {
    // An empty stack means that BeginRead has not run, that its scan failed or that the root was
    // left as well. Each name is then simply not found.
    return mReadStack.empty() ? nullptr : mReadStack.back()->FindChild(NameOf(name));
}

bool XMLArchive::HasNode(const char* name) { return FindChild(name) != nullptr; }

// Moves the reading position into a direct child of the current object. The node is pushed after
// all checks, so a failed call leaves the position unchanged and must not be followed by
// EndReadObject.
void XMLArchive::BeginReadObject(const char* name, const char* type) {
    name = NameOf(name);
    type = NameOf(type);
    const ArchiveNode* objNode = FindChild(name);
    ORU_CHECK(objNode) << "cant find node '" << name << "'";
    ORU_CHECK(objNode->GetType()==ArchiveNode::Object) << "node is not an object";
    ORU_CHECK(CheckObjectNodeType(objNode, type))
                                  << "wrong type for object '" << name << "', expected type to be '" << type << "'";
    mReadStack.push_back(objNode);
}

// Jumps to an object anywhere in the text, whichever object is being read. As the position is a
// stack and not a walk through parent nodes, EndReadObject returns to the object that held the
// reference.
void XMLArchive::BeginReadObjectById(std::int64_t id, const char* type) {
    type = NameOf(type);
    const auto found = mIdMap.find(id);
    const ArchiveNode* objNode = found == mIdMap.end() ? nullptr : found->second;
    ORU_CHECK(objNode) << "cant find requested node for id = '" << id << "'";
    ORU_CHECK(CheckObjectNodeType(objNode, type)) << "wrong type for object with id = '" << id
                                                  << "', expected type to be '" << type << "'";
    mReadStack.push_back(objNode);
}

void XMLArchive::EndReadObject() {
    if (!mReadStack.empty())
        mReadStack.pop_back();
}

// Looks up the type without moving the reading position, so it can be called before the object is
// created or entered. An object without a type attribute yields an empty string.
void XMLArchive::FindObjectType(std::int64_t id, std::string& type) {
    const auto found = mIdMap.find(id);
    const ArchiveNode* node = found == mIdMap.end() ? nullptr : found->second;
    ORU_CHECK(node) << "cant find requested node for id = '" << id << "'";
    type = node->GetAttributeValue("type").second;
}

// The attribute `name` of the object being read, which must exist and carry the type code.
#define XML_ARCHIVE_ATTRIBUTE(node, name, code)                       \
    name = NameOf(name);                                              \
    const ArchiveNode* node = FindChild(name);                        \
    ORU_CHECK(node) << "cant find node with name = '" << name << "'"; \
    ORU_CHECK(CheckAttrNodeType(node, code)) << "wrong type for attribute '" << name << "'"

namespace {

// A number field whose text is no number is a damaged text, as one that does not scan is: never
// a zero, and never a value that a reader may skip.
void CheckNumberText(const char* name, const std::string& text, bool integer) {
    ORU_PARSE_CHECK(ArchiveValueText::StartsWithNumber(text.data(), text.data() + text.size()))
                                                                              << "number attribute '" << name
                                                                              << "' has unreadable value '" << text
                                                                              << "'";
    // An integer field reads digits only: "inf" or ".5" there would read as 0.
    ORU_PARSE_CHECK(!integer || ArchiveValueText::StartsWithInteger(text.data(), text.data() + text.size()))
                                                                                           << "number attribute '"
                                                                                           << name
                                                                                           << "' has unreadable value '"
                                                                                           << text << "'";
}

} // namespace

bool XMLArchive::ReadBool(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, boolean_type);
    const std::string text = node->GetValueText();
    // The comparison is exact, so "True", "1" or a value with spaces around it is rejected and not
    // read as false.
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    ORU_CHECK(0) << "boolean has unknown value of '" << text << "'";
    return false;
}

std::int32_t XMLArchive::ReadInt(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, int_type);
    const std::string text = node->GetValueText();
    CheckNumberText(name, text, true);
    // The limits of the 32-bit range are handed to the parser, so the cast is not what brings an
    // oversized number into range.
    return static_cast<std::int32_t>(ArchiveValueText::ParseInteger(text.data(), text.data() + text.size(),
                                                                    std::numeric_limits<std::int32_t>::min(),
                                                                    std::numeric_limits<std::int32_t>::max()));
}

std::int64_t XMLArchive::ReadInt64(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, int64_type);
    const std::string text = node->GetValueText();
    CheckNumberText(name, text, false);
    return ArchiveValueText::TruncateToInt64(ArchiveValueText::ParseDouble(text.data(), text.data() + text.size()));
}

double XMLArchive::ReadFloat(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, float_type);
    const std::string text = node->GetValueText();
    CheckNumberText(name, text, false);
    return ArchiveValueText::ParseDouble(text.data(), text.data() + text.size());
}

// Returns the bytes between the tags as they stand. Nothing was escaped on writing, so entities
// such as "&amp;" are not translated and line breaks and spaces are kept.
std::string XMLArchive::ReadString(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, string_type);
    return node->GetValueText();
}

std::unique_ptr<unsigned char[]> XMLArchive::ReadBinary(const char* name, std::int32_t& size) {
    XML_ARCHIVE_ATTRIBUTE(node, name, binary_attr_type);
    const std::pair<bool, std::string> sizeVal = node->GetAttributeValue("bin_size");
    ORU_CHECK(sizeVal.first) << "cant find size for binary element";
    const std::string text = node->GetValueText();
    const std::int64_t count =
        ArchiveValueText::ParseDecimal(sizeVal.second.data(), sizeVal.second.data() + sizeVal.second.size());
    // Two digits a byte: a size that the element's own text cannot fill is not believed.
    const std::int64_t maxBytes = static_cast<std::int64_t>(text.size() / 2);
    ORU_CHECK(count>=0 && count<=maxBytes) << "binary element size out of range: '" << sizeVal.second << "'";
    // The extra byte gives an empty element a real block too and leaves a zero behind the data.
    // The block starts zeroed, so bytes that the decoder does not fill read as 0.
    std::unique_ptr<unsigned char[]> block(new unsigned char[static_cast<std::size_t>(count) + 1]());
    ArchiveValueText::DecodeHex(text.data(), text.data() + text.size(), block.get(), static_cast<std::int32_t>(count));
    // The caller's size is set after the checks and the decoding, so it keeps its old value when
    // one of them throws.
    size = static_cast<std::int32_t>(count);
    return block;
}

std::int64_t XMLArchive::ReadPtrId(const char* name) {
    XML_ARCHIVE_ATTRIBUTE(node, name, persistent_ptr_attr_type);
    const std::string text = node->GetValueText();
    return ArchiveValueText::ParseDecimal(text.data(), text.data() + text.size());
}

#undef XML_ARCHIVE_ATTRIBUTE

// The default stands in for a missing name and nothing else. A node that exists with another type
// or an unreadable value goes through the same checks as in the one-argument reader, so damaged
// data is not hidden behind the default. The overloads below follow the same rule.
bool XMLArchive::ReadBool(const char* name, bool defaultValue) { return HasNode(name) ? ReadBool(name) : defaultValue; }

std::int32_t XMLArchive::ReadInt(const char* name, std::int32_t defaultValue) {
    return HasNode(name) ? ReadInt(name) : defaultValue;
}

std::int64_t XMLArchive::ReadInt64(const char* name, std::int64_t defaultValue) {
    return HasNode(name) ? ReadInt64(name) : defaultValue;
}

double XMLArchive::ReadFloat(const char* name, double defaultValue) {
    return HasNode(name) ? ReadFloat(name) : defaultValue;
}

std::string XMLArchive::ReadString(const char* name, const std::string& defaultValue) {
    return HasNode(name) ? ReadString(name) : defaultValue;
}

} // namespace Serialization

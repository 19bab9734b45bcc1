#pragma once
// Helpers shared by the archive tests: writing a text in one go, and checking the messages of
// failed checks.
#include "DizeZizaVod/Serialization/OruException.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace ArchiveTest {

// The whole text an XML archive writes, NUL byte included.
inline std::string WriteText(const std::function<void(Serialization::XMLArchive&)>& body, const std::string& type = "T",
                             bool omitDeclaration = true) {
    std::ostringstream out;
    Serialization::XMLArchive archive(out, type, omitDeclaration);
    archive.BeginWrite();
    body(archive);
    archive.EndWrite();
    return out.str();
}

// A root element around `body`.
inline std::string Doc(const std::string& body) { return "<obj_archive type=\"T\">\n" + body + "</obj_archive>\n"; }

// A reading archive over a copy of `text` in a block of exactly its size (no NUL after it), so
// that the sanitizers catch any read past the end.
class TextReader {
public:
    explicit TextReader(const std::string& text, bool beginRead = true)
        : mBuffer(new char[text.size()]),
          archive((std::memcpy(mBuffer.get(), text.data(), text.size()), mBuffer.get()), text.size()) {
        if (beginRead)
            archive.BeginRead();
    }

private:
    std::unique_ptr<char[]> mBuffer;

public:
    Serialization::XMLArchive archive;
};

enum class Kind { Oru, Parse };

// True when `message` is details, a line break and the failure text of `expression` in `path`
// at some line; the parse form has an apostrophe before the path.
inline ::testing::AssertionResult IsCheckMessage(const std::string& message, const std::string& details,
                                                 const std::string& expression, Kind kind, const std::string& path) {
    const std::string head =
        details + "\nExpression '" + expression + "' failed in " + (kind == Kind::Parse ? "'" : "") + path + ":";
    const bool lineOk =
        message.size() > head.size() && message.find_first_not_of("0123456789", head.size()) == std::string::npos;
    if (message.compare(0, head.size(), head) == 0 && lineOk)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "message:\n" << message << "\nexpected:\n" << head << "<line>";
}

// Runs `action` and checks that it fails with exactly this kind of exception and message.
inline ::testing::AssertionResult FailsWith(const std::function<void()>& action, Kind kind, const std::string& details,
                                            const std::string& expression,
                                            const std::string& path = "DizeZizaVod\\Serialization\\XMLArchive") {
    try {
        action();
    } catch (const Serialization::XMLArchive::ParseException& e) {
        if (kind != Kind::Parse)
            return ::testing::AssertionFailure() << "ParseException where Oru::Exception was expected: " << e.what();
        return IsCheckMessage(e.what(), details, expression, kind, path);
    } catch (const Oru::Exception& e) {
        if (kind != Kind::Oru)
            return ::testing::AssertionFailure() << "Oru::Exception where ParseException was expected: " << e.what();
        return IsCheckMessage(e.what(), details, expression, kind, path);
    }
    return ::testing::AssertionFailure() << "nothing thrown";
}

} // namespace ArchiveTest

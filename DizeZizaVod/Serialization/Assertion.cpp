/*
 * Builds the text of a failed check and throws it. The caller's details come first, then the
 * failure text on a new line; parseForm picks ParseException over the general Exception.
 */
#include "DizeZizaVod/Serialization/Assertion.h"

#include "DizeZizaVod/Serialization/OruException.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"

namespace Oru {

std::string SourcePathForAssertion(const char* file) {
    std::string path(file ? file : "");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    const std::string::size_type slash = path.find_last_of('\\');
    const std::string::size_type dot = path.find_last_of('.');
    // The dot must follow the last separator, so "src/a.b/File.cpp" becomes "src\a.b\File", while
    // "src/a.b/File" keeps its folder's dot.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path;
}

std::string AssertionFailureText(const char* expression, const char* file, int line, bool parseForm) {
    std::string text = "Expression '";
    text += expression;
    text += parseForm ? "' failed in '" : "' failed in ";
    text += SourcePathForAssertion(file);
    text += ':';
    text += std::to_string(line);
    return text;
}

void ThrowAssertion(const std::string& details, const std::string& failureText, bool parseForm) {
    std::string message = details;
    message += '\n';
    message += failureText;
    if (parseForm)
        throw Serialization::XMLArchive::ParseException(message);
    throw Exception(message);
}

} // namespace Oru

#pragma once
// Checked conditions of the archive and utility code.
//
//   ORU_CHECK(mCurIndex < mSize) << "ArchiveSequence: index exceeded stated size of sequence";
//
// A failed check throws Oru::Exception (ORU_PARSE_CHECK: Serialization::XMLArchive::ParseException)
// whose message is the streamed details, a line break, then
// "Expression '<expr>' failed in <path>:<line>" (parse form: "failed in '<path>:<line>").
// <path> is the source file's path inside the tree, without extension, with backslashes.
// Details are formatted only when the check fails.
#include <exception>
#include <sstream>
#include <string>

namespace Oru {

// Turns __FILE__ ("DizeZizaVod/Serialization/XMLArchive.cpp") into the tree path form.
std::string SourcePathForAssertion(const char* file);

// Builds the failure text for an expression at a source location.
std::string AssertionFailureText(const char* expression, const char* file, int line, bool parseForm);

// Throws Oru::Exception, or for the parse form Serialization::XMLArchive::ParseException,
// with the details, a line break and the failure text.
[[noreturn]] void ThrowAssertion(const std::string& details, const std::string& failureText, bool parseForm);

class Assertion {
public:
    Assertion(bool holds, const char* expression, const char* file, int line, bool parseForm = false)
        : mHolds(holds), mExpression(expression), mFile(file), mLine(line), mParseForm(parseForm),
          mUncaught(holds ? 0 : std::uncaught_exceptions()) {}

    Assertion(const Assertion&) = delete;
    Assertion& operator=(const Assertion&) = delete;

    // Throws at the end of the full expression that streamed the details (never while unwinding).
    ~Assertion() noexcept(false) {
        if (!mHolds && std::uncaught_exceptions() == mUncaught)
            ThrowAssertion(mDetails ? mDetails->str() : std::string(),
                           AssertionFailureText(mExpression, mFile, mLine, mParseForm), mParseForm);
    }

    template <typename T>
    Assertion& operator<<(const T& value) {
        if (!mHolds) {
            if (!mDetails)
                mDetails.emplace();
            *mDetails << value;
        }
        return *this;
    }

private:
    bool mHolds;
    const char* mExpression;
    const char* mFile;
    int mLine;
    bool mParseForm;
    int mUncaught;
    struct Lazy {
        std::ostringstream* stream = nullptr;
        ~Lazy() { delete stream; }
        void emplace() { stream = new std::ostringstream; }
        explicit operator bool() const { return stream != nullptr; }
        std::ostringstream* operator->() { return stream; }
        std::ostringstream& operator*() { return *stream; }
    } mDetails;
};

} // namespace Oru

#define ORU_CHECK(expr) ::Oru::Assertion(static_cast<bool>(expr), #expr, __FILE__, __LINE__)
#define ORU_PARSE_CHECK(expr) ::Oru::Assertion(static_cast<bool>(expr), #expr, __FILE__, __LINE__, true)

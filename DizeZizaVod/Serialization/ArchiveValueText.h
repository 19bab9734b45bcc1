#pragma once
#include <cstdint>
#include <string>

namespace Serialization {

// The number and byte texts of the XML archive, independent of any locale. Parsers work on a
// range [begin, end) that need not be NUL-terminated and never fail: they stop at the first
// character that does not fit.
class ArchiveValueText {
public:
    // Fixed-point with exactly 16 digits after the point ("%.16f").
    static std::string FormatFloat(double value);

    // C integer text with automatic base (leading white space, sign, "0x" hexadecimal, leading 0
    // octal), limited to [minValue, maxValue] on overflow.
    static std::int64_t ParseInteger(const char* begin, const char* end, std::int64_t minValue, std::int64_t maxValue);
    // Decimal integer text, limited to the 64-bit range on overflow.
    static std::int64_t ParseDecimal(const char* begin, const char* end);
    // Decimal or exponent form (also inf and nan); 0 when unreadable.
    static double ParseDouble(const char* begin, const char* end);
    // Whether the text starts (after white space and a sign) with a number the parsers can read:
    // a digit, a point and a digit, or inf or nan. Text that is no number at all is damage.
    static bool StartsWithNumber(const char* begin, const char* end);
    // The same for an integer field: a sign at most, then a digit.
    static bool StartsWithInteger(const char* begin, const char* end);
    // Truncated toward zero and limited to the 64-bit range; NaN gives 0.
    static std::int64_t TruncateToInt64(double value);

    // Upper-case hexadecimal, 32 bytes a line; each line starts with a line break and `indent`.
    static void AppendHexLines(std::string& out, const unsigned char* bytes, std::int32_t size,
                               const std::string& indent);
    // Fills `out` with up to `size` bytes from hexadecimal pairs, white space skipped.
    static void DecodeHex(const char* begin, const char* end, unsigned char* out, std::int32_t size);

    // White space as the C locale knows it.
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

} // namespace Serialization

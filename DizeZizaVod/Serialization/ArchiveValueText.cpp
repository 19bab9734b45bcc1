/*
 * Converts numbers and bytes to archive text and back. Both integer parsers share one routine that
 * gathers the magnitude unsigned and applies the sign last; doubles go through the standard
 * charconv functions, with out-of-range results settled by the number's decimal order. The
 * StartsWith tests can tell unreadable text from a real zero, since the parsers return 0 for both.
 */
#include "DizeZizaVod/Serialization/ArchiveValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Serialization {

namespace {

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than the bases used here, so any other character ends the number.
    return 99;
}

const char* SkipSpace(const char* p, const char* end) {
    while (p != end && ArchiveValueText::IsSpace(*p))
        ++p;
    return p;
}

// Where the first significant digit of a decimal number stands: the power of ten above it.
// Only its sign matters, for numbers too large or too small for a double.
long long DecimalOrderOf(const char* p, const char* end) {
    // 123.4 gives 3, 0.001 gives -2 and 0.001e5 gives 3.
    long long order = 0;
    bool significant = false;
    for (; p != end && *p >= '0' && *p <= '9'; ++p)
        if (significant || *p != '0') {
            significant = true;
            ++order;
        }
    if (p != end && *p == '.')
        for (++p; p != end && *p >= '0' && *p <= '9' && !significant; ++p) {
            if (*p != '0')
                significant = true;
            else
                --order;
        }
    while (p != end && *p >= '0' && *p <= '9')
        ++p;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        long long exponent = 0;
        // The exponent stops growing past a billion, so a long run of digits cannot overflow; the
        // rest are still stepped over.
        for (; p != end && *p >= '0' && *p <= '9'; ++p)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*p - '0');
        order += negative ? -exponent : exponent;
    }
    return order;
}

// base 0: automatic ("0x" hexadecimal, leading 0 octal, else decimal).
std::int64_t ParseWithBase(const char* begin, const char* end, int base, std::int64_t minValue, std::int64_t maxValue) {
    const char* p = SkipSpace(begin, end);
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (base == 0) {
        base = 10;
        if (p != end && *p == '0') {
            base = 8;
            // The prefix counts only with a hexadecimal digit behind it: 0x1F is 31, while 0xg
            // reads as octal 0 and stops at the x.
            if (p + 1 != end && (p[1] == 'x' || p[1] == 'X') && p + 2 != end && DigitValue(p[2]) < 16) {
                base = 16;
                p += 2;
            }
        }
    }
    // Accumulate the magnitude without overflow, then apply the sign and the limits.
    const std::uint64_t limit =
        negative ? static_cast<std::uint64_t>(-(minValue + 1)) + 1 : static_cast<std::uint64_t>(maxValue);
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; p != end && DigitValue(*p) < base; ++p) {
        const std::uint64_t digit = static_cast<std::uint64_t>(DigitValue(*p));
        // Tests before multiplying, because the product itself could wrap around. With limit 127
        // and base 10, 12 followed by 7 fits, as 120 / 10 is 12; followed by 8 it overflows, as
        // 119 / 10 is 11.
        if (magnitude > (limit - digit) / static_cast<std::uint64_t>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<std::uint64_t>(base) + digit;
    }
    if (overflow)
        return negative ? minValue : maxValue;
    // Negating magnitude - 1 and then subtracting 1 reaches -2^63, whose magnitude does not fit
    // the signed type. Zero is handled apart because magnitude - 1 would wrap.
    if (negative)
        return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
    return static_cast<std::int64_t>(magnitude);
}

} // namespace

std::string ArchiveValueText::FormatFloat(double value) {
    // Room for the largest finite double in fixed form (309 integer digits) and 16 decimals.
    char buffer[400];
    // A sign, 309 digits, the point and 16 decimals make 327 characters, so the buffer suffices.
    // No terminator is added, hence the end taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 16);
    return std::string(buffer, result.ptr);
}

std::int64_t ArchiveValueText::ParseInteger(const char* begin, const char* end, std::int64_t minValue,
                                            std::int64_t maxValue) {
    return ParseWithBase(begin, end, 0, minValue, maxValue);
}

std::int64_t ArchiveValueText::ParseDecimal(const char* begin, const char* end) {
    // A leading 0 is part of a zero-filled number here, never an octal prefix.
    return ParseWithBase(begin, end, 10, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
}

double ArchiveValueText::ParseDouble(const char* begin, const char* end) {
    const char* p = SkipSpace(begin, end);
    // from_chars takes no leading plus, so it is skipped here, except before a minus: +-5 stays
    // unreadable and gives 0, not -5.
    if (p != end && *p == '+' && !(p + 1 != end && p[1] == '-'))
        ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // As strtod: too large gives an infinity of the number's sign, too small gives zero.
        const bool negative = *p == '-';
        // 1e999 has order 1000 and becomes infinity; -1e-999 has order -998 and becomes negative
        // zero.
        const double limit =
            DecimalOrderOf(negative ? p + 1 : p, end) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -limit : limit;
    }
    return result.ec == std::errc() ? value : 0.0;
}

bool ArchiveValueText::StartsWithNumber(const char* begin, const char* end) {
    const char* p = SkipSpace(begin, end);
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    auto digit = [end](const char* q) { return q != end && *q >= '0' && *q <= '9'; };
    auto word = [p, end](const char* w) {
        const char* q = p;
        // Setting bit 0x20 makes ASCII capitals lower case, so INF and Inf match too; text that
        // ends early does not.
        for (; *w; ++w, ++q)
            if (q == end || (*q | 0x20) != *w)
                return false;
        return true;
    };
    return digit(p) || (p != end && *p == '.' && digit(p + 1)) || word("inf") || word("nan");
}

bool ArchiveValueText::StartsWithInteger(const char* begin, const char* end) {
    const char* p = SkipSpace(begin, end);
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    return p != end && *p >= '0' && *p <= '9';
}

std::int64_t ArchiveValueText::TruncateToInt64(double value) {
    // NaN fails both comparisons below and would reach the cast, where its conversion is
    // undefined.
    if (std::isnan(value))
        return 0;
    // 2^63 is exactly representable; every double below it converts without overflow.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTwoTo63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

void ArchiveValueText::AppendHexLines(std::string& out, const unsigned char* bytes, std::int32_t size,
                                      const std::string& indent) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (std::int32_t i = 0; i < size; ++i) {
        // True at byte 0 as well, so the text starts with a line break; 33 bytes make two lines,
        // and size 0 adds nothing.
        if (i % 32 == 0) {
            out += '\n';
            out += indent;
        }
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
}

void ArchiveValueText::DecodeHex(const char* begin, const char* end, unsigned char* out, std::int32_t size) {
    // Text that runs out early leaves the rest of the block untouched, and an unpaired last digit
    // is dropped.
    std::int32_t filled = 0;
    int high = -1;
    for (const char* p = begin; p != end && filled < size; ++p) {
        if (IsSpace(*p))
            continue;
        // Digits up to '9' by value; any later character counts as its code minus 55 ('A' = 10).
        const int code = static_cast<unsigned char>(*p);
        const int digit = code <= '9' ? code - '0' : code - 55;
        if (high < 0) {
            high = digit;
        } else {
            // For 4F, high is 4 and digit is 70 - 55 = 15, which gives 4 * 16 + 15 = 79.
            out[filled++] = static_cast<unsigned char>(high * 16 + digit);
            high = -1;
        }
    }
}

} // namespace Serialization

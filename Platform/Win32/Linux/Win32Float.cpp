/*
 * Translates the Windows control word to and from the processor's own registers. _controlfp is the
 * entry: it hands the requested fields to Apply, then returns what Current reads back. kMasks ties
 * each exception bit to its place in both registers. Where these registers do not exist, a
 * thread-local word stands in behind the same two functions.
 */
#include "Platform/Win32/Linux/Win32Float.h"

#include <cstdint>

namespace {

#if defined(__x86_64__) || defined(__i386__)

// Mask bits in the Windows layout and their place in the x87 word and in MXCSR.
struct MaskBit {
    unsigned int windows;
    unsigned int x87;
    unsigned int sse;
};
// Windows orders these bits differently from the hardware, so they are mapped one by one and not
// shifted as a group: invalid is 0x10 there, but bit 0 in x87 and bit 7 in MXCSR.
constexpr MaskBit kMasks[] = {
    {_EM_INVALID, 1u << 0, 1u << 7},   {_EM_DENORMAL, 1u << 1, 1u << 8},   {_EM_ZERODIVIDE, 1u << 2, 1u << 9},
    {_EM_OVERFLOW, 1u << 3, 1u << 10}, {_EM_UNDERFLOW, 1u << 4, 1u << 11}, {_EM_INEXACT, 1u << 5, 1u << 12},
};
constexpr unsigned int kX87Rounding = 3u << 10;
constexpr unsigned int kX87Precision = 3u << 8;
constexpr unsigned int kX87Infinity = 1u << 12;
constexpr unsigned int kSseRounding = 3u << 13;

std::uint16_t ReadX87() {
    std::uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

void WriteX87(std::uint16_t word) { __asm__ __volatile__("fldcw %0" : : "m"(word)); }

std::uint32_t ReadSse() {
    std::uint32_t word;
    __asm__ __volatile__("stmxcsr %0" : "=m"(word));
    return word;
}

void WriteSse(std::uint32_t word) { __asm__ __volatile__("ldmxcsr %0" : : "m"(word)); }

// Rounding in both layouts: near 0, down 1, up 2, chop 3.
unsigned int WindowsRounding(unsigned int code) { return code << 8; }

unsigned int Current() {
    // The SSE register carries the arithmetic of this module; precision and infinity control
    // exist in the x87 word only.
    const std::uint32_t sse = ReadSse();
    const std::uint16_t x87 = ReadX87();
    unsigned int word = 0;
    for (const MaskBit& bit : kMasks)
        if (sse & bit.sse)
            word |= bit.windows;
    word |= WindowsRounding((sse & kSseRounding) >> 13);
    // Code 3 means 64 bits; the reserved code 1 is reported the same way.
    switch ((x87 & kX87Precision) >> 8) {
    case 0:
        word |= _PC_24;
        break;
    case 2:
        word |= _PC_53;
        break;
    default:
        word |= _PC_64;
        break;
    }
    if (x87 & kX87Infinity)
        word |= _IC_AFFINE;
    return word;
}

// Both registers are read first, edited and written back whole, so fields outside mask keep their
// hardware value.
void Apply(unsigned int word, unsigned int mask) {
    std::uint32_t sse = ReadSse();
    std::uint16_t x87 = ReadX87();
    for (const MaskBit& bit : kMasks) {
        if (!(mask & bit.windows))
            continue;
        const bool on = (word & bit.windows) != 0;
        sse = on ? (sse | bit.sse) : (sse & ~bit.sse);
        x87 = static_cast<std::uint16_t>(on ? (x87 | bit.x87) : (x87 & ~bit.x87));
    }
    // The two-bit rounding code is the same in each layout and only its shift differs: _RC_UP,
    // 0x200, gives code 2, stored as 0x4000 in MXCSR and 0x800 in the x87 word.
    if (mask & _MCW_RC) {
        const unsigned int code = (word & _MCW_RC) >> 8;
        sse = (sse & ~kSseRounding) | (code << 13);
        x87 = static_cast<std::uint16_t>((x87 & ~kX87Rounding) | (code << 10));
    }
    if (mask & _MCW_PC) {
        unsigned int code = 3; // 64 bits
        if ((word & _MCW_PC) == _PC_53)
            code = 2;
        else if ((word & _MCW_PC) == _PC_24)
            code = 0;
        x87 = static_cast<std::uint16_t>((x87 & ~kX87Precision) | (code << 8));
    }
    if (mask & _MCW_IC)
        x87 = static_cast<std::uint16_t>((word & _IC_AFFINE) ? (x87 | kX87Infinity) : (x87 & ~kX87Infinity));
    WriteSse(sse);
    WriteX87(x87);
}

#else

// No control register of this form: the word is recorded per thread.
thread_local unsigned int tWord = _MCW_EM | _RC_NEAR | _PC_64;

unsigned int Current() { return tWord; }

void Apply(unsigned int word, unsigned int mask) { tWord = (tWord & ~mask) | (word & mask); }

#endif

} // namespace

unsigned int _controlfp(unsigned int newValue, unsigned int mask) {
    const unsigned int known = _MCW_EM | _MCW_RC | _MCW_PC | _MCW_IC;
    // Mask bits outside the four fields are dropped; when none remain, no register is written.
    if (mask & known)
        Apply(newValue, mask & known);
    return Current();
}

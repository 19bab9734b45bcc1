#pragma once
// Basic types, result codes and option numbers of the plug-in library.
#include <cstdint>

typedef std::uint32_t OSType;         // four-character code
typedef std::int32_t ComponentResult; // 0 = success, negative = error

// Four-character code from a literal such as "elck".
constexpr OSType FourCharCode(const char (&text)[5]) {
    return (OSType(static_cast<unsigned char>(text[0])) << 24) | (OSType(static_cast<unsigned char>(text[1])) << 16) |
           (OSType(static_cast<unsigned char>(text[2])) << 8) | OSType(static_cast<unsigned char>(text[3]));
}

namespace PlugInLib {

// Result codes.
constexpr ComponentResult kNoError = 0;
constexpr ComponentResult kBadControlNumber = -7300;
constexpr ComponentResult kBadChunk = -7301;
constexpr ComponentResult kUnknownChunk = -7302;
constexpr ComponentResult kNotInitialized = -7303;
constexpr ComponentResult kNotSupported = -7304;
constexpr ComponentResult kProcessFailed = -7305;
constexpr ComponentResult kNoProcessCreator = -7306;
constexpr ComponentResult kBadArgument = -7307;

// No side-chain input connection.
constexpr std::int32_t kNoSideChainInput = -42;

// Control types.
constexpr std::int32_t kControlTypeDiscrete = 0;
constexpr std::int32_t kControlTypeContinuous = 1;

// Every control value travels as a position 0..kControlValueMax along the control's taper.
constexpr std::int32_t kControlValueMax = 0x7FFFFFFF;

// Processing types of an effect process.
constexpr std::int32_t kProcessTypeTDM = 0;
constexpr std::int32_t kProcessTypeRTAS = 1;
constexpr std::int32_t kProcessTypeAudioSuite = 2;

// Stem formats of a channel triple.
constexpr std::int32_t kStemMono = 0;
constexpr std::int32_t kStemStereo = 1;

// Effect type options (README.md tells what each means).
constexpr std::int32_t kOptionSideChainInput = 5;
constexpr std::int32_t kOptionMasterBypass = 8;
constexpr std::int32_t kOptionAnalyseSelection = 27;
constexpr std::int32_t kOptionMultiInput = 29;
constexpr std::int32_t kOptionOwnChunks = 30;
// Group option.
constexpr std::int32_t kGroupOptionSharedSettings = 14;

// Processing code of native real-time types.
constexpr OSType kProcessCodeNative = FourCharCode("rt71");

// The control-settings chunk that the library writes and reads itself.
constexpr OSType kControlSettingsChunkId = FourCharCode("elck");

} // namespace PlugInLib

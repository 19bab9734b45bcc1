#pragma once
// The fixed texts of settings and program bank texts, and the bank's line rules.
//
// Settings text: an XML archive text without declaration whose root type is kSettingsRootType;
// its first object is the settings metadata, then come the product's objects.
//
// Program bank text, every line ended by "\n":
//   <!-- Quorbalix Audio Systems <signature> Program Settings -->
//   <program number="0" name="...">
//   ...the program's settings text, up to its first zero character...
//   </program>
//   <program number="1" name="..."> ... and so on.
#include <cstddef>
#include <string>
#include <string_view>

class SettingsTextFormat {
public:
    static constexpr const char* kMakerName = "Quorbalix Audio Systems";
    // The maker's notice; the product's copyright text is the same.
    static constexpr const char* kMakerNotice = "Copyright Quorbalix Audio Systems";
    static constexpr const char* kSettingsRootType = "QRB Plugin Settings (Copyright Quorbalix Audio Systems)";
    static constexpr const char* kBankHeaderStart = "<!-- Quorbalix Audio Systems ";
    static constexpr const char* kBankHeaderEnd = " Program Settings -->";
    static constexpr const char* kProgramEnd = "</program>";
    // Larger settings texts, from a host or a file, are refused rather than read.
    static constexpr std::size_t kMaxTextSize = 16u << 20;

    // The header line without its line end.
    static std::string BankHeader(const std::string& signature);
    static bool IsBankHeader(std::string_view line, std::string_view signature);
    // <program number="number" name="name">, without line end.
    static std::string ProgramLine(int number, const std::string& name);
    static bool OpensProgram(std::string_view line);
    static bool ClosesProgram(std::string_view line);
    // The text between the first double quote after the first occurrence of key and the next
    // double quote; empty when either is missing.
    static std::string AttributeValue(std::string_view line, const char* key);
    // The absolute value of the decimal number in the "number" attribute; 0 when there is none.
    static int ProgramNumber(std::string_view line);
    // text up to, not including, its first zero character.
    static std::string UpToFirstZero(const std::string& text);
    // The same, in place.
    static std::string_view BeforeFirstZero(std::string_view text);
};

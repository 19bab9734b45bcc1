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
#include <string>

class SettingsTextFormat {
public:
    static constexpr const char* kMakerName = "Quorbalix Audio Systems";
    // The maker's notice; the product's copyright text is the same.
    static constexpr const char* kMakerNotice = "Copyright Quorbalix Audio Systems";
    static constexpr const char* kSettingsRootType = "QRB Plugin Settings (Copyright Quorbalix Audio Systems)";
    static constexpr const char* kBankHeaderStart = "<!-- Quorbalix Audio Systems ";
    static constexpr const char* kBankHeaderEnd = " Program Settings -->";
    static constexpr const char* kProgramEnd = "</program>";

    // The header line without its line end.
    static std::string BankHeader(const std::string& signature);
    static bool IsBankHeader(const std::string& line, const std::string& signature);
    // <program number="number" name="name">, without line end.
    static std::string ProgramLine(int number, const std::string& name);
    static bool OpensProgram(const std::string& line);
    static bool ClosesProgram(const std::string& line);
    // The text between the first double quote after the first occurrence of key and the next
    // double quote; empty when either is missing.
    static std::string AttributeValue(const std::string& line, const char* key);
    // The absolute value of the decimal number in the "number" attribute; 0 when there is none.
    static int ProgramNumber(const std::string& line);
    // text up to, not including, its first zero character.
    static std::string UpToFirstZero(const std::string& text);
};

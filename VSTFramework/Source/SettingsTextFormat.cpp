#include "VSTFramework/Source/SettingsTextFormat.h"

#include <climits>
#include <cstdlib>

std::string SettingsTextFormat::BankHeader(const std::string& signature) {
    return kBankHeaderStart + signature + kBankHeaderEnd;
}

bool SettingsTextFormat::IsBankHeader(std::string_view line, std::string_view signature) {
    return line.find(kBankHeaderStart) != std::string_view::npos &&
           line.find(kBankHeaderEnd) != std::string_view::npos && line.find(signature) != std::string_view::npos;
}

std::string SettingsTextFormat::ProgramLine(int number, const std::string& name) {
    // A host may name a program with any bytes; a quote would cut the name short on reading, a
    // line break would split the bank's lines and a carriage return would make the whole bank
    // refused.
    std::string safeName = name;
    for (char& c : safeName) {
        if (c == '"')
            c = '\'';
        else if (c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    }
    return "<program number=\"" + std::to_string(number) + "\" name=\"" + safeName + "\">";
}

bool SettingsTextFormat::OpensProgram(std::string_view line) { return line.find("<program") != std::string_view::npos; }

bool SettingsTextFormat::ClosesProgram(std::string_view line) {
    return line.find(kProgramEnd) != std::string_view::npos;
}

std::string SettingsTextFormat::AttributeValue(std::string_view line, const char* key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t open = line.find('"', at);
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

int SettingsTextFormat::ProgramNumber(std::string_view line) {
    const std::string value = AttributeValue(line, "number");
    // Parsed wide and bounded, so that no text can overflow the absolute value.
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    if (number > INT_MAX || number < -INT_MAX)
        return INT_MAX;
    return number < 0 ? static_cast<int>(-number) : static_cast<int>(number);
}

std::string SettingsTextFormat::UpToFirstZero(const std::string& text) { return std::string(BeforeFirstZero(text)); }

std::string_view SettingsTextFormat::BeforeFirstZero(std::string_view text) { return text.substr(0, text.find('\0')); }

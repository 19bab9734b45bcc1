#pragma once
// Small edits of settings texts for tests (plain string work: the regex library does not build
// warning-free under the sanitizers).
#include <cctype>
#include <string>

// Object ids are numbered afresh by every writing: each becomes "#".
inline std::string WithoutIds(std::string text) {
    const std::string key = "id=\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        std::size_t end = at + key.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end < text.size() && text[end] == '"')
            text.replace(at + key.size(), end - at - key.size(), "#");
    }
    return text;
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Without the whole line that holds `what`.
inline std::string WithoutLineOf(std::string text, const std::string& what) {
    const std::size_t at = text.find(what);
    if (at == std::string::npos)
        return text;
    const std::size_t start = text.rfind('\n', at) + 1;
    const std::size_t end = text.find('\n', at);
    return text.erase(start, (end == std::string::npos ? text.size() : end + 1) - start);
}

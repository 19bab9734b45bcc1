/*
 * Walks the text once and closes a piece at each delimiter and at the terminating zero, so the
 * last piece needs no code of its own.
 */
#include "VSTFramework/Source/SplitString.h"

#include <cstring>

void SplitString(const char* text, const char* delimiters, std::vector<std::string>& pieces, bool keepEmpty) {
    pieces.clear();
    if (!text || !*text)
        return;
    const char* set = delimiters ? delimiters : "";
    const char* start = text;
    for (const char* p = text;; ++p) {
        const bool end = *p == '\0';
        if (end || std::strchr(set, *p)) {
            // Cutting "a,,b" at "," gives "a" and "b", or "a", "" and "b" with keepEmpty.
            if (p != start || keepEmpty)
                pieces.emplace_back(start, p);
            if (end)
                return;
            start = p + 1;
        }
    }
}

/*
 * Turns a string into lines according to the DrawText format flags, then measures or draws them.
 * Mnemonic marks are removed first unless DT_NOPREFIX is set, then the text is split at line
 * breaks, and each paragraph is wrapped, shortened or kept as it is. With DT_CALCRECT the size
 * goes back into the rectangle and nothing is drawn; otherwise each line goes to GdiTextOutLine
 * with its x position already settled here.
 */
#include "Platform/Win32/Linux/GdiTextLayout.h"

#include <algorithm>
#include <vector>

namespace {

const char kEllipsis[] = "...";

// '&' marks the next character as a mnemonic and is not drawn; "&&" draws one '&'.
std::string StripPrefixes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and copying what follows handles both cases: "&File" gives "File" and
        // "A&&B" gives "A&B". An '&' at the very end has nothing to mark and is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::vector<std::string> Paragraphs(const std::string& text, bool singleLine) {
    std::vector<std::string> out;
    if (singleLine) {
        out.push_back(text);
        return out;
    }
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out.push_back(current);
            current.clear();
            // A "\r\n" pair counts as one break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // The remainder is added even when empty, so "a\n" gives two lines and an empty text gives
    // one.
    out.push_back(current);
    return out;
}

int Width(GdiRealizedFont& font, const std::string& s) { return GdiTextWidth(font, s.data(), s.size()); }

// The longest start of s that fits maxWidth with an ellipsis after it.
std::string WithEllipsis(GdiRealizedFont& font, std::string s, int maxWidth) {
    if (Width(font, s) <= maxWidth)
        return s;
    // When not even the ellipsis fits, the loop ends with s empty and the bare ellipsis is
    // returned.
    while (!s.empty() && Width(font, s + kEllipsis) > maxWidth)
        s.pop_back();
    return s + kEllipsis;
}

void BreakParagraph(GdiRealizedFont& font, const std::string& p, int maxWidth, bool wordEllipsis,
                    std::vector<std::string>& lines) {
    if (p.empty()) {
        lines.emplace_back();
        return;
    }
    // A paragraph of spaces alone yields one empty line; otherwise leading spaces stay on the
    // first line.
    std::size_t start = p.find_first_not_of(' ') == std::string::npos ? p.size() : 0;
    if (start == p.size())
        lines.emplace_back();
    while (start < p.size()) {
        // The line ends at the last word end that still fits (widths only grow along the text).
        std::size_t fit = std::string::npos;
        // Tries each word end in turn. For "aa bb cc" with characters one unit wide and maxWidth
        // 5, "aa" and "aa bb" fit and the whole text does not, so the line is "aa bb" and the next
        // starts at "cc".
        for (std::size_t b = start + 1; b <= p.size(); ++b) {
            bool wordEnd = (b == p.size() || p[b] == ' ') && p[b - 1] != ' ';
            if (!wordEnd)
                continue;
            if (Width(font, p.substr(start, b - start)) > maxWidth)
                break;
            fit = b;
        }
        if (fit == std::string::npos) {
            // A word wider than the line stands alone, cut short with an ellipsis when asked.
            fit = std::min(p.find(' ', start), p.size());
            std::string word = p.substr(start, fit - start);
            lines.push_back(wordEllipsis ? WithEllipsis(font, word, maxWidth) : word);
        } else {
            lines.push_back(p.substr(start, fit - start));
        }
        // The spaces at a break belong to neither line.
        start = p.find_first_not_of(' ', fit);
        if (start == std::string::npos)
            break;
    }
}

} // namespace

int GdiDrawTextLayout(GdiDC& dc, GdiRealizedFont& font, const std::string& input, RECT& rect, UINT format) {
    const GdiFontMetrics& m = GdiMetricsOf(font);
    std::string text = (format & DT_NOPREFIX) ? input : StripPrefixes(input);
    bool singleLine = (format & DT_SINGLELINE) != 0;
    int maxWidth = rect.right - rect.left;

    std::vector<std::string> lines;
    for (const std::string& p : Paragraphs(text, singleLine)) {
        if ((format & DT_WORDBREAK) && !singleLine)
            BreakParagraph(font, p, maxWidth, (format & DT_WORD_ELLIPSIS) != 0, lines);
        else
            lines.push_back((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) ? WithEllipsis(font, p, maxWidth) : p);
    }

    int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    int total = lineHeight * static_cast<int>(lines.size());
    // Measured after wrapping and shortening, so DT_CALCRECT reports the width of the lines as
    // they would be drawn.
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, Width(font, line));
    if (format & DT_CALCRECT) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }

    int y = rect.top;
    if (singleLine && (format & DT_VCENTER))
        y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = rect.bottom - lineHeight;
    int first = y;
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &rect;
    for (const std::string& line : lines) {
        int width = Width(font, line);
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (maxWidth - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        // The final false stops GdiTextOutLine from shifting x again by the context's own
        // horizontal alignment.
        GdiTextOutLine(dc, font, x, y, line.data(), line.size(), nullptr, clip, false);
        y += lineHeight;
    }
    // For centred or bottom-placed text the result runs from the rectangle's top to the end of the
    // text: an offset of 12 and a height of 16 return 28.
    return (format & (DT_VCENTER | DT_BOTTOM)) && singleLine ? first - rect.top + total : total;
}

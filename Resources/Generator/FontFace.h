#pragma once
// Text for the artwork: the face that fontconfig gives for a pattern ("Arial", "Arial:bold"),
// rendered with FreeType as anti-aliased coverage and blended onto a canvas.
#include <functional>
#include <string>

#include "Resources/Generator/Canvas.h"

namespace Artwork {

enum class Align { Left, Centre, Right };

class FontFace {
public:
    explicit FontFace(const std::string& pattern);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Advance width in pixels; tracking adds that many pixels between letters.
    int Measure(const std::string& text, int pixelSize, double tracking = 0) const;
    // Height of a capital letter above the baseline.
    int CapHeight(int pixelSize) const;
    // Draws with the left end of the text at x on the given baseline.
    void Draw(Canvas& canvas, double x, int baseline, const std::string& text, int pixelSize, Colour colour,
              double tracking = 0) const;
    // Draws capitals and digits centred vertically in the box, aligned horizontally as asked.
    void DrawInBox(Canvas& canvas, const Box& box, const std::string& text, int pixelSize, Colour colour,
                   Align align = Align::Centre, double tracking = 0) const;

private:
    void SetSize(int pixelSize) const;
    // Lays the text out from x and calls onGlyph (if any) with each glyph loaded in the face's
    // slot and the pen's position; returns the pen's position after the text.
    double Walk(const std::string& text, int pixelSize, double tracking, double x,
                const std::function<void(double)>& onGlyph) const;

    struct Impl;
    Impl* mImpl;
};

} // namespace Artwork

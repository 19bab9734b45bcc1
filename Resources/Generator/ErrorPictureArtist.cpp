/*
 * Draws one picture from back to front: header gradient, accent bar, frame, texts and then the
 * icon, with the kind choosing both accent colour and icon.
 */
#include "Resources/Generator/ErrorPictureArtist.h"

namespace Artwork {

namespace {

constexpr int kWidth = 260;
constexpr int kHeight = 100;
constexpr Colour kInformationColour = Rgb(0x2A78C0);
constexpr Colour kWarningColour = Rgb(0xE08A1E);

} // namespace

Canvas ErrorPictureArtist::Draw(const FontFace& regular, const FontFace& bold, Kind kind) {
    const bool information = kind == Kind::Information;
    const Colour accent = information ? kInformationColour : kWarningColour;
    Canvas c(kWidth, kHeight, Rgb(0xFFFFFF));
    c.FillVerticalGradient(Box{0, 0, kWidth, 22}, Rgb(0xF1F3F5), Rgb(0xE4E8EC));
    c.HLine(0, kWidth - 1, 22, Rgb(0xC9CFD6));
    c.Fill(Box{0, 0, 4, kHeight}, accent);
    c.Frame(Box{0, 0, kWidth, kHeight}, Rgb(0x6B737C));

    bold.Draw(c, 37, 15, "Thrumvane", 9, Rgb(0x2E3338), 0.3);
    const std::string hint = "click to close";
    // Subtracting the measured width makes the hint end at x = 250, whatever its text.
    regular.Draw(c, kWidth - 10 - regular.Measure(hint, 8), 15, hint, 8, Rgb(0x7A828B));

    // The icon: an "i" in a circle, or an "!" in a triangle.
    const PointF centre{20.5, 40.5};
    if (information) {
        // Circles use continuous coordinates, so x = 20.5 is the middle of pixel column 20. The
        // three-pixel stem covers 19 to 22 and is therefore centred under the dot.
        c.FillCircle(centre, 11, accent);
        c.FillCircle({centre.x, centre.y - 5.5}, 1.7, Rgb(0xFFFFFF));
        c.FillRoundRect(Box{19, 38, 3, 9}, 1, Rgb(0xFFFFFF));
    } else {
        // The tip is at y = 28.5 and the base at y = 50.
        c.FillPolygon({{centre.x, centre.y - 12}, {centre.x - 12.5, centre.y + 9.5}, {centre.x + 12.5, centre.y + 9.5}},
                      accent);
        c.FillRoundRect(Box{19, 32, 3, 10}, 1, Rgb(0x2B1A05));
        c.FillCircle({centre.x, centre.y + 5.5}, 1.6, Rgb(0x2B1A05));
    }
    return c;
}

} // namespace Artwork

/*
 * Renders a darkened, enlarged skin with the listed regions framed in a colour chosen by their
 * rule, and a text legend underneath. A region's index ties the two together: index plus one is
 * printed in its frame and in front of its legend line.
 */
#include "Resources/Generator/RegionOverlay.h"

#include <algorithm>
#include <string>

namespace Artwork {

namespace {

constexpr int kZoom = 2;
constexpr int kLegendLine = 11;
constexpr int kLegendColumns = 4;

Colour RuleColour(const std::string& rule) {
    if (rule == "mask")
        return Rgb(0xFF40FF);
    if (rule == "colour" || rule == "ramp")
        return Rgb(0xFFFF00);
    if (rule == "light" || rule == "dark")
        return Rgb(0x40FFFF);
    if (rule == "none")
        return Rgb(0x909090);
    // Matches by prefix, so a rule may carry further text after "differs". Rules not recognised
    // here end up green.
    if (rule.rfind("differs", 0) == 0)
        return Rgb(0xFF8020);
    return Rgb(0x40FF40);
}

} // namespace

Canvas RegionOverlay::Draw(const Canvas& skin, const std::vector<SkinRegion>& regions, const FontFace& font) {
    // The skin at twice its size with each region outlined and numbered; the legend below
    // names every number with the region's name, position, size and rule.
    const int rows = static_cast<int>((regions.size() + kLegendColumns - 1) / kLegendColumns);
    // The legend height follows from the row count, which is rounded up: 10 regions in 4 columns
    // need 3 rows.
    const int legendTop = skin.Height() * kZoom + 8;
    Canvas out(skin.Width() * kZoom, legendTop + rows * kLegendLine + 8, Rgb(0x101010));
    for (int y = 0; y < skin.Height() * kZoom; ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, Mix(skin.Get(x / kZoom, y / kZoom), Rgb(0x000000), 0.45));
    const int columnWidth = out.Width() / kLegendColumns;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const SkinRegion& r = regions[i];
        const Colour ink = RuleColour(r.rule);
        const std::string number = std::to_string(i + 1);
        // The window region appears in the legend only, without a frame or number on the picture.
        if (r.name != "window") {
            const Box box{r.x * kZoom, r.y * kZoom, r.w * kZoom, r.h * kZoom};
            // A region one pixel wide or high is only 2 pixels after zooming, and a frame inside
            // it would hide it completely, so the frame moves outwards by one.
            out.Frame(box.w < 3 || box.h < 3 ? box.Inset(-1) : box, ink);
            const int width = font.Measure(number, 8) + 2;
            out.Fill(Box{box.x + 1, box.y + 1, width, 9}, Rgb(0x000000));
            font.Draw(out, box.x + 2, box.y + 8, number, 8, ink);
        }
        // The legend fills column by column: with 3 rows, index 7 goes to column 2, row 1. For an
        // empty list rows is 0, but then the loop body with its divisions never runs.
        const int column = static_cast<int>(i) / rows;
        const int row = static_cast<int>(i) % rows;
        const std::string line = number + "  " + r.name + "  (" + std::to_string(r.x) + ", " + std::to_string(r.y) +
                                 ") " + std::to_string(r.w) + " x " + std::to_string(r.h) + "  " + r.rule;
        font.Draw(out, column * columnWidth + 6, legendTop + row * kLegendLine + 8, line, 8, ink);
    }
    return out;
}

} // namespace Artwork

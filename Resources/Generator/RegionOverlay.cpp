#include "Resources/Generator/RegionOverlay.h"

namespace Artwork {

namespace {

constexpr int kZoom = 2;

Colour RuleColour(const std::string& rule)
{
    if (rule == "mask")
        return Rgb(0xFF40FF);
    if (rule == "colour" || rule == "ramp")
        return Rgb(0xFFFF00);
    if (rule == "light" || rule == "dark")
        return Rgb(0x40FFFF);
    if (rule == "none")
        return Rgb(0x909090);
    if (rule.rfind("differs", 0) == 0)
        return Rgb(0xFF8020);
    return Rgb(0x40FF40);
}

} // namespace

Canvas RegionOverlay::Draw(const Canvas& skin, const std::vector<SkinRegion>& regions, const FontFace& font)
{
    Canvas out(skin.Width() * kZoom, skin.Height() * kZoom, Colour{});
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.Set(x, y, Mix(skin.Get(x / kZoom, y / kZoom), Rgb(0x000000), 0.35));
    for (const SkinRegion& r : regions) {
        if (r.name == "window")
            continue;
        const Colour ink = RuleColour(r.rule);
        const Box box{r.x * kZoom, r.y * kZoom, r.w * kZoom, r.h * kZoom};
        out.Frame(box.w < 3 || box.h < 3 ? box.Inset(-1) : box, ink);
        // Names without the section prefix are short enough to sit inside most regions.
        const std::size_t dot = r.name.find('.');
        const std::string label = dot == std::string::npos ? r.name : r.name.substr(dot + 1);
        font.Draw(out, box.x + 2, box.y + 9, label, 8, ink);
    }
    return out;
}

} // namespace Artwork

#pragma once
// The review picture of the skin: every region the editor reads outlined and named, the skin
// shown twice as large so the small regions stay legible.
#include <string>
#include <vector>

#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"
#include "Resources/Generator/SkinRegionList.h"

namespace Artwork {

class RegionOverlay {
public:
    static std::vector<SkinRegion> Load(const std::string& path) { return LoadSkinRegions(path); }
    static Canvas Draw(const Canvas& skin, const std::vector<SkinRegion>& regions, const FontFace& font);
};

} // namespace Artwork

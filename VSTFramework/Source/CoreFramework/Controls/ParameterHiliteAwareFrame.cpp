/*
 * Keeps a list of highlighted ids, at most one entry per id, and redraws the owner after each add
 * or remove. Lookups scan the list in order.
 */
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteAwareFrame.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

void ParameterHiliteAwareFrame::Erase(std::uint32_t id) {
    mHilites.erase(std::remove_if(mHilites.begin(), mHilites.end(), [id](const Hilite& h) { return h.id == id; }),
                   mHilites.end());
}

void ParameterHiliteAwareFrame::AddHilite(std::uint32_t id, std::int32_t colourIndex) {
    // Erasing first keeps ids unique: adding id 7 with colour 2 over colour 0 leaves one entry,
    // colour 2.
    Erase(id);
    mHilites.push_back(Hilite{id, colourIndex});
    mOwner->Redraw(nullptr, true);
}

void ParameterHiliteAwareFrame::RemoveHilite(std::uint32_t id) {
    Erase(id);
    mOwner->Redraw(nullptr, true);
}

bool ParameterHiliteAwareFrame::FindHilite(std::uint32_t id, std::int32_t& colourIndex) const {
    for (const Hilite& h : mHilites)
        if (h.id == id) {
            colourIndex = h.colourIndex;
            return true;
        }
    // On a miss colourIndex is left untouched.
    return false;
}

std::int32_t ParameterHiliteAwareFrame::FindHilite(std::uint32_t id) const {
    std::int32_t colourIndex = -1;
    return FindHilite(id, colourIndex) ? colourIndex : -1;
}

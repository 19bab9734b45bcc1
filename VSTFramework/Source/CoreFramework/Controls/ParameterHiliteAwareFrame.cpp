#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteAwareFrame.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

void ParameterHiliteAwareFrame::Erase(std::uint32_t id) {
    mHilites.erase(std::remove_if(mHilites.begin(), mHilites.end(), [id](const Hilite& h) { return h.id == id; }),
                   mHilites.end());
}

void ParameterHiliteAwareFrame::AddHilite(std::uint32_t id, std::int32_t colourIndex) {
    Erase(id);
    mHilites.push_back(Hilite{id, colourIndex});
    mOwner->Redraw(nullptr, true);
}

void ParameterHiliteAwareFrame::RemoveHilite(std::uint32_t id) {
    Erase(id);
    mOwner->Redraw(nullptr, true);
}

std::int32_t ParameterHiliteAwareFrame::FindHilite(std::uint32_t id) const {
    for (const Hilite& h : mHilites)
        if (h.id == id)
            return h.colourIndex;
    return -1;
}

bool ParameterHiliteAwareFrame::FindHilite(std::uint32_t id, std::int32_t& colourIndex) const {
    const std::int32_t found = FindHilite(id);
    if (found < 0)
        return false;
    colourIndex = found;
    return true;
}

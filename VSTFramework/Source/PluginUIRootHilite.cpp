// Host parameter highlights and the frames that show each parameter, which also say what the
// user touches while such a frame holds the capture.
#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/DefaultParameterHighlighter.h"
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteAwareFrame.h"
#include "VSTFramework/Source/HiliteFrameRemovalAgent.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {
// Registrations of this style get no corner marks and are passed over by SetParameterHilite, but
// they still count among the frame's parameters.
constexpr std::int32_t kTouchOnlyStyle = 1;

// The order in which each registration list is kept, needed by the binary search in
// RegisterParameterFrame. The flag takes no part, so the same frame and style with another flag
// counts as a duplicate.
bool Before(const ParameterHiliteRegistration& a, const ParameterHiliteRegistration& b) {
    return a.frame != b.frame ? std::less<Frame*>()(a.frame, b.frame) : a.style < b.style;
}
} // namespace

FrameOverlay* PluginUIRoot::CreateDefaultHighlighter(std::int32_t, std::int32_t colourIndex, std::int32_t style) {
    return new DefaultParameterHighlighter(colourIndex, style);
}

void PluginUIRoot::ResetHiliteRecords(QRBPluginMetaClass* metaClass) {
    // Without a meta class, or with a count of zero or less, the list is empty and every index
    // then fails the range checks below. Old registrations and highlight states are dropped.
    mHiliteRecords.assign(metaClass ? static_cast<std::size_t>(std::max(metaClass->GetNumParameters(), 0)) : 0u,
                          ParameterHiliteRecord{});
}

// The result refers to the live list, so registering or unregistering the frame can change or
// invalidate it. Frames without parameters share one static empty list.
const std::vector<std::int32_t>& PluginUIRoot::GetFrameParameters(Frame* frame) const {
    static const std::vector<std::int32_t> kNone;
    const auto found = mFrameParameters.find(frame);
    return found == mFrameParameters.end() ? kNone : found->second;
}

// Frames that know about highlights are told about the single parameter. For others the marks are
// worked out anew from mHiliteRecords, so the caller must have stored the new state there first;
// the id and colour passed in are not used for them.
void PluginUIRoot::ShowHilite(Frame* frame, std::uint32_t id, bool highlighted, std::int32_t colourIndex) {
    if (auto* aware = dynamic_cast<ParameterHiliteAwareFrame*>(frame)) {
        if (highlighted)
            aware->AddHilite(id, colourIndex);
        else
            aware->RemoveHilite(id);
        return;
    }
    UpdateFrameMarks(frame);
}

void PluginUIRoot::UpdateFrameMarks(Frame* frame) {
    // One overlay for all of the frame's parameters: the marks of the first highlighted one
    // that has marks, so that what happens to one parameter leaves the others' showing.
    const auto found = mFrameParameters.find(frame);
    // Goes through the parameters in order of registration. If a frame shows parameters 3 and 7
    // and both are highlighted, the marks are those of 3; when 3 is switched off, the next pass
    // finds 7 and shows its marks.
    if (found != mFrameParameters.end())
        for (std::int32_t index : found->second) {
            if (index < 0 || static_cast<std::size_t>(index) >= mHiliteRecords.size())
                continue;
            const ParameterHiliteRecord& hilite = mHiliteRecords[static_cast<std::size_t>(index)];
            if (!hilite.highlighted)
                continue;
            for (const ParameterHiliteRegistration& r : hilite.registrations)
                if (r.frame == frame && r.style != kTouchOnlyStyle) {
                    // SetOverlay hands back the overlay it replaces, and that one is deleted here.
                    delete frame->SetOverlay(CreateDefaultHighlighter(index, hilite.colourIndex, r.style));
                    return;
                }
        }
    // Nothing to mark: the overlay, if there is one, is taken off and deleted.
    delete frame->DetachOverlay();
}

void PluginUIRoot::RegisterParameterFrame(Frame* frame, std::uint32_t id, std::int32_t style, bool flag) {
    MetaClassHolder metaClass;
    const ParameterRecord* record = metaClass.GetMetaClass() ? metaClass->GetParameterById(id) : nullptr;
    if (!record || !frame)
        return;
    // Watched before the registration is stored, so a throw here leaves no registration of an
    // unwatched frame.
    if (mHighlightAgent)
        mHighlightAgent->Watch(frame);
    const std::int32_t index = record->mIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= mHiliteRecords.size())
        return;
    ParameterHiliteRecord& hilite = mHiliteRecords[static_cast<std::size_t>(index)];
    const ParameterHiliteRegistration registration{frame, style, flag};
    auto& list = hilite.registrations;
    const auto at = std::lower_bound(list.begin(), list.end(), registration, Before);
    // Registering the same frame and style again adds nothing, and the first flag stays. Two
    // styles for one parameter are two registrations and put the index into the frame's list
    // twice, which is why removal takes out all matches.
    if (at == list.end() || at->frame != frame || at->style != style) {
        list.insert(at, registration);
        mFrameParameters[frame].push_back(index);
    }
    // A parameter that is already highlighted shows on the new frame at once.
    ShowHilite(frame, id, hilite.highlighted, hilite.colourIndex);
}

// Removes the frame's registrations for this parameter in all styles. The caller keeps
// mFrameParameters in step.
void PluginUIRoot::RemoveRegistrations(Frame* frame, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mHiliteRecords.size())
        return;
    auto& list = mHiliteRecords[static_cast<std::size_t>(index)].registrations;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [frame](const ParameterHiliteRegistration& r) { return r.frame == frame; }),
               list.end());
}

void PluginUIRoot::UnregisterParameterFrame(Frame* frame, std::uint32_t id) {
    std::vector<std::uint32_t> removedIds;
    const auto found = mFrameParameters.find(frame);
    if (found != mFrameParameters.end()) {
        std::vector<std::int32_t>& indices = found->second;
        MetaClassHolder metaClass;
        if (id == kAllParameters) {
            for (std::int32_t index : indices) {
                RemoveRegistrations(frame, index);
                // The ids are collected now because the index list is cleared below, and a
                // highlight-aware frame must be told each one.
                if (const ParameterRecord* record = metaClass->GetParameterByIndex(index))
                    removedIds.push_back(record->mId);
            }
            indices.clear();
        } else if (const ParameterRecord* record = metaClass->GetParameterById(id)) {
            indices.erase(std::remove(indices.begin(), indices.end(), record->mIndex), indices.end());
            RemoveRegistrations(frame, record->mIndex);
            removedIds.push_back(id);
        }
        // An empty list is never kept, so the entry's presence tells whether the frame still needs
        // watching.
        if (indices.empty())
            mFrameParameters.erase(found);
    }
    if (!mFrameParameters.count(frame) && mHighlightAgent)
        mHighlightAgent->StopWatching(frame);
    if (auto* aware = dynamic_cast<ParameterHiliteAwareFrame*>(frame)) {
        if (id != kAllParameters)
            removedIds = {id};
        for (std::uint32_t removed : removedIds)
            aware->RemoveHilite(removed);
    } else if (frame) {
        // Marks may remain here, when another parameter of the frame is still highlighted.
        UpdateFrameMarks(frame);
    }
}

// The pointer serves only as a key and is not dereferenced, since the frame may already be partly
// destroyed.
void PluginUIRoot::ForgetParameterFrame(Frame* frame) {
    const auto found = mFrameParameters.find(frame);
    if (found == mFrameParameters.end())
        return;
    for (std::int32_t index : found->second)
        RemoveRegistrations(frame, index);
    mFrameParameters.erase(found);
}

void PluginUIRoot::SetParameterHilite(std::int32_t index, bool highlighted, std::int32_t colourIndex) {
    if (index < 0 || static_cast<std::size_t>(index) >= mHiliteRecords.size())
        return;
    ParameterHiliteRecord& hilite = mHiliteRecords[static_cast<std::size_t>(index)];
    // Stored even when no frame shows the parameter, so that a frame registered later picks the
    // state up.
    hilite.highlighted = highlighted;
    hilite.colourIndex = colourIndex;
    if (hilite.registrations.empty())
        return;
    std::uint32_t id = kAllParameters;
    {
        MetaClassHolder metaClass;
        if (const ParameterRecord* record = metaClass.GetMetaClass() ? metaClass->GetParameterByIndex(index) : nullptr)
            id = record->mId;
    }
    // A copy: a highlight's redraw must not see the list change under it.
    const std::vector<ParameterHiliteRegistration> registrations = hilite.registrations;
    for (const ParameterHiliteRegistration& r : registrations)
        if (r.style != kTouchOnlyStyle)
            ShowHilite(r.frame, id, highlighted, colourIndex);
}

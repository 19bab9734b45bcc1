/*
 * Holds the controls and the chunk list of a plug-in process and routes value changes between
 * control, host and plug-in. A change by the plug-in enters through SetControlValue, which
 * notifies the host over mLink; a change by the host enters through ApplyHostControlValue, which
 * does not. Both end in the UpdateControlValue hook. Control settings are saved as pairs of id and
 * value and restored through the host's path.
 */
#include "Platform/PlugInLibrary/CProcess.h"

#include "Platform/PlugInLibrary/ControlSettingsChunk.h"
#include "Platform/PlugInLibrary/EffectInstanceLink.h"

CProcess::CProcess() = default;

CProcess::~CProcess() = default;

std::int32_t CProcess::AddControl(CPluginControl* control) {
    if (!control)
        return 0;
    mControls.emplace_back(control);
    // The size after adding is the new control's number: the first gets 1, which leaves 0 free to
    // mean no control.
    return std::int32_t(mControls.size());
}

CPluginControl* CProcess::GetControl(std::int32_t control) const {
    // Numbers start at 1 but the vector at 0, so number 1 is element 0; 0 and negative numbers are
    // turned away here, before the cast to an unsigned index.
    if (control < 1 || control > std::int32_t(mControls.size()))
        return nullptr;
    return mControls[std::size_t(control - 1)].get();
}

std::int32_t CProcess::GetNumControls() const { return std::int32_t(mControls.size()); }

void CProcess::DefineMasterBypassControlIndex(std::int32_t control) { mMasterBypassControl = control; }

std::int32_t CProcess::GetMasterBypassControlIndex() const { return mMasterBypassControl; }

ComponentResult CProcess::SetControlValue(std::int32_t control, std::int32_t value) {
    CPluginControl* target = GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    target->SetValue(value);
    // mLink is null while no instance link is attached, and again during destruction. The host is
    // told the value read back from the control, so both hold the same one.
    if (mLink)
        mLink->NotifyControlChanged(control, target->GetValue());
    return UpdateControlValue(control);
}

std::int32_t CProcess::GetControlValue(std::int32_t control) const {
    CPluginControl* target = GetControl(control);
    return target ? target->GetValue() : 0;
}

ComponentResult CProcess::TouchControl(std::int32_t control) { return NotifyTouch(control, true); }

ComponentResult CProcess::ReleaseControl(std::int32_t control) { return NotifyTouch(control, false); }

ComponentResult CProcess::NotifyTouch(std::int32_t control, bool touched) {
    if (!GetControl(control))
        return PlugInLib::kBadControlNumber;
    if (mLink)
        mLink->NotifyControlTouched(control, touched);
    return PlugInLib::kNoError;
}

void CProcess::AddChunk(OSType id, const char* name) {
    // The control settings have a fixed place in the chunk list the host sees, so their id may not
    // be added again.
    if (id == PlugInLib::kControlSettingsChunkId)
        return;
    // The first entry for an id wins; a later one with another name is ignored.
    for (const ChunkEntry& entry : mChunks)
        if (entry.id == id)
            return;
    mChunks.push_back({id, name ? name : ""});
}

ComponentResult CProcess::UpdateControlValue(std::int32_t) { return PlugInLib::kNoError; }

ComponentResult CProcess::GetChunkSize(OSType id, std::int32_t* size) {
    if (id != PlugInLib::kControlSettingsChunkId)
        return PlugInLib::kUnknownChunk;
    if (size)
        *size = ControlSettingsChunk::SizeFor(GetNumControls());
    return PlugInLib::kNoError;
}

ComponentResult CProcess::GetChunk(OSType id, SFicPlugInChunk* chunk) {
    if (id != PlugInLib::kControlSettingsChunkId)
        return PlugInLib::kUnknownChunk;
    if (!chunk)
        return PlugInLib::kBadArgument;
    std::vector<ControlSettingsChunk::Entry> entries;
    // Entries follow the control order, but each carries its control's id, which is what SetChunk
    // matches on.
    for (std::int32_t n = 1; n <= GetNumControls(); ++n)
        entries.push_back({GetControl(n)->GetID(), GetControl(n)->GetValue()});
    return ControlSettingsChunk::Write(entries, chunk);
}

ComponentResult CProcess::SetChunk(OSType id, SFicPlugInChunk* chunk) {
    if (id != PlugInLib::kControlSettingsChunkId)
        return PlugInLib::kUnknownChunk;
    std::vector<ControlSettingsChunk::Entry> entries;
    // The whole chunk is read before a control is touched, so a malformed one changes nothing.
    if (ComponentResult result = ControlSettingsChunk::Read(chunk, &entries); result != PlugInLib::kNoError)
        return result;
    // Controls are matched by id, so settings survive controls being added or reordered.
    for (const ControlSettingsChunk::Entry& entry : entries)
        for (std::int32_t n = 1; n <= GetNumControls(); ++n)
            if (GetControl(n)->GetID() == entry.id) {
                ApplyHostControlValue(n, entry.value);
                // With duplicate ids, the first control that matches takes the value. An entry
                // without a matching control is skipped.
                break;
            }
    return PlugInLib::kNoError;
}

ComponentResult CProcess::ApplyHostControlValue(std::int32_t control, std::int32_t value) {
    CPluginControl* target = GetControl(control);
    if (!target)
        return PlugInLib::kBadControlNumber;
    // The value is stored before the hook runs, so UpdateControlValue can read it with
    // GetControlValue.
    target->SetValue(value);
    return UpdateControlValue(control);
}

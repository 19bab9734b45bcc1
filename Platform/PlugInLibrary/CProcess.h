#pragma once
// A plug-in instance's controls and chunks. Control numbers start at 1 in the order the
// controls were added.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/CPluginControl.h"
#include "Platform/PlugInLibrary/SFicPlugInChunk.h"

class EffectInstanceLink;

class CProcess {
public:
    CProcess();
    virtual ~CProcess();

    // Takes the control over; answers its number.
    std::int32_t AddControl(CPluginControl* control);
    // The control of that number, or null.
    CPluginControl* GetControl(std::int32_t control) const;
    std::int32_t GetNumControls() const;
    void DefineMasterBypassControlIndex(std::int32_t control);
    std::int32_t GetMasterBypassControlIndex() const;

    // A change made by the plug-in: the control takes the value and the host is told, which
    // answers with UpdateControlValue for that control at once.
    ComponentResult SetControlValue(std::int32_t control, std::int32_t value);
    std::int32_t GetControlValue(std::int32_t control) const;
    // The user grabs and lets go of a control: the host's automation follows.
    ComponentResult TouchControl(std::int32_t control);
    ComponentResult ReleaseControl(std::int32_t control);

    // Offers a chunk of the plug-in's own besides the control settings.
    void AddChunk(OSType id, const char* name);

    // Hooks.
    // The host changed a control (automation, its controls, restored settings).
    virtual ComponentResult UpdateControlValue(std::int32_t control);
    // The library's own answers handle the control-settings chunk 'elck' only.
    virtual ComponentResult GetChunkSize(OSType id, std::int32_t* size);
    virtual ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk);
    virtual ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk);

    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

protected:
    // A change made by the host: the control takes the value, then UpdateControlValue.
    ComponentResult ApplyHostControlValue(std::int32_t control, std::int32_t value);

private:
    friend class EffectInstanceLink;

    struct ChunkEntry {
        OSType id;
        std::string name;
    };

    ComponentResult NotifyTouch(std::int32_t control, bool touched);

    std::vector<std::unique_ptr<CPluginControl>> mControls;
    std::vector<ChunkEntry> mChunks;
    std::int32_t mMasterBypassControl = 0;
    EffectInstanceLink* mLink = nullptr;
};

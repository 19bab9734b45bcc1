#pragma once
// Turns what the editor changes into host parameter values: workspace announcements and the
// values of the controllers it holds go to PluginCore::PostParameterToHost, which drops what
// the core is applying itself and what the host already has. It also reads every parameter's
// current value back from the current workspace.
#include <array>
#include <cstdint>

#include "Kavrel/Source/KavrelWorkspaceObserver.h"
#include "VSTFramework/Source/CoreFramework/Controls/ControlContainer.h"

class KavrelParameterPoster : public ControlContainer, public KavrelWorkspaceObserver {
public:
    // The ids PostAllParameters posts, in order, then an end mark of all ones. 'ratX' names no
    // record; its value reads as 0 and the core ignores it.
    static const std::array<std::uint32_t, 59> ParameterIdTable;

    // Registers the current workspace's controllers and posts 'wksp'.
    KavrelParameterPoster(PluginCore* plugin, KavrelEditorCommon* common);
    ~KavrelParameterPoster() override;

    // KavrelWorkspaceObserver
    void OnWorkspaceAttached() override;
    void OnWorkspaceMessage(MsgCode code) override;

    // ControlContainer: a registered controller changed.
    void OnControlValueChanged(std::int32_t key, std::int32_t value, GenericControl* control) override;

    // The current value of a parameter in the current workspace (0 for an unknown id).
    float GetParameterValue(std::uint32_t id) const;
    // Posts every id of ParameterIdTable with its current value.
    void PostAllParameters();

    // 0..2 for the key filter ids ('kfS1'..'kfS3', 'kfF1'.., 'kfE1'.., 'kfg1'.., 'kfT1'..), else -1.
    static std::int32_t GetKeyFilterIndexOfId(std::uint32_t id);
    // The parameter that a controller key of this container posts (kNoParameterId for none).
    static std::uint32_t GetParameterIdOfKey(std::int32_t key);
    // The workspace controller that a plain integer parameter ('kins', 'krms', 'limT', 'outA',
    // 'adva', 'lnkU', 'lnkD', 'ioSc') reads and sets, or null: one home for the host setters,
    // the editor setters and the read-back.
    static GenericControl* GetWorkspaceControllerOfId(KavrelWorkspace& workspace, std::uint32_t id);

private:
    void PostParameter(std::uint32_t id, bool force = false);
};

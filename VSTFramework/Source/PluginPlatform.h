#pragma once
// How the host-independent core reaches its host. Each host binding implements it and keeps it
// alive for the whole life of the core.
#include <string>

class PluginPlatform {
public:
    virtual ~PluginPlatform() = default;

    // A name of the host application, stable while the instance lives.
    virtual const std::string& GetHostName() = 0;
    // The processing latency, read by the host when it needs it.
    virtual void SetLatency(int samples) = 0;
    // The same, and the host takes it into account now.
    virtual void SetLatencyAndNotifyHost(int samples) = 0;
    // Whether the host shows the editor now.
    virtual bool IsEditorOpen() = 0;
    // The parameter at this meta-class index now has this value (in its own range). The host
    // may answer synchronously with PluginCore::SetParameterValue.
    virtual void SendParameterToHost(int index, float value) = 0;
    // Clears the host's clip indicators of this instance.
    virtual void ClearClipIndicators() {}
};

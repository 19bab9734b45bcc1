#pragma once
// The root of the framework's exceptions, and the one that the layers below the framework throw
// too: settings that cannot be read. They carry no text: the entry points that catch them
// report an unknown error.

namespace AppFrame {

class Exception {
public:
    virtual ~Exception() = default;
};

// Settings that cannot be read (the framework knows it as PluginCore::InvalidSettingsData).
class InvalidSettingsData : public Exception {
public:
    ~InvalidSettingsData() override = default;
};

} // namespace AppFrame

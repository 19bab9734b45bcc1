// Where the build put ThrumvaneVST.so, a loaded copy shared by a test suite, and small helpers
// for driving it through the binary interface.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/Host/VstModule.h"

namespace ThrumvaneModule {

inline std::string ModulePath() {
#ifdef THRUMVANE_VST_MODULE
    return THRUMVANE_VST_MODULE;
#else
    return std::string(THRUMVANE_BINARY_DIR) + "/VstSupport/ThrumvaneVST.so";
#endif
}

// Loaded once and kept until the process ends, as hosts keep a module while instances may come:
// the platform layer's process-wide tables inside it stay reachable to the leak checker.
inline const VstModule& Module() {
    static const VstModule* module = new VstModule(ModulePath());
    return *module;
}

// A stereo block and its channel pointers.
struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames, float value = 0.0f) : left(frames, value), right(frames, value) {}
    float** channels() {
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<float> left, right;
    float* pointers[2] = {};
};

inline double Db(double x) { return 20.0 * std::log10(std::fabs(x)); }

// The numbers of a named sequence in a settings text, in order ("<att name="0" type="f">-48.0").
inline std::vector<double> SequenceValues(const std::string& text, const std::string& name) {
    std::vector<double> values;
    std::size_t at = text.find("name=\"" + name + "\"");
    if (at == std::string::npos)
        return values;
    const std::size_t end = text.find("</obj>", at);
    const std::string marker = "type=\"f\">";
    for (at = text.find(marker, at); at != std::string::npos && at < end; at = text.find(marker, at + 1))
        values.push_back(std::stod(text.substr(at + marker.size())));
    return values;
}

// The text of one attribute ("<att name="mFirstActiveZone" type="i">0</att>" gives "0").
inline std::string AttributeText(const std::string& text, const std::string& name) {
    const std::size_t at = text.find("name=\"" + name + "\"");
    if (at == std::string::npos)
        return {};
    const std::size_t open = text.find('>', at) + 1;
    return text.substr(open, text.find('<', open) - open);
}

} // namespace ThrumvaneModule

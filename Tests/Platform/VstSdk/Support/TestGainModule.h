// Where the build put the tests' own VST 2 module and the command-line host, and the closed
// form of the module's audio: gain -24 + 36 x dB, balance factors min(1, 2 - 2b) and min(1, 2b).
#pragma once
#include <cmath>
#include <string>

namespace TestGainModule {

inline std::string ModulePath() {
#ifdef THRUMVANE_TEST_GAIN_MODULE
    return THRUMVANE_TEST_GAIN_MODULE;
#else
    return std::string(THRUMVANE_BINARY_DIR) + "/Tests/Platform/VstSdk/TestPlugin/thrumvane-test-gain.so";
#endif
}

inline std::string HostToolPath() {
#ifdef THRUMVANE_HOST_TOOL
    return THRUMVANE_HOST_TOOL;
#else
    return std::string(THRUMVANE_BINARY_DIR) + "/Tools/Host/thrumvane-host";
#endif
}

inline double LeftFactor(double gain, double balance) {
    return std::pow(10.0, (-24.0 + 36.0 * gain) / 20.0) * std::fmin(1.0, 2.0 - 2.0 * balance);
}

inline double RightFactor(double gain, double balance) {
    return std::pow(10.0, (-24.0 + 36.0 * gain) / 20.0) * std::fmin(1.0, 2.0 * balance);
}

} // namespace TestGainModule

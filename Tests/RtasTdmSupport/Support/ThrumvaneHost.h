#pragma once
// Drives ThrumvaneRTAS through the host model: a host environment (with or without the open and
// close registration), the module loaded into it, and instances of its two effect types.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/PlugInLibrary/PlugInTypes.h"
#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"

namespace Thrumvane {

constexpr OSType kStereoType = FourCharCode("StRT");
constexpr OSType kMonoType = FourCharCode("mnRT");
constexpr std::int32_t kNumParameters = 57;

// The parameter ids in the order of their records (and host controls 2 to 58).
inline const std::vector<std::uint32_t>& ParameterIds() {
    static const std::vector<std::uint32_t> ids = {
        'kins', 'krms', 'look', 'kfT1', 'kfE1', 'kfF1', 'kfg1', 'kfS1', 'kfT2', 'kfE2', 'kfF2', 'kfg2',
        'kfS2', 'kfT3', 'kfE3', 'kfF3', 'kfg3', 'kfS3', 'kgan', 'kAud', 'inGn', 'outG', 'outA', 'limT',
        'inz5', 'inz1', 'inz2', 'inz3', 'inz4', 'rat1', 'rat2', 'rat3', 'rat4', 'mxOu', 'atz1', 'atz2',
        'atz3', 'atz4', 'rez1', 'rez2', 'rez3', 'rez4', 'wksp', 'adva', 'lnkU', 'lnkD', '1stZ', 'ioSc',
        'aLk1', 'aLk2', 'aLk3', 'aLk4', 'rLk1', 'rLk2', 'rLk3', 'rLk4', 'seKf'};
    return ids;
}

// The host control of a parameter id.
inline std::int32_t ControlOf(std::uint32_t id) {
    const auto& ids = ParameterIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id)
            return std::int32_t(i) + 2;
    return 0;
}

inline std::vector<float> Sine(std::size_t frames, double frequency, double amplitude, double rate = 48000.0) {
    std::vector<float> signal(frames);
    for (std::size_t i = 0; i < frames; ++i)
        signal[i] = float(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    return signal;
}

// The largest magnitude of a stretch of a signal.
inline double Peak(const std::vector<float>& signal, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < to && i < signal.size(); ++i)
        peak = std::max(peak, std::fabs(double(signal[i])));
    return peak;
}

} // namespace Thrumvane

// Instances come from one module loaded for the whole test program and kept until it ends, as
// hosts keep a module while instances may come: the platform layer's process-wide tables inside
// it stay reachable to the leak checker, and a module whose code has taken a mutex on this
// thread would stay resident after dlclose anyway, without running its attach code again on a
// reload. Tests of loading and opening use Load, which gives the test a module of its own.
class ThrumvaneHost : public ::testing::Test {
protected:
    void TearDown() override {
        module.reset();
        environment.reset();
    }

    void Load(bool offerRegistration = true) {
        // One host environment at a time in a process.
        ASSERT_EQ(sharedModule, nullptr) << "a test program uses either Load or Instance";
        module.reset();
        environment.reset();
        environment = std::make_unique<PtHostEnvironment>(PtHostEnvironment::Options{"", offerRegistration});
        module = std::make_unique<PtModule>(*environment, THRUMVANE_RTAS_MODULE);
    }

    // An initialised instance of the type from the program's open module.
    std::unique_ptr<PtInstance> Instance(OSType type, double sampleRate = 48000.0) {
        if (!sharedModule) {
            sharedEnvironment = new PtHostEnvironment(PtHostEnvironment::Options{"", true});
            sharedModule = new PtModule(*sharedEnvironment, THRUMVANE_RTAS_MODULE);
            EXPECT_EQ(sharedModule->Open(), 0);
        }
        return sharedModule->CreateInstance(sharedModule->FindType(type), sampleRate);
    }

    // Sets a control by its parameter id from a value text, as a user types it.
    static void Set(PtInstance& instance, std::uint32_t id, const std::string& text) {
        const std::int32_t control = Thrumvane::ControlOf(id);
        ASSERT_NE(control, 0);
        ASSERT_EQ(instance.SetValueText(control, text), 0) << text;
    }

    std::unique_ptr<PtHostEnvironment> environment;
    std::unique_ptr<PtModule> module;
    inline static PtHostEnvironment* sharedEnvironment = nullptr;
    inline static PtModule* sharedModule = nullptr;
};

#pragma once
// What the tests' own Pro Tools module declares, shared by the module and the tests.
#include "Platform/PlugInLibrary/PlugInTypes.h"

namespace TestGain {

constexpr OSType kManufacturerId = FourCharCode("TsMk");
constexpr OSType kProductId = FourCharCode("TGan");
constexpr OSType kStereoType = FourCharCode("StTG");
constexpr OSType kMonoType = FourCharCode("mnTG");
constexpr const char* kManufacturerNames = "Test Maker\nTM";
constexpr const char* kPlugInNames = "Test Gain\nTGain\nTG";

// Controls, in their numbers.
enum Control : std::int32_t {
    kBypass = 1,   // 'bypa' on/off
    kGain = 2,     // 'gain' level -24..+24 dB
    kUseKey = 3,   // 'keyU' 0/1: multiply by the side chain while it is connected
    kLatency = 4,  // 'ltcy' 0..4096 samples, reported through the delay hook
    kBatches = 5,  // 'btch' control-settings restores begun (set by the plug-in)
    kLastHost = 6, // 'last' the control the host changed last (set by the plug-in)
};

// InitializeEffect refuses sample rates outside 8 kHz .. 384 kHz with this code.
constexpr ComponentResult kBadSampleRate = -7310;

// Set to a number, the group's set-up throws the kit error of that code (a failing open).
constexpr const char* kOpenErrorVariable = "THRUMVANE_TEST_GAIN_OPEN_ERROR";

// Largest block the process hands its gain stage.
constexpr std::int32_t kMaxBlock = 4096;

} // namespace TestGain

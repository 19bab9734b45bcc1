#pragma once
// Drives the tests' own Pro Tools module through the host model: a host environment (with or
// without the open and close registration) and the module loaded into it.
#include <gtest/gtest.h>

#include <memory>

#include "Tests/Platform/PlugInLibrary/TestPlugin/TestGainIds.h"
#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtHostError.h"
#include "Tools/PtHost/PtInstance.h"
#include "Tools/PtHost/PtModule.h"

class TestGainHost : public ::testing::Test {
protected:
    void TearDown() override {
        module.reset();
        environment.reset();
    }

    void Load(bool offerRegistration = true) {
        module.reset();
        environment.reset();
        environment = std::make_unique<PtHostEnvironment>(PtHostEnvironment::Options{"", offerRegistration});
        module = std::make_unique<PtModule>(*environment, THRUMVANE_TEST_GAIN_RTAS);
    }

    // Loads and opens the module and makes an initialised instance of the type.
    std::unique_ptr<PtInstance> Instance(OSType type, double sampleRate = 48000.0) {
        if (!module)
            Load();
        if (!module->GetGroup()) {
            EXPECT_EQ(module->Open(), 0);
        }
        return module->CreateInstance(module->FindType(type), sampleRate);
    }

    std::unique_ptr<PtHostEnvironment> environment;
    std::unique_ptr<PtModule> module;
};

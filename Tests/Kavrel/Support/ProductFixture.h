#pragma once
// The product itself, made through its meta class, on a host side that records what reaches it.
//
// A test executable that uses it defines the module's meta class factory:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new ProductMetaClass; }
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "Platform/Win32/Testing.h"
#include "Tests/VSTFramework/Support/TestCore.h"
#include "VSTFramework/Source/MetaClassHolder.h"

// The product's meta class as a binding completes it: programs keep their settings or not.
class ProductMetaClass : public QRBKavrelMetaClass {
public:
    static inline bool sKeep = true;
    using QRBKavrelMetaClass::QRBKavrelMetaClass;
    bool ProgramsKeepSettings() override { return sKeep; }
};

class ProductFixture : public ::testing::Test {
protected:
    explicit ProductFixture(ChannelConfiguration configuration = {2, 2}) {
        ProductMetaClass::sKeep = true;
        core = NewInstance(configuration);
    }

    std::unique_ptr<Kavrel> NewInstance(ChannelConfiguration configuration = {2, 2}) {
        return std::unique_ptr<Kavrel>(static_cast<Kavrel*>(metaClass->CreatePluginCore(&platform, configuration)));
    }

    const ParameterRecord* Record(std::uint32_t id) { return metaClass->GetParameterById(id); }
    KavrelWorkspace& ws() { return *core->GetCurrentWorkspace(); }
    // A host change of one parameter, then the editor's sync pass.
    void HostSets(std::uint32_t id, float value, bool sync = true) {
        core->SetParameterValue(Record(id), value);
        if (sync)
            core->SyncParametersToEditor();
    }
    float Value(std::uint32_t id) { return core->GetParameterValue(Record(id)); }
    // Every parameter's value, in record order. Key audition is a way of listening, not a
    // setting: no settings text holds it.
    std::vector<float> AllValues(Kavrel& instance, bool withAudition = true) {
        std::vector<float> values;
        for (int i = 0; i < metaClass->GetNumParameters(); ++i)
            if (withAudition || metaClass->GetParameterByIndex(i)->mId != 'kAud')
                values.push_back(instance.GetParameterValueByIndex(i));
        return values;
    }

    // Runs `input` (the same on every channel) through output buffers that hold `fill` before,
    // and gives channel 0's output.
    std::vector<float> Run(Kavrel& instance, const std::vector<float>& input, float fill = 0.0f) {
        const int channels = instance.GetChannelConfiguration().inputs;
        std::vector<std::vector<float>> in(channels, input), out(channels, std::vector<float>(input.size(), fill));
        std::vector<float*> inPointers, outPointers;
        for (int c = 0; c < channels; ++c) {
            inPointers.push_back(in[c].data());
            outPointers.push_back(out[c].data());
        }
        const int block = instance.GetBlockSize();
        for (std::size_t offset = 0; offset < input.size(); offset += std::size_t(block)) {
            const int frames = int(std::min<std::size_t>(std::size_t(block), input.size() - offset));
            std::vector<float*> i(inPointers), o(outPointers);
            for (int c = 0; c < channels; ++c) {
                i[c] += offset;
                o[c] += offset;
            }
            instance.ProcessHostBlock(i.data(), o.data(), frames, false, 0);
        }
        return out[0];
    }

    MetaClassHolder metaClass;
    TestPlatform platform;
    std::unique_ptr<Kavrel> core;
};

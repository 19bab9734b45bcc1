// ThrumvaneVST.so leaves the process when the host unloads it, so that loading it again runs
// its initialisers afresh: hosts unload and reload plug-ins while they run.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cmath>
#include <string>
#include <thread>

#include "Tests/VstSupport/Support/ThrumvaneModule.h"

namespace {

using ThrumvaneModule::ModulePath;
using ThrumvaneModule::StereoBuffer;

// One instance made, started, fed and automated on this thread and on another (the mutexes of
// the platform layer are taken on both), then closed.
void UseOnce(void* module) {
    auto entry = reinterpret_cast<VstPluginEntryProc>(dlsym(module, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    VstHostedPlugin plugin(entry, {});
    plugin.start(44100.0f, 512);
    StereoBuffer in(512, 0.25f), out(512);
    for (int block = 0; block < 8; ++block) {
        plugin.setParameter(block, 0.5f);
        plugin.processReplacing(in.channels(), out.channels(), 512);
    }
    std::thread([&] { plugin.processReplacing(in.channels(), out.channels(), 512); }).join();
    EXPECT_TRUE(std::isfinite(out.left[511]));
}

TEST(ThrumvaneVstReload, UnloadedModuleLeavesTheProcessAndLoadsAgain) {
    const std::string path = ModulePath();
    for (int load = 0; load < 2; ++load) {
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        UseOnce(module);
        ASSERT_EQ(dlclose(module), 0);
        void* resident = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        EXPECT_EQ(resident, nullptr) << "load " << load << ": the module stayed in memory after its last close";
        if (resident)
            dlclose(resident);
    }
}

} // namespace

// What an open editor costs while nothing changes: one host idle of the VST editor every 30 ms,
// headless and (where DISPLAY names a server) in a host's X11 window. Counters: the share of one
// core the idles take at that rate, and the pixels each idle puts to the X server.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "Platform/VstSdk/VstOpcodes.h"
#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTPlugin.h"

QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBVstKavrelMetaClass(); }

namespace {

constexpr unsigned kIdlePeriodMs = 30;

VstIntPtr HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

void IdleEditor(benchmark::State& state) {
    const bool x11 = state.range(0) != 0;
    RegisterThrumvaneResources();
    Display* host = nullptr;
    Window window = 0;
    HWND headlessHost = nullptr;
    if (x11) {
        const char* name = std::getenv("DISPLAY");
        host = name && *name ? XOpenDisplay(nullptr) : nullptr;
        if (!host || !TestingUserUseX11()) {
            state.SkipWithError("no X display");
            return;
        }
        window = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 800, 600, 0, 0, 0);
        XMapWindow(host, window);
        XSync(host, False);
    } else {
        TestingUserUseHeadless();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Idle Host Window";
        RegisterClass(&wc);
        headlessHost = CreateWindowEx(0, "Idle Host Window", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                      nullptr, nullptr, nullptr);
    }
    VSTPlugin* plugin = VSTPlugin::Create(HostCallback);
    AEffect* effect = plugin->getAeffect();
    auto dispatch = [&](VstInt32 opcode, void* ptr = nullptr) {
        return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
    };
    dispatch(effEditOpen,
             x11 ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)) : static_cast<void*>(headlessHost));
    auto idle = [&] {
        Win32TestAdvanceTickCount(kIdlePeriodMs);
        dispatch(effEditIdle);
        if (host)
            XSync(host, False);
    };
    // The first paint and whatever the opening still moves.
    for (int i = 0; i < 100; ++i)
        idle();

    const unsigned long long pixelsBefore = TestingUserPresentedPixels();
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state)
        idle();
    const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const double idles = double(state.iterations());
    state.counters["core_percent"] = 100.0 * cpu / (idles * kIdlePeriodMs / 1000.0);
    state.counters["pixels_per_idle"] = double(TestingUserPresentedPixels() - pixelsBefore) / idles;

    dispatch(effEditClose);
    dispatch(effClose);
    if (headlessHost)
        DestroyWindow(headlessHost);
    if (host) {
        XDestroyWindow(host, window);
        XCloseDisplay(host);
    }
    TestingUserUseHeadless();
    Win32TestReleaseTickCount();
}
BENCHMARK(IdleEditor)->ArgName("x11")->Arg(0)->Arg(1);

} // namespace

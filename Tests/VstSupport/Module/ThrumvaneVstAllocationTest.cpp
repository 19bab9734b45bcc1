// ThrumvaneVST.so allocates nothing on the audio thread: the C library's allocator is wrapped
// here for the whole process (the test process's operators sit on it too) and counts the calls
// made from a thread while it is marked. Left out under the sanitizers, which own the allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>

#include "Tests/VstSupport/Support/ThrumvaneModule.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define THRUMVANE_COUNTS_MALLOC 1

namespace {
thread_local bool tCounting = false;
std::atomic<int> gAllocations{0};

void Note() {
    if (tCounting)
        gAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

__attribute__((visibility("default"))) void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t size) {
    Note();
    return __libc_calloc(count, size);
}
__attribute__((visibility("default"))) void* realloc(void* pointer, std::size_t size) {
    Note();
    return __libc_realloc(pointer, size);
}
__attribute__((visibility("default"))) void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
__attribute__((visibility("default"))) void* memalign(std::size_t alignment, std::size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
}
#endif

namespace {

using namespace ThrumvaneModule;

class CountAllocations {
public:
    CountAllocations() {
#ifdef THRUMVANE_COUNTS_MALLOC
        gAllocations = 0;
        tCounting = true;
#endif
    }
    ~CountAllocations() { Stop(); }
    int Stop() {
#ifdef THRUMVANE_COUNTS_MALLOC
        tCounting = false;
        return gAllocations.load();
#else
        return 0;
#endif
    }
};

TEST(ThrumvaneVstAllocation, ProcessAllocatesNothing) {
#ifndef THRUMVANE_COUNTS_MALLOC
    GTEST_SKIP() << "the sanitizers own the allocator";
#else
    VstHostedPlugin plugin(Module());
    plugin.start(44100.0f, 2048);
    {
        // The counter sees the module's own allocations.
        CountAllocations count;
        plugin.getChunk(false);
        ASSERT_GT(count.Stop(), 0);
    }
    for (int program : {5, 6, 15, 19}) {
        plugin.setProgram(program);
        StereoBuffer in(2048), out(2048);
        for (int i = 0; i < 2048; ++i)
            in.left[i] = in.right[i] = static_cast<float>(0.8 * std::sin(0.02 * i));
        plugin.processReplacing(in.channels(), out.channels(), 2048); // the first block after a change
        CountAllocations count;
        for (int block = 0; block < 50; ++block) {
            for (int frames : {2048, 1, 64, 777})
                plugin.processReplacing(in.channels(), out.channels(), frames);
            plugin.processReplacing(in.channels(), in.channels(), 512);
            plugin.processAccumulating(in.channels(), out.channels(), 333);
            plugin.setParameter(block % 31, 0.3f);
        }
        EXPECT_EQ(count.Stop(), 0) << "program " << program;
    }
#endif
}

} // namespace

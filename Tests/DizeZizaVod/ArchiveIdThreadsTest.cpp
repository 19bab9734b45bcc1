// Instances save settings from different threads at once: object ids stay unique across all of
// them (and the shared counter is race-free under ThreadSanitizer).
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Support/ArchiveTestObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

TEST(ArchiveIdThreads, ConcurrentWritersNeverShareAnId) {
    constexpr int kThreads = 4;
    constexpr int kArchives = 300;
    // Sized before the threads start and not resized afterwards, so each thread can append to its
    // own inner list without a lock.
    std::vector<std::vector<std::int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&ids, t] {
            // The leaves belong to one thread and are written again into each new archive, so the
            // ids must differ between archives as well as between threads.
            ArchiveTest::Leaf a(t), b(-t);
            for (int n = 0; n < kArchives; ++n) {
                std::ostringstream out;
                Serialization::XMLArchive archive(out, "T", true);
                archive.BeginWrite();
                a.WriteObject(archive, "a");
                b.WriteObject(archive, "b");
                archive.EndWrite();
                // Read after each archive ends, before the next write gives the leaf another id.
                ids[t].push_back(a.GetArchiveId());
                ids[t].push_back(b.GetArchiveId());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::int64_t> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    // 4 threads with 300 archives of 2 objects make 2400 ids; a single duplicate would make the
    // set smaller.
    EXPECT_EQ(all.size(), std::size_t(kThreads * kArchives * 2));
    EXPECT_EQ(all.count(0), 0u);
}

} // namespace

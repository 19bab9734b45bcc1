// An editing side publishing curve tables while the audio side takes the latest every block:
// each table a block sees is complete and one writer's (never a mix of two), stays unchanged
// for the whole block, and is reported as changed exactly when it is a newer one.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Kavrel/Source/IOMapTableSlots.h"

namespace {

// Every entry of a table is derived from one generation number.
void Stamp(IOMapTable& table, int generation) {
    for (size_t i = 0; i < table.in.size(); ++i) {
        table.in[i] = float(generation) + float(i);
        table.out[i] = -float(generation) - float(i);
        table.slopes[i] = float(generation) * 0.5f + float(i);
    }
    table.gainBelow = float(generation);
    table.firstActiveZone = generation % 4;
}

bool IsStamped(const IOMapTable& table, int generation) {
    if (generation == 0) { // nothing published yet: the zeros of construction
        for (size_t i = 0; i < table.in.size(); ++i) {
            if (table.in[i] != 0.0f || table.out[i] != 0.0f || table.slopes[i] != 0.0f)
                return false;
        }
        return table.firstActiveZone == 0;
    }
    for (size_t i = 0; i < table.in.size(); ++i) {
        if (table.in[i] != float(generation) + float(i) || table.out[i] != -float(generation) - float(i) ||
            table.slopes[i] != float(generation) * 0.5f + float(i))
            return false;
    }
    return table.firstActiveZone == generation % 4;
}

TEST(CurveTableThreads, EveryBlockSeesOneCompleteTable) {
    constexpr int kBlocks = 200000;
    IOMapTableSlots slots;
    std::atomic<int> generation{0};
    std::atomic<bool> stop{false};

    // The editor and the host parameter thread both rebuild, as they do in the product.
    auto writer = [&] {
        while (!stop.load(std::memory_order_relaxed))
            slots.Write([&](IOMapTable& table) { Stamp(table, generation.fetch_add(1) + 1); });
    };
    std::thread editor(writer);
    std::thread host(writer);

    int torn = 0, changedInBlock = 0, wrongChangeFlag = 0, backwards = 0, newTables = 0;
    int previous = 0;
    for (int block = 0; block < kBlocks; ++block) {
        bool changed = false;
        const IOMapTable& table = slots.TakeLatest(changed);
        const int g = int(table.gainBelow);
        if (!IsStamped(table, g))
            ++torn;
        if (changed != (g != previous))
            ++wrongChangeFlag;
        if (g < previous)
            ++backwards;
        newTables += g != previous;
        // The rest of the block: the table must hold still while the writers go on.
        for (int sample = 0; sample < 4; ++sample) {
            if (!IsStamped(table, g) || table.gainBelow != float(g))
                ++changedInBlock;
        }
        previous = g;
    }
    stop.store(true);
    editor.join();
    host.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(changedInBlock, 0);
    EXPECT_EQ(wrongChangeFlag, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_GT(newTables, 1);
}

} // namespace

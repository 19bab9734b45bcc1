/*
 * Holds a list of resource tables and searches them by type and id under one mutex. Only a table's
 * address and count are stored, so a found entry points into the registered array.
 */
#include "Platform/Win32/Linux/Win32Resources.h"

#include <mutex>
#include <vector>

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<const Win32ResourceEntry*, std::size_t>> tables;
};

// Built on first use, so static initializers elsewhere can register tables in any order.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void Win32RegisterResources(const Win32ResourceEntry* entries, std::size_t count) {
    if (!entries)
        return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Compared by address alone: a repeat keeps its first count and its search position.
    for (const auto& table : r.tables)
        if (table.first == entries)
            return;
    r.tables.emplace_back(entries, count);
}

const Win32ResourceEntry* Win32FindResourceEntry(unsigned int type, unsigned int id) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Later tables win, so a test can stand in for an entry.
    for (auto table = r.tables.rbegin(); table != r.tables.rend(); ++table)
        for (std::size_t i = 0; i < table->second; ++i)
            if (table->first[i].type == type && table->first[i].id == id)
                return &table->first[i];
    return nullptr;
}

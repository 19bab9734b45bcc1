#pragma once
// The pool that Filters come from, and the lists they belong to. Objects are kept in blocks
// of ten per kind and reused, so creating and releasing Filters allocates only when a kind
// needs a new block. Editing side only.
#include "VSTOrvak/Source/Filter.h"

#include <cstdint>
#include <map>

struct FilterPoolBlock;

struct FilterBank {
    std::map<FilterType, FilterPoolBlock*> pools;
    FilterList* releasedLists = nullptr;
    // Every list the bank made, released or not, so that DestroyFilterBank frees them all.
    FilterList* allLists = nullptr;
};

struct FilterList {
    Filter* first = nullptr;
    std::int32_t count = 0;
    FilterBank* bank = nullptr;
    FilterList* nextReleased = nullptr;
    FilterList* nextInBank = nullptr;
};

FilterBank* NewFilterBank();
// Frees every block and list of the bank; the Filters and lists it handed out go with it.
void DestroyFilterBank(FilterBank* bank);

// An empty list: a released one of the bank when there is one, else a new one.
FilterList* NewFilterList(FilterBank* bank);
// Removes every Filter of the list and keeps the list for reuse.
void ReleaseFilterList(FilterList* list);

// A new Filter of `type` at the end of the list, with the kind's defaults designed into both
// sets. Throws AppFrame::InvalidSettingsData (PluginCore::InvalidSettingsData) for a kind the
// library cannot design.
Filter* CreateFilter(FilterList* list, std::int32_t id, FilterType type);
// Unlinks the Filter and gives its slot back to the pool; a Filter of another list is left alone.
void RemoveFilter(FilterList* list, Filter* filter);

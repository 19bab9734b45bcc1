/*
 * Hands out Filters from per-kind chains of blocks and strings them into lists owned by a bank.
 * CreateFilter takes a slot and appends it to a list; RemoveFilter undoes both, leaving the slot
 * for the next Filter of that kind. Memory is freed only in DestroyFilterBank, which ends the life
 * of the pointers handed out.
 */
#include "VSTOrvak/Source/FilterBank.h"

#include "DizeZizaVod/Serialization/AppFrameException.h"
#include "VSTOrvak/Source/FilterDesign.h"

struct FilterPoolBlock {
    static constexpr int kSize = 10;
    FilterPoolBlock* next = nullptr;
    Filter filters[kSize];
};

namespace {

// Scans the kind's chain for an unused slot and appends a block when there is none, so Filters
// already handed out never move. With ten in use, the eleventh gets slot 0 of a second block.
Filter* TakeFreeSlot(FilterBank* bank, FilterType type) {
    FilterPoolBlock*& chain = bank->pools[type];
    FilterPoolBlock** link = &chain;
    for (FilterPoolBlock* block = chain; block; block = block->next) {
        for (Filter& filter : block->filters)
            if (!filter.inUse)
                return &filter;
        link = &block->next;
    }
    *link = new FilterPoolBlock;
    return &(*link)->filters[0];
}

} // namespace

FilterBank* NewFilterBank() { return new FilterBank; }

void DestroyFilterBank(FilterBank* bank) {
    if (!bank)
        return;
    for (auto& [type, chain] : bank->pools) {
        while (chain) {
            FilterPoolBlock* next = chain->next;
            delete chain;
            chain = next;
        }
    }
    while (FilterList* list = bank->allLists) {
        bank->allLists = list->nextInBank;
        delete list;
    }
    delete bank;
}

FilterList* NewFilterList(FilterBank* bank) {
    // A released list is already empty and still has its bank and its place in allLists, so only
    // the release link needs clearing.
    if (FilterList* list = bank->releasedLists) {
        bank->releasedLists = list->nextReleased;
        list->nextReleased = nullptr;
        return list;
    }
    FilterList* list = new FilterList;
    list->bank = bank;
    list->nextInBank = bank->allLists;
    bank->allLists = list;
    return list;
}

void ReleaseFilterList(FilterList* list) {
    while (list->first)
        RemoveFilter(list, list->first);
    list->nextReleased = list->bank->releasedLists;
    list->bank->releasedLists = list;
}

Filter* CreateFilter(FilterList* list, std::int32_t id, FilterType type) {
    // Checked before a slot is taken, so a throw leaves pool and list unchanged.
    if (!DesignFunctionForType(type))
        throw AppFrame::InvalidSettingsData();
    Filter* filter = TakeFreeSlot(list->bank, type);
    filter->name.clear();
    filter->id = id;
    InitFilter(filter, type);
    filter->inUse = true;
    filter->next = nullptr;
    Filter** link = &list->first;
    while (*link)
        link = &(*link)->next;
    *link = filter;
    ++list->count;
    filter->owner = list;
    return filter;
}

void RemoveFilter(FilterList* list, Filter* filter) {
    if (!filter || filter->owner != list)
        return;
    for (Filter** link = &list->first; *link; link = &(*link)->next) {
        if (*link == filter) {
            *link = filter->next;
            --list->count;
            break;
        }
    }
    filter->next = nullptr;
    // With these counters and applied all at 0, TakeFilterEdits finds no edit waiting in the slot.
    filter->editBegin.store(0, std::memory_order_relaxed);
    filter->editEnd.store(0, std::memory_order_relaxed);
    filter->applied = 0;
    filter->id = 0;
    filter->owner = nullptr;
    filter->inUse = false;
}

/*
 * Checks how filters are created, edited, pooled and handed to the audio side. Setters change the
 * editing set and its coefficients at once, whereas the processing set follows when a block begins
 * or TakeFilterEdits is called; the editBegin and editEnd counters track the edits. A bank
 * supplies lists and filters and takes them back for reuse. Invalid values must raise
 * InvalidSettingsData without leaving a trace in any of these.
 */
#include "Tests/VSTOrvak/Support/FilterPool.h"

#include "Tests/Process/ThreadAllocations.h"
#include "VSTFramework/Source/PluginCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(Filter, NewFiltersCarryTheirKindsDefaultsInBothSets) {
    FilterPool pool;
    struct Case {
        FilterType type;
        float frequency;
        std::int32_t shapeParam;
        float shape;
    };
    // Kinds whose default shape is a bandwidth of 1.0 are checked through the Q it stands for at
    // their default frequency.
    const float bandwidthQ = float(FilterReference::BandwidthToQ(0.022675737, 1.0));
    const Case cases[] = {
        {kFilterParametricEQ, 0.022675737f, kFilterParamQ, bandwidthQ},
        {kFilterLoShelfEQ, 0.0022675737f, kFilterParamSlope, 0.70710677f},
        {kFilterHiShelfEQ, 0.0022675737f, kFilterParamSlope, 0.70710677f},
        {kFilterLowpass, 0.022675737f, kFilterParamQ, 0.70710677f},
        {kFilterHipass, 0.022675737f, kFilterParamQ, 0.70710677f},
        {kFilterBandpass, 0.022675737f, kFilterParamQ, bandwidthQ},
        {kFilterBandReject, 0.022675737f, kFilterParamQ, bandwidthQ},
    };
    for (const Case& c : cases) {
        Filter* f = pool.Create(c.type, 5);
        EXPECT_EQ(GetFilterType(f), c.type);
        EXPECT_EQ(f->id, 5);
        EXPECT_EQ(f->name, "");
        EXPECT_EQ(f->owner, pool.list);
        EXPECT_EQ(GetFilterParameter(f, kFilterParamFrequency), c.frequency);
        EXPECT_NEAR(GetFilterParameter(f, c.shapeParam), c.shape, 1e-6f) << c.type;
        // No block has run yet, so creation itself must have filled the processing set. Its gain
        // is linear, 1.0 being 0 dB.
        EXPECT_EQ(f->processing.frequency, c.frequency);
        EXPECT_EQ(f->processing.gain, 1.0f);
        // Both coefficient sets designed from the same defaults.
        EXPECT_EQ(f->processingCoefficients.a1, f->editingCoefficients.a1);
        EXPECT_EQ(f->processingCoefficients.b0, f->editingCoefficients.b0);
    }
    // The filters of all seven cases stay in the one list, as nothing is removed between them.
    EXPECT_EQ(pool.list->count, 7);
}

TEST(Filter, ParametersAreClampedToTheirRanges) {
    FilterPool pool;
    struct Case {
        FilterType type;
        std::int32_t param;
        float value, stored;
    };
    // Values beyond each end of the gain, bandwidth, slope and Q ranges, with one gain inside its
    // range that has to pass unchanged.
    const Case cases[] = {
        {kFilterParametricEQ, kFilterParamGain, 30.0f, 24.0f},
        {kFilterParametricEQ, kFilterParamGain, -40.0f, -24.0f},
        {kFilterLoShelfEQ, kFilterParamGain, -6.0f, -6.0f},
        {kFilterBandpass, kFilterParamBandwidth, 10.0f, 4.0f},
        {kFilterParametricEQ, kFilterParamBandwidth, 0.001f, 0.02f},
        {kFilterHiShelfEQ, kFilterParamSlope, 0.1f, 1.0f / 3.0f},
        {kFilterLoShelfEQ, kFilterParamSlope, 2.0f, 1.0f},
        {kFilterLowpass, kFilterParamQ, 20.0f, 10.0f},
        {kFilterBandReject, kFilterParamQ, 0.01f, 0.1f},
        // The frequency is kept as given.
        {kFilterLowpass, kFilterParamFrequency, 0.7f, 0.7f},
        {kFilterLowpass, kFilterParamFrequency, -0.1f, -0.1f},
    };
    for (const Case& c : cases) {
        Filter* f = pool.Create(c.type);
        SetFilterParameter(f, c.param, c.value);
        // Gains are stored as linear factors and read back in dB, so the round trip needs a
        // tolerance.
        EXPECT_NEAR(GetFilterParameter(f, c.param), c.stored, 1e-5f) << c.type << " " << c.param << " " << c.value;
    }
}

TEST(Filter, KindsAnswerOnlyTheirOwnParameters) {
    FilterPool pool;
    Filter* peak = pool.Create(kFilterParametricEQ);
    Filter* shelf = pool.Create(kFilterLoShelfEQ);
    Filter* lowpass = pool.Create(kFilterLowpass);
    // A parameter the kind does not have is ignored without an exception, and reading it gives 0.
    SetFilterParameter(peak, kFilterParamSlope, 0.5f);
    EXPECT_EQ(GetFilterParameter(peak, kFilterParamSlope), 0.0f);
    EXPECT_EQ(GetFilterParameter(shelf, kFilterParamQ), 0.0f);
    EXPECT_EQ(GetFilterParameter(shelf, kFilterParamBandwidth), 0.0f);
    SetFilterParameter(lowpass, kFilterParamGain, 12.0f);
    EXPECT_EQ(GetFilterParameter(lowpass, kFilterParamGain), 0.0f);
    // The getter's 0 could hide a stored value, so the editing set is checked directly: still the
    // linear 1.0.
    EXPECT_EQ(lowpass->editing.gain.load(), 1.0f);
    // Parameter ids combined into one value name no single parameter and also read as 0.
    EXPECT_EQ(GetFilterParameter(peak, kFilterParamGain | kFilterParamFrequency), 0.0f);
    // A low pass given a bandwidth takes the Q it stands for.
    SetFilterParameter(lowpass, kFilterParamBandwidth, 1.0f);
    EXPECT_NEAR(GetFilterParameter(lowpass, kFilterParamQ), FilterReference::BandwidthToQ(0.022675737, 1.0), 1e-6);
}

TEST(Filter, UnreadableSettingsRaiseInvalidSettingsDataAndChangeNothing) {
    FilterPool pool;
    Filter* f = pool.Create(kFilterParametricEQ);
    SetFilterParameter(f, kFilterParamGain, 6.0f);
    const FilterCoefficients before = f->editingCoefficients;
    // The counters must stand at this value after the failed calls. A begin without its end would
    // look like an edit in progress, and the audio side would keep its old set.
    const std::uint32_t counter = f->editEnd.load();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (std::int32_t param : {kFilterParamGain, kFilterParamFrequency, kFilterParamBandwidth}) {
        for (float value : bad)
            EXPECT_THROW(SetFilterParameter(f, param, value), PluginCore::InvalidSettingsData);
    }
    EXPECT_EQ(f->editBegin.load(), counter);
    EXPECT_EQ(f->editEnd.load(), counter);
    EXPECT_EQ(f->editingCoefficients.b0, before.b0);
    EXPECT_NEAR(GetFilterParameter(f, kFilterParamGain), 6.0f, 1e-5f);
    // The edit lock was not left held: another thread can still edit.
    std::thread([f] { SetFilterParameter(f, kFilterParamGain, 3.0f); }).join();

    // Numbers below, between and above the valid kinds. A failed creation must not add to the list
    // either, so the count below stays at 1.
    for (std::int32_t type : {-1, 0, 4, 5, 10, 11, 12, 1000})
        EXPECT_THROW(CreateFilter(pool.list, 0, FilterType(type)), PluginCore::InvalidSettingsData) << type;
    EXPECT_EQ(pool.list->count, 1);
}

TEST(Filter, BankReusesPooledObjectsAndLists) {
    FilterPool pool;
    // Compared as sets further down, because the pool may hand the objects out in another order.
    std::set<Filter*> first;
    for (std::int32_t t = 0; t < kKeyFilterTypeCount; ++t)
        for (int i = 0; i < 3; ++i)
            first.insert(pool.Create(FilterTypeForKeyFilter(t), t));
    EXPECT_EQ(pool.list->count, 21);
    Filter* edited = *first.begin();
    // Leaves an edit on one object, to show later that reuse resets both its counter and its
    // parameters.
    SetFilterParameter(edited, kFilterParamFrequency, 0.1f);

    FilterList* list = pool.list;
    ReleaseFilterList(list);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->first, nullptr);
    // The released list comes back from the bank at the same address. The pool needs a valid list
    // again before the next Create.
    pool.list = NewFilterList(pool.bank);
    EXPECT_EQ(pool.list, list);

    std::vector<Filter*> again;
    // Reserved before the count is taken, so that push_back does not allocate and only the pool's
    // own allocations would show.
    again.reserve(21);
    const std::size_t allocations = ThreadAllocationCount();
    for (std::int32_t t = 0; t < kKeyFilterTypeCount; ++t)
        for (int i = 0; i < 3; ++i)
            again.push_back(pool.Create(FilterTypeForKeyFilter(t), t));
    EXPECT_EQ(ThreadAllocationCount(), allocations);
    EXPECT_EQ(std::set<Filter*>(again.begin(), again.end()), first);
    // A reused object starts afresh.
    EXPECT_EQ(edited->editEnd.load(), 0u);
    EXPECT_NE(GetFilterParameter(edited, kFilterParamFrequency), 0.1f);
}

TEST(Filter, PoolGrowsByBlocksAndRemoveFreesOnlyItsOwnFilters) {
    FilterPool pool;
    FilterList* other = NewFilterList(pool.bank);
    std::vector<Filter*> filters;
    // Filters created earlier must keep distinct addresses while the pool grows.
    for (int i = 0; i < 25; ++i)
        filters.push_back(pool.Create(kFilterLowpass, i));
    EXPECT_EQ(std::set<Filter*>(filters.begin(), filters.end()).size(), 25u);
    // The list passed in is not the owner, so the call has no effect: the filter stays in use and
    // the count stays at 25.
    RemoveFilter(other, filters[3]);
    EXPECT_TRUE(filters[3]->inUse);
    EXPECT_EQ(pool.list->count, 25);
    RemoveFilter(pool.list, filters[3]);
    EXPECT_FALSE(filters[3]->inUse);
    EXPECT_EQ(pool.list->count, 24);
    // The free objects belong to the bank rather than to a list: the slot freed by one list serves
    // the other, and the owner changes with it.
    EXPECT_EQ(CreateFilter(other, 99, kFilterLowpass), filters[3]);
    EXPECT_EQ(filters[3]->owner, other);
}

TEST(Filter, EditsReachTheProcessingSetAtTheNextBlockStart) {
    FilterPool pool;
    Filter* f = pool.Create(kFilterParametricEQ);
    SetFilterParameter(f, kFilterParamGain, 12.0f);
    SetFilterParameter(f, kFilterParamFrequency, 0.01f);
    // Two edits have been made, yet the processing set still holds the default until a block view
    // is taken.
    EXPECT_EQ(f->processing.gain, 1.0f);
    FilterBlock block = FilterBlockView(f);
    EXPECT_EQ(f->processing.frequency, 0.01f);
    EXPECT_EQ(f->processing.gain, f->editing.gain.load());
    EXPECT_EQ(block.b0, f->editingCoefficients.b0);
    EXPECT_EQ(block.a2, f->editingCoefficients.a2);
    // The view has already taken the edits over, so nothing new is left and the call returns
    // false.
    EXPECT_FALSE(TakeFilterEdits(f));

    // An edit in progress at block start keeps the previous set for that block.
    BeginFilterEdit(f);
    SetFilterParameter(f, kFilterParamFrequency, 0.2f);
    SetFilterParameter(f, kFilterParamGain, -6.0f);
    block = FilterBlockView(f);
    EXPECT_EQ(f->processing.frequency, 0.01f);
    // The editing coefficients already follow the open edit; only the hand-over waits for
    // EndFilterEdit.
    EXPECT_NE(block.b0, f->editingCoefficients.b0);
    EndFilterEdit(f);
    block = FilterBlockView(f);
    EXPECT_EQ(f->processing.frequency, 0.2f);
    EXPECT_EQ(block.b0, f->editingCoefficients.b0);
}

TEST(Filter, TakingOverAndProcessingAllocateNothing) {
    FilterPool pool;
    Filter* f = pool.Create(kFilterHiShelfEQ);
    std::vector<float> samples(512, 0.25f);
    // Leaves an edit pending, so that the first block below includes a hand-over and not just
    // filtering.
    SetFilterParameter(f, kFilterParamGain, 9.0f);
    const std::size_t allocations = ThreadAllocationCount();
    FilterProcessBlock(f, samples.data(), std::int32_t(samples.size()));
    // An empty block must be accepted too, again without allocating.
    FilterProcessBlock(f, samples.data(), 0);
    EXPECT_EQ(ThreadAllocationCount(), allocations);
}

} // namespace

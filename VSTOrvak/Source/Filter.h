#pragma once
// One second-order filter with two parameter and coefficient sets: the editing set, written
// by the thread that changes settings and drawn by the key-filter plot, and the processing
// set, which the audio thread filters with and takes over from the editing set at block
// start (FilterBlockView). Neither thread waits for the other.
//
// Plain structure; every operation is a free function taking the Filter first.
#include "VSTOrvak/Source/FilterTypes.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct Filter;
struct FilterList;

// Which parameter set a design reads and which coefficient set it writes.
enum FilterSet : int {
    kFilterEditingSet = 0,
    kFilterProcessingSet = 1,
};

using FilterDesignFunction = void (*)(Filter* filter, int set);

// Gain as a linear factor, frequency in cycles per sample, Q or (shelves) slope.
struct FilterParameters {
    float gain;
    float frequency;
    float q;
};

// Normalized: a0 is 1 after every design.
struct FilterCoefficients {
    double b0, b1, b2, a0, a1, a2;
};

// Read by the audio thread while the editing thread may write it: each field is a whole
// atomic value, and the edit counters tell whether the set is complete.
struct FilterEditingParameters {
    std::atomic<float> gain;
    std::atomic<float> frequency;
    std::atomic<float> q;
    std::atomic<float> bandwidth;
};

struct Filter {
    Filter* next = nullptr;
    bool inUse = false;
    FilterType type = kFilterInvalid;
    std::string name;
    std::int32_t id = 0;
    FilterDesignFunction design = nullptr;
    FilterList* owner = nullptr;
    std::int16_t responseOrder = 0;

    // Edits raise the begin counter, change the editing set, then set the end counter equal.
    std::atomic<std::uint32_t> editBegin{0};
    std::atomic<std::uint32_t> editEnd{0};
    // Audio side: the end counter whose values the processing set holds.
    std::uint32_t applied = 0;

    FilterEditingParameters editing;
    FilterParameters processing{};

    // Audio side.
    float x1 = 0.0f, x2 = 0.0f;
    double y1 = 0.0, y2 = 0.0;
    std::atomic<bool> resetPending{false};

    FilterCoefficients editingCoefficients{};
    FilterCoefficients processingCoefficients{};

    // Serialises editors (the editor's thread and the host's parameter thread); never taken
    // by the audio thread.
    std::recursive_mutex editLock;
    int editDepth = 0;
};

// Sets the kind's design function and defaults into both sets and designs both. Throws
// AppFrame::InvalidSettingsData (PluginCore::InvalidSettingsData) for a kind the library cannot
// design.
void InitFilter(Filter* filter, FilterType type);

FilterType GetFilterType(const Filter* filter);

// Brackets several parameter changes into one edit, so that the audio thread takes them over
// together. Calls pair up on one thread and nest; the outermost end completes the edit. Other
// editing threads wait meanwhile; the audio thread never does.
void BeginFilterEdit(Filter* filter);
void EndFilterEdit(Filter* filter);

// Changes one parameter of the editing set (gain in dB, clamped to the kind's ranges) and
// redesigns the editing coefficients. Returns the new edit counter. A value that is not a
// finite number throws AppFrame::InvalidSettingsData (PluginCore::InvalidSettingsData) and
// changes nothing.
std::int32_t SetFilterParameter(Filter* filter, std::int32_t param, float value);

// One parameter of the editing set (gain in dB); 0 for a parameter the kind does not have.
float GetFilterParameter(Filter* filter, std::int32_t param);

// Clears the recursion states (x1, x2, y1, y2) before the next block the Filter processes;
// parameters and coefficients stay.
void ResetFilterState(Filter* filter);

// Gain and phase (radians) of the editing coefficients at a frequency in cycles per sample;
// either output may be null.
void FilterResponse(Filter* filter, float frequency, float* magnitude, float* phase);

// The parameter set and coefficient set that `set` names.
FilterParameters ReadFilterParameters(const Filter* filter, int set);
FilterCoefficients& FilterCoefficientsOf(Filter* filter, int set);

#pragma once
// The product's records that VST hosts see as parameters: automatable ones among the ids that
// the VST module has always published, so that hosts' saved automation keeps its indices.
#include <array>
#include <cstdint>

class ParameterRecord;

// Sorted. Kept here by hand rather than taken from the product's table: a parameter added to the
// table must not shift the indices of a VST host's saved automation. 'limT' and 'look' are
// listed but not automatable, so they stay out.
inline constexpr std::array<std::uint32_t, 33> kVstParameterIds = {
    'atz1', 'atz2', 'atz3', 'atz4', 'inGn', 'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'kfF1',
    'kfF2', 'kfF3', 'kfS1', 'kfS2', 'kfS3', 'kfg1', 'kfg2', 'kfg3', 'kgan', 'krms', 'limT',
    'look', 'mxOu', 'outG', 'rat1', 'rat2', 'rat3', 'rat4', 'rez1', 'rez2', 'rez3', 'rez4'};

bool VstParameterFilter(const ParameterRecord& record);

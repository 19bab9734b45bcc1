#pragma once
#include <cstdint>

// The channel counts of one plug-in instance.
struct ChannelConfiguration {
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;

    friend bool operator==(const ChannelConfiguration&, const ChannelConfiguration&) = default;
};

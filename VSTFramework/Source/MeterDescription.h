#pragma once
#include <cstdint>
#include <string>

// One host meter of the product.
struct MeterDescription {
    enum Role : std::int32_t { kInputLevel = 0, kOutputLevel = 1, kGainReduction = 2 };

    std::uint32_t id = 0;    // four-character meter id ('mInm')
    std::int32_t role = 0;   // Role
    std::int32_t second = 0; // handed to the Pro Tools host with the meter (1 on gain reduction)
    std::string name;
};

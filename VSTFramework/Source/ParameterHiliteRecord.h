#pragma once
// The editor's record of one parameter: whether the host highlights it, in which colour, and
// which frames show it (kept ordered by frame, one entry per frame and style).
#include <cstdint>
#include <vector>

class Frame;

struct ParameterHiliteRegistration {
    Frame* frame;
    std::int32_t style;
    bool flag;
};

struct ParameterHiliteRecord {
    bool highlighted = false;
    std::int32_t colourIndex = 0;
    std::vector<ParameterHiliteRegistration> registrations;
};

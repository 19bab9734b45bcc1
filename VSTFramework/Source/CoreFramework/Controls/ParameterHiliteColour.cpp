/*
 * Maps a small index to a fixed colour with 16-bit channels, where 0xFFFF is full intensity;
 * negative indices also give black.
 */
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteColour.h"

RGBColor ParameterHiliteColour(std::int32_t colourIndex) {
    switch (colourIndex) {
    case 0:
        return RGBColor{0xFFFF, 0, 0};
    case 1:
        return RGBColor{0x4747, 0x8989, 0xFEFE};
    case 2:
        return RGBColor{0, 0xFFFF, 0};
    case 3:
        return RGBColor{0xFFFF, 0xFFFF, 0};
    default:
        return RGBColor{0, 0, 0};
    }
}

#pragma once
// The host's highlight colour of a colour index: 0 red, 1 blue, 2 green, 3 yellow, other black.
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

RGBColor ParameterHiliteColour(std::int32_t colourIndex);

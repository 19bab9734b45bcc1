/*
 * Builds a PixMapButton from the arguments as given and then switches it to toggle mode; drawing,
 * mouse handling and value changes are left to the base class.
 */
#include "VSTFramework/Source/CoreFramework/Controls/BooleanButton.h"

BooleanButton::BooleanButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                             const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags,
                             std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                             CentralController* controller)
    : PixMapButton(parent, x, y, width, height, step, origin, picture, flags, minimum, maximum, defaultValue, tag,
                   controller) {
    SetMode(kToggle);
}

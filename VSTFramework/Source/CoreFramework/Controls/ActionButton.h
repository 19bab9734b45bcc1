#pragma once
// A momentary 0..1 button: a click released inside announces 1 once and reads 0 again.
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"

class ActionButton : public PixMapButton {
public:
    // The range arguments are replaced by 0..1.
    ActionButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags, std::int32_t minimum,
                 std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                 CentralController* controller = nullptr);
    ~ActionButton() override = default;
};

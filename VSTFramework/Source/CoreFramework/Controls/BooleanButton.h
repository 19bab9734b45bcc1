#pragma once
// An on/off toggle: flips at each release inside.
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"

class BooleanButton : public PixMapButton {
public:
    // The range arguments are replaced by 0..1.
    BooleanButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags, std::int32_t minimum,
                  std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                  CentralController* controller = nullptr);
    ~BooleanButton() override = default;
};

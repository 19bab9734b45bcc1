#pragma once
#include "VSTFramework/Source/CoreFramework/Drawing/Rect.h"

class Frame;
class DrawContext;

// A decoration drawn right after its frame, with the frame's context and area.
class FrameOverlay {
public:
    virtual void Draw(Frame& frame, DrawContext& context, const Rect& area) = 0;
    // The owning frame deletes its overlay through this interface.
    virtual ~FrameOverlay() = default;
};

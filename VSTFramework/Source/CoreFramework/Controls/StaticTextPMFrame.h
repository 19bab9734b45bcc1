#pragma once
// A text frame over a part of a picture (a read-out on its own bitmap background). Always
// buffered, so the background and the text reach the window in one copy.
#include "VSTFramework/Source/CoreFramework/Controls/TextFrame.h"

class OGWorld;

class StaticTextPMFrame : public TextFrame {
public:
    StaticTextPMFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      std::int32_t sourceX, std::int32_t sourceY, OGWorld* picture, std::uint32_t flags,
                      std::uint32_t tag);
    ~StaticTextPMFrame() override = default;

    void Draw(DrawContext& context, const Rect& area) override;

private:
    OGWorld* mPicture;
    std::int32_t mSourceX;
    std::int32_t mSourceY;
};

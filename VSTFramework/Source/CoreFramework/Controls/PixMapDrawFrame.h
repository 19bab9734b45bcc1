#pragma once
// A frame that shows a part of a picture: the picture point (sourceX, sourceY) at its top-left.
// The picture is not owned (usually one of the root's shared pictures).
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

class OGWorld;

class PixMapDrawFrame : public Frame {
public:
    PixMapDrawFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t sourceX, std::int32_t sourceY, OGWorld* picture, std::uint32_t flags,
                    std::uint32_t tag);
    ~PixMapDrawFrame() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void SetPicture(OGWorld* picture, std::int32_t sourceX, std::int32_t sourceY, bool redraw);

    OGWorld* GetPicture() const { return mPicture; }

protected:
    OGWorld* mPicture;
    std::int32_t mSourceX;
    std::int32_t mSourceY;
};

#pragma once
// Stands in for the editor's content frame: the about picture centred on black with the version
// text, until it is pressed, which gives the editor back. It stays in the tree for the next time.
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

class AboutFrame : public Frame {
public:
    // A child of parent at (0, 0) with the content frame's size. versionText is not copied (may be
    // null); a text position of (0, 0) puts the text's right end at the right edge, baseline 10.
    AboutFrame(Frame* parent, Frame* contentFrame, PluginUIRoot* root, std::uint16_t pictureId,
               const Point& pictureSize, const char* versionText, const Point& textPosition);
    ~AboutFrame() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    Frame* GetReplacedFrame() const { return mContentFrame; }

private:
    Frame* mContentFrame;
    PluginUIRoot* mAboutRoot;
    std::uint16_t mPictureId;
    Point mPictureSize;
    const char* mVersionText;
    Point mTextPosition;
};

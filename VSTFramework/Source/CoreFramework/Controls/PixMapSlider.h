#pragma once
// A slider drawn from the skin picture: a background image of the control's size and a thumb
// image (optionally masked) placed by its leading edge along the track. Vertical when the
// control is taller than wide, with the minimum at the bottom.
#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"

class OGWorld;

class PixMapSlider : public GraphicControl {
public:
    // A null track makes the whole control the track.
    PixMapSlider(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const Point& backgroundOrigin, const Point& thumbOrigin, const Point& thumbSize, OGWorld* picture,
                 std::uint32_t flags, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue,
                 std::int32_t tag, CentralController* controller = nullptr, const Rect* track = nullptr);
    ~PixMapSlider() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void Track(int phase, const Point& where, bool inside) override;

    virtual void DrawBackground(DrawContext& context);
    virtual void DrawThumb(DrawContext& context);
    // Thumb position (leading edge, grab offset applied) to value; the result may lie outside
    // the range, which SetValue clamps.
    virtual std::int32_t PositionToValue(std::int32_t position);
    // The thumb's right edge (horizontal) or top edge (vertical) for a value.
    virtual std::int32_t ValueToPosition(std::int32_t value);
    // Value fraction to position fraction (inverse) and back; linear here.
    virtual float ApplyTaper(bool inverse, float fraction);
    // The thumb position that centres the thumb on the point.
    virtual std::int32_t PointToPosition(const Point& where);

    void SetThumbVisible(bool visible);
    void SetThumbOrigin(const Point& origin) { mThumbOrigin = origin; }
    // (-1, -1): the normal thumb also while disabled.
    void SetDisabledThumbOrigin(const Point& origin) { mDisabledThumbOrigin = origin; }
    // (0, 0): no mask.
    void SetMaskOrigin(const Point& origin) { mMaskOrigin = origin; }

    Rect GetThumbRect();
    bool IsVertical() const { return mVertical; }
    const Rect& GetTrack() const { return mTrack; }

protected:
    // Track length minus thumb length.
    std::int32_t TravelLength() const;

    std::int32_t mGrabOffset = 0;
    OGWorld* mPicture;
    Point mBackgroundOrigin;
    Point mThumbOrigin;
    Point mDisabledThumbOrigin{-1, -1};
    Point mMaskOrigin{0, 0};
    Point mThumbSize;
    Rect mTrack;
    bool mThumbVisible = true;
    bool mVertical;
};

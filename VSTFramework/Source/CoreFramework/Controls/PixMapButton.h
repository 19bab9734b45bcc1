#pragma once
// A button drawn from a column or row of state images in the skin picture: image i at
// origin + step x i, each of the button's size.
//
// Modes: 0 multi-state (an unpressed and a pressed image per value), 1 momentary (announces 1
// once per click, then reads 0 again), 2 toggle (the value steps at the release inside).
#include "VSTFramework/Source/CoreFramework/Controls/GraphicControl.h"

class OGWorld;

class PixMapButton : public GraphicControl {
public:
    enum Mode : std::int32_t { kMultiState = 0, kMomentary = 1, kToggle = 2 };
    static constexpr std::int16_t kHoverHelpId = 2000;

    PixMapButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags, std::int32_t minimum,
                 std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                 CentralController* controller = nullptr);
    ~PixMapButton() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;
    void Track(int phase, const Point& where, bool inside) override;
    // Momentary and toggle buttons are 0..1.
    virtual void SetMode(std::int32_t mode);

    // The image shown while disabled; (-1, -1) shows the state images instead.
    void SetDisabledOffset(const Point& origin) { mDisabledOrigin = origin; }
    std::int32_t GetMode() const { return mMode; }
    const Point& GetOrigin() const { return mOrigin; }
    const Point& GetStep() const { return mStep; }
    bool ActsOnPress() const { return mActOnPress; }
    // The state image drawn now.
    std::int32_t GetImageIndex() const;

protected:
    // (value + 1) mod (maximum + 1): the next state.
    std::int32_t NextValue() const;

    std::int32_t mMode = kToggle;
    bool mActOnPress = false;
    OGWorld* mPicture;
    Point mOrigin;
    Point mStep;
    Point mDisabledOrigin{-1, -1};
};

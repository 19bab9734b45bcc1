/*
 * Steps a value through a cycle of states on mouse clicks and draws the picture tile for the
 * current one. Track changes the value at the press or the release, depending on mActOnPress, and
 * GetImageIndex combines value, mode and pressed look into the tile that Draw copies.
 */
#include "VSTFramework/Source/CoreFramework/Controls/PixMapButton.h"

#include "VSTFramework/Source/Win/OGWorld.h"

namespace {
// value mod (maximum + 1), or the value itself for a range that has no such cycle.
std::int32_t StateOf(std::int32_t value, std::int32_t maximum) {
    // Widened to 64 bits so that adding 1 to the largest maximum cannot overflow.
    const std::int64_t cycle = std::int64_t(maximum) + 1;
    return cycle > 0 ? static_cast<std::int32_t>(value % cycle) : value;
}
} // namespace

PixMapButton::PixMapButton(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           const Point& step, const Point& origin, OGWorld* picture, std::uint32_t flags,
                           std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue, std::int32_t tag,
                           CentralController* controller)
    : GraphicControl(parent, x, y, width, height, flags, minimum, maximum, defaultValue, tag, controller),
      mPicture(picture), mOrigin(origin), mStep(step) {
    SetHoverHelp(kHoverHelpId, false);
}

void PixMapButton::SetMode(std::int32_t mode) {
    mMode = mode;
    if (mode == kMomentary || mode == kToggle)
        SetRange(0, 1);
}

std::int32_t PixMapButton::NextValue() const {
    const std::int64_t cycle = std::int64_t(GetMaximum()) + 1;
    // With maximum 3, value 2 steps to 3 and value 3 wraps to 0.
    return cycle > 0 ? static_cast<std::int32_t>((std::int64_t(GetValue()) + 1) % cycle) : GetValue();
}

void PixMapButton::MouseEvent(int kind, std::int32_t x, std::int32_t y) { GraphicControl::MouseEvent(kind, x, y); }

void PixMapButton::Track(int phase, const Point&, bool inside) {
    if (phase == kTrackPress) {
        if (mActOnPress)
            SetValue(NextValue());
        // Back to 0 without an announcement, so the next NextValue gives 1 again.
        if (mMode == kMomentary)
            SetValueSilently(0);
    } else if (phase == kTrackRelease) {
        if (inside && !mActOnPress)
            SetValue(NextValue());
        if (mMode == kMomentary) {
            if (mActOnPress)
                SetValue(0);
            else
                SetValueSilently(0);
        }
    }
}

std::int32_t PixMapButton::GetImageIndex() const {
    const std::int32_t state = StateOf(GetValue(), GetMaximum());
    // Images come in pairs per state: state 2 is image 4, or 5 while pressed.
    if (mMode == kMultiState)
        return (mPressed ? 1 : 0) + 2 * state;
    // The pressed look previews the other state. A toggle that acts on press has already changed
    // its value, so inverting it would show the old state.
    if (mPressed && !(mMode == kToggle && mActOnPress))
        return state == 0 ? 1 : 0;
    return state;
}

void PixMapButton::Draw(DrawContext& context, const Rect&) {
    if (!mPicture)
        return;
    const std::int32_t index = GetImageIndex();
    Point source{mOrigin.x + mStep.x * index, mOrigin.y + mStep.y * index};
    // A -1 in either coordinate keeps the state image.
    if (!IsEnabled() && mDisabledOrigin.x != -1 && mDisabledOrigin.y != -1)
        source = mDisabledOrigin;
    context.ResetColors();
    context.CopyBits(*mPicture, MakeRect(source, Point{GetWidth(), GetHeight()}), Point{0, 0}, true);
}

/*
 * Draws the skin's recurring parts straight onto one shared canvas, layering each from back to
 * front: an outer shape first, then a smaller one inside it. Button finishes a face by handing its
 * inner box and ink to a content callback. HorizontalThumb and StateImages read pixels back from
 * the canvas, so the track or panel they copy must already be painted when they are called.
 */
#include "Resources/Generator/Widgets.h"

#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

using namespace Style;

namespace {

// Clamps the point to the box shrunk by the corner radius and compares the distance, so only the
// corners are cut. In a 12 x 14 box at the origin, (0.5, 0.5) clamps to (3, 3) and gives 12.5,
// above 6.25 and outside; (1.5, 1.5) gives 4.5 and is inside. Knob and mask share this test, so
// their outlines match.
bool InsideKnob(const Box& box, double x, double y) {
    // A rounded capsule one pixel in from the sides.
    const double left = box.x + 0.5, right = box.Right() - 0.5, top = box.y + 0.5, bottom = box.Bottom() - 0.5;
    const double r = 2.5;
    if (x < left || x > right || y < top || y > bottom)
        return false;
    const double cx = x < left + r ? left + r : (x > right - r ? right - r : x);
    const double cy = y < top + r ? top + r : (y > bottom - r ? bottom - r : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

} // namespace

// Only references are kept, so the canvas and both fonts must outlive this object.
Widgets::Widgets(Canvas& canvas, const FontFace& regular, const FontFace& bold)
    : mCanvas(canvas), mRegular(regular), mBold(bold) {}

void Widgets::Section(const Box& box, const std::string& title) {
    mCanvas.FillRoundRect(box.Moved(0, 1), 4, kSectionShadow);
    mCanvas.FillRoundRect(box, 4, kSectionEdge);
    mCanvas.FillRoundRect(box.Inset(1), 3, kSectionFill);
    if (!title.empty())
        Title(box.x + 7, box.y + 12, title);
}

void Widgets::Display(const Box& box) {
    // A negative inset grows the box: the rim lies one pixel outside it on every side, and
    // neighbours must leave that room.
    mCanvas.Fill(box.Inset(-1), kDisplayRim);
    mCanvas.Fill(box, kDisplayEdge);
    mCanvas.Fill(box.Inset(1), kDisplay);
}

void Widgets::ReadoutBox(const Box& box, bool light) {
    mCanvas.Fill(box, light ? kReadoutLightEdge : kReadoutDarkEdge);
    if (light) {
        mCanvas.FillVerticalGradient(box.Inset(1), Rgb(0xC3CDD5), kReadoutLight);
    } else {
        mCanvas.Fill(box.Inset(1), kReadoutDark);
    }
}

void Widgets::Label(const Box& box, const std::string& text, Align align, Colour colour) {
    mRegular.DrawInBox(mCanvas, box, text, kSmallText, colour, align, 0.4);
}

void Widgets::Title(int x, int baseline, const std::string& text) {
    mBold.Draw(mCanvas, x, baseline, text, kTitleText, kTitle, 0.8);
}

void Widgets::Button(const Box& box, Look look, const Content& content, double radius) {
    mCanvas.FillRoundRect(box, radius, kButtonEdge);
    const Box inner = box.Inset(1);
    Colour ink = kButtonText;
    switch (look) {
    case Look::Off:
        mCanvas.FillRoundRectGradient(inner, radius - 0.5, kButtonTop, kButtonBottom);
        mCanvas.HLine(inner.x + 1, inner.Right() - 2, inner.y, Rgb(0x5A6069));
        break;
    case Look::On:
        mCanvas.FillRoundRectGradient(inner, radius - 0.5, kAccentTop, kAccentBottom);
        mCanvas.HLine(inner.x + 1, inner.Right() - 2, inner.y, Rgb(0x6FB9F5));
        ink = kAccentText;
        break;
    case Look::Pressed:
        mCanvas.FillRoundRectGradient(inner, radius - 0.5, kPressedTop, kPressedBottom);
        break;
    case Look::Disabled:
        mCanvas.FillRoundRect(inner, radius - 0.5, Rgb(0x33363B));
        ink = kDisabledText;
        break;
    }
    // A pressed button moves its content one row down while the face stays put. Empty content is
    // skipped, since calling an empty std::function throws.
    if (content)
        content(look == Look::Pressed ? inner.Moved(0, 1) : inner, ink);
}

void Widgets::TextButton(const Box& box, Look look, const std::string& text, int size) {
    Button(box, look,
           [&](const Box& inner, Colour ink) { mBold.DrawInBox(mCanvas, inner, text, size, ink, Align::Centre, 0.3); });
}

Widgets::Content Widgets::ArrowContent(Direction direction, double size) const {
    // Direction and size are copied because the closure can run after this call has returned; it
    // also holds this, so the Widgets must still exist then. With size 8, a left arrow has its tip
    // at cx - 3.2 and its 8-pixel base at cx + 2.4.
    return [this, direction, size](const Box& inner, Colour ink) {
        const double cx = inner.x + inner.w / 2.0;
        const double cy = inner.y + inner.h / 2.0;
        const double a = size / 2.0;
        std::vector<PointF> tri;
        switch (direction) {
        case Direction::Left:
            tri = {{cx - a * 0.8, cy}, {cx + a * 0.6, cy - a}, {cx + a * 0.6, cy + a}};
            break;
        case Direction::Right:
            tri = {{cx + a * 0.8, cy}, {cx - a * 0.6, cy - a}, {cx - a * 0.6, cy + a}};
            break;
        case Direction::Up:
            tri = {{cx, cy - a * 0.7}, {cx - a, cy + a * 0.5}, {cx + a, cy + a * 0.5}};
            break;
        case Direction::Down:
            tri = {{cx, cy + a * 0.7}, {cx - a, cy - a * 0.5}, {cx + a, cy - a * 0.5}};
            break;
        }
        mCanvas.FillPolygon(tri, ink);
    };
}

void Widgets::ArrowButton(const Box& box, Look look, Direction direction) {
    Button(box, look, ArrowContent(direction, box.w - 4.0), 2.0);
}

void Widgets::HorizontalTrack(const Box& box) {
    const int cy = box.y + box.h / 2;
    mCanvas.HLine(box.x, box.Right() - 1, cy - 2, kGroove);
    mCanvas.HLine(box.x, box.Right() - 1, cy - 1, kGroove);
    mCanvas.HLine(box.x, box.Right() - 1, cy, kGroove);
    mCanvas.HLine(box.x, box.Right() - 1, cy + 1, kGrooveEdge);
}

void Widgets::HorizontalThumb(const Box& thumb, const Box& track) {
    // Any one column can stand for the whole track, as they are all alike. The track must be
    // painted first, with nothing over its middle, and be at least as high as the thumb.
    const int column = track.x + track.w / 2;
    for (int y = 0; y < thumb.h; ++y)
        for (int x = 0; x < thumb.w; ++x)
            mCanvas.Set(thumb.x + x, thumb.y + y, mCanvas.Get(column, track.y + y));
    const Box knob{thumb.x + 2, thumb.y + 1, thumb.w - 4, thumb.h - 2};
    mCanvas.FillRoundRect(knob, 2.5, kKnobEdge);
    mCanvas.FillRoundRectGradient(knob.Inset(1), 2, kKnobTop, kKnobBottom);
    mCanvas.VLine(thumb.x + thumb.w / 2 - 1, knob.y + 3, knob.Bottom() - 4, kKnobLine);
    mCanvas.VLine(thumb.x + thumb.w / 2, knob.y + 3, knob.Bottom() - 4, Rgb(0xF0F2F4));
}

void Widgets::VerticalTrack(const Box& box) {
    const int cx = box.x + box.w / 2;
    const Box groove{cx - 2, box.y + 2, 4, box.h - 4};
    mCanvas.FillRoundRect(groove, 1.5, kGroove);
    mCanvas.VLine(groove.Right(), groove.y + 1, groove.Bottom() - 2, kGrooveEdge);
}

void Widgets::VerticalKnob(const Box& box) {
    mCanvas.FillShape(box, kKnobEdge, [&](double x, double y) { return InsideKnob(box, x, y); });
    const Box inner = box.Inset(1);
    for (int y = inner.y; y < inner.Bottom(); ++y) {
        // Runs from 0 in the first row to 1 in the last; the box needs at least four rows to keep
        // the divisor above zero. The shape test takes the whole inner box, so only the knob's own
        // corners are rounded.
        const double t = double(y - inner.y) / (inner.h - 1);
        mCanvas.FillShape(Box{inner.x, y, inner.w, 1}, Mix(kKnobTop, kKnobBottom, t),
                          [&](double px, double py) { return InsideKnob(inner, px, py); });
    }
    const int cy = box.y + box.h / 2;
    mCanvas.HLine(box.x + 2, box.Right() - 3, cy - 1, kKnobLine);
    mCanvas.HLine(box.x + 2, box.Right() - 3, cy, Rgb(0xF0F2F4));
}

// Each pixel is tested once, at its centre, so the rounded corners get no mixed shades.
void Widgets::VerticalKnobMask(const Box& box) {
    // Pure black and white only: the masked copy combines pixels bit by bit.
    for (int y = box.y; y < box.Bottom(); ++y)
        for (int x = box.x; x < box.Right(); ++x)
            mCanvas.Set(x, y, InsideKnob(box, x + 0.5, y + 0.5) ? Rgb(0x000000) : Rgb(0xFFFFFF));
}

void Widgets::ZoneSlot(const Box& box) {
    mCanvas.Fill(box, Rgb(0x17191C));
    mCanvas.HLine(box.x, box.Right() - 1, box.Bottom() - 1, Rgb(0x3E434A));
    mCanvas.Fill(Box{box.x + 1, box.y + 1, box.w - 2, box.h - 3}, Rgb(0x0F1113));
}

void Widgets::ZoneFill(const Box& box, Colour colour) {
    ZoneSlot(box);
    // In a 10-row slot the bar covers rows 2 to 6, leaving one row of the slot's inner fill, rows
    // 1 and 7, above and below it.
    const Box bar{box.x + 1, box.y + 2, box.w - 2, box.h - 5};
    mCanvas.FillVerticalGradient(bar, Mix(colour, Rgb(0xFFFFFF), 0.25), Mix(colour, Rgb(0x000000), 0.2));
}

void Widgets::ZoneThumb(const Box& box, Colour colour) {
    mCanvas.Fill(box, kKnobEdge);
    mCanvas.FillVerticalGradient(box.Inset(1), kKnobTop, kKnobBottom);
    mCanvas.VLine(box.x + box.w / 2 - 1, box.y + 2, box.Bottom() - 3, Mix(colour, Rgb(0x000000), 0.2));
    mCanvas.VLine(box.x + box.w / 2, box.y + 2, box.Bottom() - 3, Mix(colour, Rgb(0x000000), 0.2));
}

void Widgets::CopyBackground(const Box& from, const Box& to) {
    // Only the corner of from counts; the size copied is that of to.
    mCanvas.CopyBlock(Box{from.x, from.y, to.w, to.h}, to.x, to.y);
}

void Widgets::StateImages(const Box& position, const Box& source, int dx, int dy, int count,
                          const std::function<void(const Box&, int)>& paint) {
    // All backgrounds are copied before anything is painted. If image 0 lies at the control's own
    // position, painting it any earlier would put the drawn control, not the bare panel, into the
    // later images. An image already at that position needs no copy.
    for (int k = 0; k < count; ++k) {
        const Box image = source.Moved(k * dx, k * dy);
        if (image.x != position.x || image.y != position.y)
            CopyBackground(position, image);
    }
    for (int k = 0; k < count; ++k)
        paint(source.Moved(k * dx, k * dy), k);
}

} // namespace Artwork

#pragma once
// The artwork's drawing vocabulary: panels, displays, buttons in their states, read-out boxes,
// slider parts and labels, so that every section of the skin looks alike.
#include <functional>
#include <string>

#include "Resources/Generator/Canvas.h"
#include "Resources/Generator/FontFace.h"
#include "Resources/Generator/SkinStyle.h"

namespace Artwork {

enum class Look { Off, On, Pressed, Disabled };
enum class Direction { Left, Right, Up, Down };

class Widgets {
public:
    Widgets(Canvas& canvas, const FontFace& regular, const FontFace& bold);

    Canvas& Surface() { return mCanvas; }
    const FontFace& Regular() const { return mRegular; }
    const FontFace& Bold() const { return mBold; }

    // A raised section of the panel with its title in the top-left corner.
    void Section(const Box& box, const std::string& title);
    // A recessed, near-black display (plots, meters).
    void Display(const Box& box);
    void ReadoutBox(const Box& box, bool light);
    void Label(const Box& box, const std::string& text, Align align = Align::Centre, Colour colour = Style::kLabel);
    void Title(int x, int baseline, const std::string& text);

    // A button face; content draws its label or icon into the inner box in the given ink.
    using Content = std::function<void(const Box& inner, Colour ink)>;
    void Button(const Box& box, Look look, const Content& content, double radius = 2.0);
    void TextButton(const Box& box, Look look, const std::string& text, int size = Style::kButtonTextSize);
    void ArrowButton(const Box& box, Look look, Direction direction);
    Content ArrowContent(Direction direction, double size) const;

    // Horizontal slider track: a groove through the middle, the same in every column.
    void HorizontalTrack(const Box& box);
    // Its thumb: the track's own column under a knob, so the opaque copy blends in.
    void HorizontalThumb(const Box& thumb, const Box& track);
    void VerticalTrack(const Box& box);
    // A knob for a masked copy, and its mask (black where the knob is, white elsewhere).
    void VerticalKnob(const Box& box);
    void VerticalKnobMask(const Box& box);
    // A zone slider's slot, and the slot filled with the zone's colour.
    void ZoneSlot(const Box& box);
    void ZoneFill(const Box& box, Colour colour);
    void ZoneThumb(const Box& box, Colour colour);

    // Copies the pixels at a control's own position to a state image, so that every state
    // starts from the background the control is shown on.
    void CopyBackground(const Box& from, const Box& to);
    // The state images of one control: image k sits at source + k x (dx, dy). Each starts from
    // the background at the control's own position; paint then draws state k into its box.
    void StateImages(const Box& position, const Box& source, int dx, int dy, int count,
                     const std::function<void(const Box&, int)>& paint);

private:
    Canvas& mCanvas;
    const FontFace& mRegular;
    const FontFace& mBold;
};

} // namespace Artwork

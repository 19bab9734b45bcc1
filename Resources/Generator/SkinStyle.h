#pragma once
// The artwork's palette and type sizes: a dark studio panel with one blue accent.
#include "Resources/Generator/Canvas.h"

namespace Artwork::Style {

// Panel.
constexpr Colour kPanelTop = Rgb(0x33373D);
constexpr Colour kPanelBottom = Rgb(0x272A2F);
constexpr Colour kMargin = Rgb(0x1C1D20);
constexpr Colour kSectionFill = Rgb(0x24272B);
constexpr Colour kSectionEdge = Rgb(0x3C4148);
constexpr Colour kSectionShadow = Rgb(0x1A1C1F);
constexpr Colour kDisplay = Rgb(0x111316);
constexpr Colour kDisplayEdge = Rgb(0x08090A);
constexpr Colour kDisplayRim = Rgb(0x464B53);
constexpr Colour kGrid = Rgb(0x22262C);
constexpr Colour kGridStrong = Rgb(0x2E333A);

// Text.
constexpr Colour kTitle = Rgb(0xE4E7EB);
constexpr Colour kLabel = Rgb(0xA9B0B9);
constexpr Colour kDimLabel = Rgb(0x6F7680);
constexpr Colour kScaleText = Rgb(0x8C939C);

// Controls.
constexpr Colour kButtonTop = Rgb(0x4A5058);
constexpr Colour kButtonBottom = Rgb(0x3A3F46);
constexpr Colour kButtonEdge = Rgb(0x16181B);
constexpr Colour kButtonText = Rgb(0xD2D7DD);
constexpr Colour kPressedTop = Rgb(0x2C3035);
constexpr Colour kPressedBottom = Rgb(0x33373D);
constexpr Colour kAccentTop = Rgb(0x3D9BE9);
constexpr Colour kAccentBottom = Rgb(0x2A78C0);
constexpr Colour kAccent = Rgb(0x4DA8F0);
constexpr Colour kAccentText = Rgb(0xFFFFFF);
constexpr Colour kDisabledText = Rgb(0x5C626A);
constexpr Colour kGroove = Rgb(0x141619);
constexpr Colour kGrooveEdge = Rgb(0x4A4F57);
constexpr Colour kKnobTop = Rgb(0xDADDE1);
constexpr Colour kKnobBottom = Rgb(0x9EA4AB);
constexpr Colour kKnobEdge = Rgb(0x15171A);
constexpr Colour kKnobLine = Rgb(0x2A2D31);

// Read-outs: dark boxes carry white text, light boxes black text.
constexpr Colour kReadoutDark = Rgb(0x0E1012);
constexpr Colour kReadoutDarkEdge = Rgb(0x43484F);
constexpr Colour kReadoutLight = Rgb(0xCFD8DF);
constexpr Colour kReadoutLightEdge = Rgb(0x7D8790);

// Colours the editor samples.
constexpr Colour kMeterColour = Rgb(0x3FD08A);
constexpr Colour kMeterAuditionColour = Rgb(0xF2B33D);
constexpr Colour kReductionColour = Rgb(0xF07A3A);
constexpr Colour kBoostColour = Rgb(0x49B8F2);
constexpr Colour kLampUnlit = Rgb(0x3A1E1E);
constexpr Colour kLampLit = Rgb(0xFF3B30);
constexpr Colour kPlotCurve = Rgb(0xF4F6F8);
constexpr Colour kPlotGuide = Rgb(0x6F8FAF);
constexpr Colour kMarkers[3] = {Rgb(0xFFB000), Rgb(0x37D6C0), Rgb(0xE05AD8)};
// Zone bands (lowest zone first) and their middle lines / checker partners.
constexpr Colour kZoneBand[4] = {Rgb(0x2F7F8C), Rgb(0x3C6DB4), Rgb(0x7257B0), Rgb(0xB0577E)};
constexpr Colour kZoneLine[4] = {Rgb(0x58B3C0), Rgb(0x6E9BE0), Rgb(0x9E86DA), Rgb(0xDC86AA)};

// Type sizes in pixels (9 is the editor's own 7-point font at 96 dpi).
constexpr int kSmallText = 9;
constexpr int kTitleText = 10;
constexpr int kButtonTextSize = 9;

} // namespace Artwork::Style

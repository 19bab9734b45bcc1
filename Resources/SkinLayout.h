#pragma once
// Where the editor reads the skin (bitmap 5555, 720 x 515): the one list of its places. The
// artwork generator paints into them and the editor frames place their controls from them; the
// painters only decide what the pixels show. Generator/SkinRegions.csv names the same regions
// for the tests and the review picture, and a test checks that the three agree.
#include "Resources/SkinBox.h"

namespace Artwork::Skin {

struct Step {
    int dx;
    int dy;
};

// A control drawn from state images: where it sits, where its first image lies and the step
// from one image to the next.
struct Control {
    Box box;
    int imageX;
    int imageY;
    Step step;
};

// Most controls' first image is the skin under the control itself.
constexpr Control AtOwnPlace(const Box& b, Step s) { return Control{b, b.x, b.y, s}; }

constexpr int kWidth = 720;
constexpr int kHeight = 515;
// The editor window shows the bitmap from row 60: 632 x 419.
constexpr Box kWindow{0, 60, 632, 419};

// Transfer map and its floating level meters.
constexpr Box kTransferMap{239, 80, 154, 265};
constexpr int kMapZeroDbRow = 8; // frame row of 0 dB
constexpr Box kMapInputMeter{222, 83, 14, 262};
constexpr Box kMapLevelMeter1{397, 83, 7, 262};
constexpr Box kMapLevelMeter2{404, 83, 7, 262};
constexpr int kFloatingBarTop = 5;                // the meters' bars start 5 rows down
constexpr int kScale0MeterX[3] = {651, 667, 674}; // backgrounds at 10 pixels per dB
constexpr int kScale2MeterX[3] = {682, 698, 705}; // backgrounds at 3 pixels per dB
constexpr int kMarginMeterY = 80;
// Level pointers: image, mask; over-range images 10 rows lower.
constexpr int kPointerY = 480;
constexpr int kPointerX[3] = {554, 566, 578};
constexpr int kPointerMaskDx = 6;
constexpr Box kPointerSize{0, 0, 5, 9};
constexpr int kOverRangeDy = 10;
// Handles: boundary b's images in row 41 - 10 b; affected images 92 pixels to the left.
constexpr int kHandleRow0 = 41;
constexpr int kHandleRowStep = -10;
constexpr int kInputHandleX = 517;
constexpr int kMiddleHandleX = 535;
constexpr int kOutputHandleX = 545;
constexpr int kAffectedDx = -92;
constexpr Box kInputHandleMask{471, 1, 17, 9};
constexpr Box kMiddleHandleMask{489, 1, 9, 9};
constexpr Box kOutputHandleMask{499, 1, 17, 9};
constexpr Box kMaxOutHandle{471, 31, 17, 9};
constexpr Box kMaxOutHandleAffected{489, 31, 17, 9};
constexpr Box kMaxOutHandleMask{471, 41, 17, 9};
// Zone colours: band colour and second colour per zone 0..3.
constexpr int kZoneColourX = 633;
constexpr int kZoneSecondColourX = 639;
constexpr int kZoneColourY[4] = {83, 94, 105, 116};

// Controls under the map.
constexpr Box kViewScale{224, 346, 18, 18};
constexpr Box kViewScaleSource{223, 1, 18, 18};
constexpr Step kViewScaleStep{19, 0};
constexpr Box kViewScaleDisabled{0, 0, 18, 18};
constexpr Box kLinkDown{251, 349, 15, 15};
constexpr Box kLinkUp{277, 349, 15, 15};
constexpr Step kLinkStep{88, -329};
constexpr Box kLinkDownDisabled{339, 2, 15, 15};
constexpr Box kLinkUpDisabled{365, 2, 15, 15};
constexpr Box kZoneCountLabel{339, 351, 14, 10};
constexpr Box kZoneFewer{356, 349, 11, 14};
constexpr Box kZoneMore{368, 349, 11, 14};
constexpr Step kZoneArrowStep{276, -348};
constexpr Box kResetCurve{392, 346, 18, 18};
constexpr Step kResetCurveStep{258, 19};
constexpr Box kAdvancedView{318, 70, 66, 10};
constexpr Step kAdvancedViewStep{134, 421};

// Meters.
constexpr int kMeterTop = 91;
constexpr int kMeterHeight = 220;
constexpr Box kMeterBed{496, 76, 71, 238};
constexpr Box kGainReductionMeter{530, 91, 4, 220};
constexpr int kStereoHistogramX[4] = {499, 555, 504, 560};
constexpr int kStereoMeterX[4] = {510, 544, 515, 549};
constexpr int kStereoMeterW = 4;
constexpr int kMonoMeterW = 9; // a mono instance's meters at the stereo pair's left positions
constexpr int kLampY = 78;
constexpr int kLampHeight = 9;
constexpr int kLampColumnX = 638;
constexpr int kLampColumnY = 129; // unlit; + 100 at full strength
constexpr int kPaletteX = 714;
constexpr int kPaletteY = 78;
constexpr int kPaletteCount = 400;
constexpr int kMeterColourX = 642;
constexpr int kMeterColourOffY = 235;
constexpr int kMeterColourAuditionY = 244;
constexpr int kReductionColourX = 641;
constexpr int kReductionColourY = 271;
constexpr int kBoostColourY = 282;

// Gain section.
constexpr Box kInputGainSlider{460, 113, 12, 161};
constexpr Box kOutputGainSlider{591, 113, 12, 161};
constexpr Box kGainThumb{633, 50, 12, 14};
constexpr Box kGainThumbMask{646, 50, 12, 14};
constexpr Box kInputGainReadout{439, 286, 34, 12};
constexpr Box kOutputGainReadout{592, 286, 34, 12};
constexpr Box kAutoGain{588, 89, 35, 14};
constexpr Step kAutoGainStep{-23, -88};
constexpr Box kLimiterButtons[4] = {{524, 337, 32, 15}, {558, 337, 16, 15}, {577, 337, 16, 15}, {596, 337, 16, 15}};
constexpr Step kLimiterStep{-393, -336};

// Zone rows: zone i's row at y = 416 - 14 i.
constexpr int kZoneRowY0 = 416;
constexpr int kZoneRowPitch = 14;
constexpr int kAttackSliderX = 27;
constexpr int kRatioSliderX = 237;
constexpr int kReleaseSliderX = 455;
constexpr int kZoneSliderW = 108;
constexpr int kZoneSliderH = 10;
constexpr int kZoneFillY = 480;
constexpr int kZoneFillX0 = 1;    // + 109 i
constexpr int kZoneThumbX0 = 100; // + 109 i
constexpr int kZoneStripPitch = 109;
constexpr int kZoneThumbW = 8;
constexpr int kAttackLinkX = 10;
constexpr int kReleaseLinkX = 438;
constexpr int kLinkRowY0 = 414;
constexpr int kZoneLinkSize = 12;
constexpr Step kAttackLinkStep{624, -32};
constexpr Step kReleaseLinkStep{196, -32};
constexpr int kAttackReadoutX = 140;
constexpr int kReleaseReadoutX = 568;
constexpr int kTimeReadoutY0 = 415;
constexpr int kRatioReadoutX = 349;
constexpr int kTimeReadoutW = 53;
constexpr int kRatioReadoutW = 52;
constexpr int kZoneReadoutH = 12;

// Key section.
constexpr Box kKeyInputLabel{11, 93, 91, 14};
constexpr Box kKeyInputLeft{107, 92, 11, 16};
constexpr Box kKeyInputRight{119, 92, 11, 16};
constexpr Step kKeyInputStep{525, -76};
constexpr Box kKeyInputLeftDisabled{632, 33, 11, 16};
constexpr Box kKeyInputRightDisabled{644, 33, 11, 16};
constexpr Box kRms{146, 95, 33, 10};
constexpr Step kRmsStep{343, 385};
constexpr Box kLookAheadReadout{12, 132, 43, 12};
constexpr Box kLookAheadDown{61, 131, 11, 16};
constexpr Box kLookAheadUp{73, 131, 11, 16};
constexpr Step kLookAheadStep{571, -115};
constexpr Box kLookAheadSlider{89, 132, 95, 14};
constexpr Box kKeyGainReadout{12, 311, 43, 12};
constexpr Box kKeyGainDown{61, 309, 11, 16};
constexpr Box kKeyGainUp{73, 309, 11, 16};
constexpr Step kKeyGainStep{571, -293};
constexpr Box kKeyGainSlider{89, 310, 95, 14};
constexpr Box kHorizontalThumb{523, 480, 14, 14};
constexpr Box kKeyFilterPlot{43, 170, 155, 95};
constexpr int kPlotZeroDbRow = 47;
constexpr int kCurveColourX = 678;
constexpr int kCurveColourY = 480;
constexpr int kGuideColourY = 491;
constexpr int kMarkerColourX = 667;
constexpr int kMarkerColourY[3] = {479, 489, 499};
// Key filter rows k = 0..2.
constexpr int kFilterRowX = 11;
constexpr int kFilterRowY0 = 171;
constexpr int kFilterRowPitch = 33;
constexpr Box kFilterRowSize{0, 0, 23, 27};
constexpr Box kFilterTypeInRow{1, 1, 21, 13};
constexpr Box kFilterTypeSource{638, 413, 21, 13};
constexpr int kFilterTypeCount = 7;
constexpr Step kFilterTypeStep{0, 14};
constexpr Box kTypeDownInRow{2, 15, 9, 10};
constexpr Box kTypeUpInRow{12, 15, 9, 10};
constexpr Step kTypeArrowStep{597, 296};
constexpr int kFilterEnableX = 34;
constexpr int kFilterEnableY0 = 178;
constexpr Box kFilterEnableSize{0, 0, 10, 12};
constexpr Step kFilterEnableStep{630, 216};
// Key filter parameters under the plot.
constexpr Box kFreqReadout{25, 270, 39, 12};
constexpr Box kGainReadout{91, 270, 34, 12};
constexpr Box kShapeReadout{153, 270, 34, 12};
constexpr Box kStepUp{65, 270, 9, 6};
constexpr Box kStepDown{65, 276, 9, 6};
constexpr int kGainStepX = 126;
constexpr int kShapeStepX = 188;
constexpr Step kStepArrowStep{557, 225};
constexpr Box kShapeLabel{141, 270, 12, 12};
constexpr Box kShapeLabelSource{585, 501, 12, 12};
constexpr Step kShapeLabelStep{12, 0};
// Key audition.
constexpr Box kAuditionButtons[4] = {{40, 336, 34, 15}, {77, 336, 25, 15}, {105, 336, 25, 15}, {133, 336, 34, 15}};
constexpr Step kAuditionStep{-39, -335};
constexpr Box kSpeaker{8, 331, 28, 25};
constexpr Step kSpeakerStep{248, -297};

// Bottom bar.
constexpr Box kLoad{352, 451, 48, 18};
constexpr Box kSave{403, 451, 49, 18};
constexpr Step kFileStep{-350, -416};
constexpr Box kClear{150, 451, 34, 18};
constexpr Box kCopy{265, 451, 34, 18};
constexpr Box kWorkspaceA{188, 449, 35, 21};
constexpr Box kWorkspaceB{226, 449, 35, 21};
constexpr Step kWorkspaceStep{-45, -413};
constexpr Box kProductPicture{512, 449, 105, 24};
constexpr Box kLogo{6, 445, 118, 30};

constexpr Box Moved(const Box& b, Step s) { return Box{b.x + s.dx, b.y + s.dy, b.w, b.h}; }

} // namespace Artwork::Skin

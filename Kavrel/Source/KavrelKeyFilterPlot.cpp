/*
 * Samples each key filter's response into one dB value per pixel column and draws the sum of the
 * curves, with a cross for each enabled filter. Editing goes round a loop: a press copies the
 * filter's values into mDrag, moves turn pointer offsets into workspace setter calls, and the
 * picture follows when processor or workspace messages come back. The axis bounds tie columns to
 * frequencies, so ComputeAxis has to run before FreqAt or FreqToX is used. Markers are read from
 * the processor at each use, while the curves stay cached until a message or a workspace attach
 * recomputes them.
 */
#include "Kavrel/Source/KavrelKeyFilterPlot.h"

#include <algorithm>
#include <cmath>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"
#include "VSTOrvak/Source/Decibels.h"
#include "VSTOrvak/Source/Filters.h"

namespace {

constexpr int kSkinResource = 5555;
constexpr MsgSubRef kProcessorSubscription = 'kvpm';
constexpr MsgSubRef kConfigurationSubscription = 'cfg ';

// Toward zero, into the editor's 16-bit coordinate range; a NaN lands far below the plot.
std::int32_t TruncateToCoordinate(double v) {
    // Written as a negated comparison so that a NaN, which fails every ordered comparison, is
    // caught here and never reaches the cast.
    if (!(v > -32768.0))
        return v != v ? 32767 : -32768;
    // Casting a double that does not fit the integer is undefined behaviour, so both ends are cut
    // first. 35.9 gives 35 and -0.5 gives 0.
    return v >= 32767.0 ? 32767 : static_cast<std::int32_t>(v);
}

// When param holds several bits, one of them in the mask is enough.
bool Has(std::int32_t mask, std::int32_t param) { return (mask & param) != 0; }

// The shape parameter of a kind: Q, else slope, else bandwidth, else none.
std::int32_t ShapeBitOf(std::int32_t mask) {
    for (std::int32_t bit : {kFilterParamQ, kFilterParamSlope, kFilterParamBandwidth})
        if (mask & bit)
            return bit;
    // Press takes 0 to mean that the filter has no shape to drag.
    return 0;
}

// Hidden while a press is handled, so that what the press announces draws nothing half-way.
class HiddenDuring {
public:
    explicit HiddenDuring(Frame& frame) : mFrame(frame) { mFrame.SetVisible(false, true); }
    // Also runs when the press throws, so the plot does not stay hidden.
    ~HiddenDuring() { mFrame.SetVisible(true, true); }
    HiddenDuring(const HiddenDuring&) = delete;
    HiddenDuring& operator=(const HiddenDuring&) = delete;

private:
    Frame& mFrame;
};

} // namespace

KavrelKeyFilterPlot::KavrelKeyFilterPlot(Kavrel* plugin, Frame* parent, std::int32_t x, std::int32_t y)
    : Frame(parent, x, y, kWidth, kHeight, kWantsHoverMoves | kBuffered, 0), MessageSubscriber<KavrelKeyFilterPlot>(
                                                                                 plugin),
      KavrelWorkspaceObserver(plugin, plugin->GetEditorCommon()), mPlugin(plugin), mSkin(GetRoot(), kSkinResource),
      mProcessor(plugin->GetProcessor()) {
    namespace Skin = Artwork::Skin;
    // Same order as mColours: 0 the curve, 1 the guides, 3 to 5 the markers of key filters 0 to 2.
    // Entry 2 is a placeholder that the loop below skips.
    static constexpr Point kColourSamples[6] = {{Skin::kCurveColourX, Skin::kCurveColourY},
                                                {Skin::kCurveColourX, Skin::kGuideColourY},
                                                {0, 0},
                                                {Skin::kMarkerColourX, Skin::kMarkerColourY[0]},
                                                {Skin::kMarkerColourX, Skin::kMarkerColourY[1]},
                                                {Skin::kMarkerColourX, Skin::kMarkerColourY[2]}};
    try {
        // Without a picture the colours keep their value-initialised state.
        if (OGWorld* skin = mSkin.GetPicture()) {
            for (std::size_t i = 0; i < mColours.size(); ++i)
                if (i != 2)
                    skin->GetPixel(kColourSamples[i], mColours[i]);
        }
        Subscribe(mProcessor->GetMsgClassId(KavrelProcessor::kMsgClass), kProcessorSubscription,
                  &KavrelKeyFilterPlot::OnProcessorMessage);
        Subscribe(plugin->GetMsgClassId(PluginCore::kConfigurationClass), kConfigurationSubscription,
                  &KavrelKeyFilterPlot::OnConfigurationMessage);
        // Axis, then curve sizes, then curves: ComputeCurve takes its frequencies from the axis
        // bounds and its column count from the vector's size, so an empty vector would get no
        // values.
        ComputeAxis();
        // kWidth - 2 entries, for columns 0 to kWidth - 3; FreqAt divides by kWidth - 3 so that
        // the last column sits at position 1.
        for (auto& curve : mCurves)
            curve.assign(static_cast<std::size_t>(kWidth - 2), 0.0f);
        ComputeCurves();
    } catch (...) {
        // The destructor does not run for a half-built plot: give the picture back here.
        mSkin.Release();
        throw;
    }
}

KavrelKeyFilterPlot::~KavrelKeyFilterPlot() { mSkin.Release(); }

// Looked up on each call and not kept, so a workspace switch takes effect with the next use.
KavrelWorkspace* KavrelKeyFilterPlot::CurrentWorkspace() const { return mPlugin->GetEditorCommon()->GetWorkspace(-1); }

// --- Geometry ----------------------------------------------------------------------------------

void KavrelKeyFilterPlot::ComputeAxis() {
    const double rate = mPlugin->GetSampleRate();
    auto logOf = [rate](float hz) {
        // Bounds are fractions of the sample rate, cut at half of it. At 48000 Hz the top is 20000
        // / 48000 = 0.417; at 32000 Hz it would be 0.625 and becomes 0.5. Without a valid rate
        // both bounds become log10(0.5), which leaves an axis of zero span.
        const double fraction = rate > 0.0 ? std::clamp(double(hz) / rate, 0.0, 0.5) : 0.5;
        return static_cast<float>(std::log10(fraction));
    };
    mLogLow = logOf(kLowestHz);
    mLogHigh = logOf(kHighestHz);
}

float KavrelKeyFilterPlot::FreqAt(std::int32_t x) const {
    const float position = float(std::max(x, 0)) / float(kWidth - 3);
    // The taper bends the linear position before it is laid between the two logarithms. FreqToX
    // takes the same steps backwards, so a change to one of the two needs its counterpart in the
    // other.
    const double exponent = double(mLogLow) + double(mLogHigh - mLogLow) * double(ValueToLogTaper(position, kTaper));
    return static_cast<float>(std::clamp(std::pow(10.0, exponent), 0.0, 0.5));
}

std::int32_t KavrelKeyFilterPlot::FreqToX(float fraction) const {
    const float span = mLogHigh - mLogLow;
    // A zero span, as ComputeAxis leaves without a sample rate, puts each frequency at position 0
    // instead of dividing by zero.
    const float position = span != 0.0f ? float((std::log10(double(fraction)) - double(mLogLow)) / double(span)) : 0.0f;
    return TruncateToCoordinate(double(LogTaperToValue(position, kTaper)) * double(kWidth - 3));
}

std::int32_t KavrelKeyFilterPlot::GainToY(float dB) {
    // The small addend keeps a result such as 34.99999 from being truncated to the row above. With
    // 0 dB on row 47, +6 dB gives 47 - 12 = 35, and +6.3 dB gives 34.4, so row 34.
    return TruncateToCoordinate(double(kZeroDbRow) - 2.0 * double(dB) + 0.0001);
}

// Inverse of GainToY in steps of half a dB: row 35 gives 6 dB. A gain between two steps does not
// survive the round trip: 6.3 dB goes to row 34 and comes back as 6.5 dB.
float KavrelKeyFilterPlot::YToGain(std::int32_t y) { return float(y - kZeroDbRow) * -0.5f; }

// --- Curves ------------------------------------------------------------------------------------

void KavrelKeyFilterPlot::ComputeCurve(std::int32_t i) {
    std::vector<float>& curve = mCurves[static_cast<std::size_t>(i)];
    bool enabled = false;
    Filter* filter = mProcessor->GetKeyFilter(i, &enabled);
    // A missing or disabled filter becomes a flat 0 dB, which adds nothing to the sum in
    // DrawCurve.
    if (!filter || !enabled) {
        std::fill(curve.begin(), curve.end(), 0.0f);
        return;
    }
    const FilterType type = GetFilterType(filter);
    const std::int32_t mask = GetFilterParameterMask(type);
    // A kind without a frequency parameter gets the left end of the axis as its centre.
    const float fc = Has(mask, kFilterParamFrequency) ? GetFilterParameter(filter, kFilterParamFrequency) : FreqAt(0);
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(curve.size()); ++x) {
        // A column covers the frequencies from f0 up to, but not including, f1, so a centre
        // exactly on a border is not claimed by two neighbours. With f0 = 0.099, f1 = 0.102 and fc
        // = 0.1, the response is taken at 0.1.
        const float f0 = FreqAt(x);
        const float f1 = FreqAt(x + 1);
        // The column holding the filter's own frequency shows its exact peak or dip.
        const bool atCentre = f0 <= fc && fc < f1;
        float magnitude = 1.0f;
        FilterResponse(filter, atCentre ? fc : f0, &magnitude, nullptr);
        // A notch's own frequency would be minus infinity: a depth far below the plot instead.
        curve[static_cast<std::size_t>(x)] =
            atCentre && type == kFilterBandReject ? kNotchDepthDb : LinearToDecibels(magnitude);
    }
}

void KavrelKeyFilterPlot::ComputeCurves() {
    for (std::int32_t i = 0; i < KavrelProcessor::kNumKeyFilters; ++i)
        ComputeCurve(i);
}

KavrelKeyFilterPlot::Marker KavrelKeyFilterPlot::MarkerOf(std::int32_t i) {
    Marker m;
    m.filter = mProcessor->GetKeyFilter(i, &m.enabled);
    // Without a filter the position stays at 0, 0 and means nothing, so callers test the filter
    // pointer before using it.
    if (!m.filter)
        return m;
    m.mask = GetFilterParameterMask(GetFilterType(m.filter));
    m.x = FreqToX(GetFilterParameter(m.filter, kFilterParamFrequency));
    // A kind without gain has its marker on the 0 dB row.
    m.y = GainToY(Has(m.mask, kFilterParamGain) ? GetFilterParameter(m.filter, kFilterParamGain) : 0.0f);
    return m;
}

std::int32_t KavrelKeyFilterPlot::HitTest(std::int32_t x, std::int32_t y) {
    const std::int32_t selected = CurrentWorkspace()->GetSelectedKeyFilter();
    auto hits = [&](std::int32_t i) {
        const Marker m = MarkerOf(i);
        // The strict comparisons accept three pixels before the marker and four after it: a marker
        // at x = 100 is hit from 97 to 104, and the same holds for y.
        return m.filter && m.enabled && m.x - 4 < x && x < m.x + 5 && m.y - 4 < y && y < m.y + 5;
    };
    // The selected filter goes first, so where markers overlap the pointer does not switch to
    // another one.
    if (hits(selected))
        return selected;
    for (std::int32_t i = 0; i < KavrelProcessor::kNumKeyFilters; ++i)
        if (i != selected && hits(i))
            return i;
    // A miss answers with the selected filter too, so a press on empty ground starts a drag of
    // that filter if it is enabled.
    return selected;
}

std::int32_t KavrelKeyFilterPlot::ModeFromModifiers() const {
    PluginUIRoot* root = GetRoot();
    // Tested before Shift alone, so that the combination wins when both tests hold.
    if (root->IsControlShiftDown())
        return kFrequencyOnly;
    if (root->IsShiftDown())
        return kGainOnly;
    return kFrequencyAndGain;
}

// --- Drawing -----------------------------------------------------------------------------------

void KavrelKeyFilterPlot::Draw(DrawContext& context, const Rect& area) {
    if (OGWorld* skin = mSkin.GetPicture())
        context.CopyBits(*skin, Rect{kSkinX, kSkinY, kSkinX + GetWidth(), kSkinY + GetHeight()}, Point{0, 0}, true);
    // Set after the background copy, which covers the one pixel border as well; guides, curve and
    // markers are kept inside it. Later drawing lies on top, so the markers come last.
    context.ClipToRectOutsideOverlays(IntersectRects(Rect{1, 1, GetWidth() - 1, GetHeight() - 1}, area));
    if (IsHovered())
        DrawGuides(context);
    DrawCurve(context);
    DrawMarkers(context);
}

void KavrelKeyFilterPlot::DrawGuides(DrawContext& context) {
    const Marker m = MarkerOf(CurrentWorkspace()->GetSelectedKeyFilter());
    if (!m.filter)
        return;
    // During a drag the guides show the mode fixed at the press, otherwise the one the modifiers
    // ask for now.
    const std::int32_t mode = mDrag ? mDrag->mode : ModeFromModifiers();
    context.SetForeColor(mColours[1]);
    // The dashed line runs along the way the marker can move: level for frequency only, upright
    // for gain only. In the combined mode neither is drawn.
    if (Has(m.mask, kFilterParamFrequency) && mode == kFrequencyOnly) {
        for (std::int32_t x = 3; x < GetWidth() - 3; x += 6) {
            context.MoveTo(Point{x, m.y});
            context.LineTo(Point{x + 3, m.y});
        }
    }
    if (Has(m.mask, kFilterParamGain | kFilterParamFrequency) && mode == kGainOnly) {
        for (std::int32_t y = 3; y < GetHeight() - 3; y += 6) {
            context.MoveTo(Point{m.x, y});
            context.LineTo(Point{m.x, y + 3});
        }
    }
}

void KavrelKeyFilterPlot::DrawCurve(DrawContext& context) {
    context.SetForeColor(mColours[0]);
    const std::size_t columns = mCurves[0].size();
    for (std::size_t x = 0; x < columns; ++x) {
        // Adding decibels multiplies the magnitudes, which is the response of filters in series.
        // The three curves are named one by one, so a different number of key filters means
        // changing this line and the size of mCurves.
        const double sum = double(mCurves[0][x]) + double(mCurves[1][x]) + double(mCurves[2][x]);
        // Same mapping as GainToY, but in double for the sum. A notch at -160 dB lands on row 47 +
        // 320 = 367, where the clip cuts the line off.
        const Point p{static_cast<std::int32_t>(x) + 1, TruncateToCoordinate(double(kZeroDbRow) - 2.0 * sum + 0.0001)};
        if (x == 0)
            context.MoveTo(p);
        else
            context.LineTo(p);
    }
}

void KavrelKeyFilterPlot::DrawMarkers(DrawContext& context) {
    const std::int32_t selected = CurrentWorkspace()->GetSelectedKeyFilter();
    for (std::int32_t i = 0; i < KavrelProcessor::kNumKeyFilters; ++i) {
        const Marker m = MarkerOf(i);
        if (!m.filter || !m.enabled)
            continue;
        const std::int32_t r = i == selected ? 4 : 2;
        // Key filters 0 to 2 use colours 3 to 5, and 5 is the last entry of mColours.
        context.SetForeColor(mColours[static_cast<std::size_t>(3 + i)]);
        context.MoveTo(Point{m.x - r, m.y});
        context.LineTo(Point{m.x + r, m.y});
        context.MoveTo(Point{m.x, m.y - r});
        context.LineTo(Point{m.x, m.y + r});
    }
}

// --- Mouse -------------------------------------------------------------------------------------

void KavrelKeyFilterPlot::MouseEvent(int kind, std::int32_t x, std::int32_t y) {
    switch (kind) {
    case kMouseEnter:
    case kMouseLeave:
        // The guides are drawn only while the pointer is over the plot, so entering and leaving
        // both change the picture.
        Redraw(nullptr, true);
        break;
    case kMousePress:
        Press(x, y);
        break;
    case kMouseMove:
        if (mDrag) {
            Drag(x, y);
        } else {
            // Hovering alone selects the filter under the pointer. A miss returns the current
            // selection, so nothing is written then.
            const std::int32_t i = HitTest(x, y);
            if (i != CurrentWorkspace()->GetSelectedKeyFilter())
                CurrentWorkspace()->SetSelectedKeyFilter(i, true);
            else
                Redraw(nullptr, true); // the guides follow the modifiers
        }
        break;
    case kMouseRelease:
        // A release can arrive without a drag, as a press on a disabled or missing filter makes
        // none and does not capture the mouse.
        if (mDrag) {
            ReleaseMouse();
            mDrag.reset();
        }
        Redraw(nullptr, true);
        break;
    default:
        break;
    }
}

void KavrelKeyFilterPlot::Press(std::int32_t x, std::int32_t y) {
    {
        // The inner block ends this object's life before the Redraw below, so the plot is visible
        // again when it is asked to draw.
        HiddenDuring hidden(*this);
        const std::int32_t i = HitTest(x, y);
        CurrentWorkspace()->SetSelectedKeyFilter(i, true);
        // Read after the selection has been set, so the start values come from the filter as it
        // stands once listeners have reacted.
        const Marker m = MarkerOf(i);
        if (m.filter && m.enabled) {
            const FilterType type = GetFilterType(m.filter);
            auto drag = std::make_unique<KeyFilterDrag>();
            drag->startPoint = Point{x, y};
            drag->filter = m.filter;
            drag->index = i;
            drag->relative = true;
            // The start frequency is kept in two forms: the filter's fraction of the rate, which
            // gives the start column, and the workspace's value in Hz, which is written back
            // unchanged while the pointer is in its start column.
            drag->startFrequency =
                Has(m.mask, kFilterParamFrequency) ? GetFilterParameter(m.filter, kFilterParamFrequency) : 0.0f;
            drag->startHz = CurrentWorkspace()->GetKeyFilterFreq(i);
            drag->startGain = Has(m.mask, kFilterParamGain) ? GetFilterParameter(m.filter, kFilterParamGain) : 0.0f;
            drag->shapeBit = ShapeBitOf(m.mask);
            drag->startShape = drag->shapeBit ? MapFilterShape(type, drag->shapeBit,
                                                               GetFilterParameter(m.filter, drag->shapeBit), false)
                                              : 0.0f;
            // Fixed for the whole drag: changing the modifiers later has no effect until the next
            // press.
            drag->mode = ModeFromModifiers();
            drag->shapeDrag = GetRoot()->IsControlDown() && drag->shapeBit != 0;
            // Stored before RegisterTouch, which reads the index, mode and shape flag from mDrag.
            mDrag = std::move(drag);
            RegisterTouch();
            CaptureMouse();
        }
    }
    Redraw(nullptr, true);
}

void KavrelKeyFilterPlot::Drag(std::int32_t x, std::int32_t y) {
    KavrelWorkspace* ws = CurrentWorkspace();
    // A copy, because a setter's announcement can end the drag and free the object behind mDrag
    // while these values are still needed.
    const KeyFilterDrag d = *mDrag;
    if (d.shapeDrag) {
        // Moving up raises the shape, and the full frame height spans its whole range: from 0.5, a
        // quarter of the height upwards gives 0.75.
        const float shape = d.startShape - float(y - d.startPoint.y) / float(GetHeight());
        ws->SetKeyFilterShape(d.index, std::clamp(shape, 0.0f, 1.0f), true);
        return;
    }
    const std::int32_t mask = GetFilterParameterMask(GetFilterType(d.filter));
    // An axis the pointer is not moved along keeps its value: the column and row of a value
    // hold a range of values, and going through them would move it to the one of the pixel.
    if (Has(mask, kFilterParamFrequency) && d.mode != kGainOnly) {
        float hz = d.startHz;
        if (x != d.startPoint.x) {
            // The pointer's offset is added to the column of the start frequency, so a marker
            // grabbed off its centre does not jump to the pointer.
            const std::int32_t column = static_cast<std::int16_t>(FreqToX(d.startFrequency) + (x - d.startPoint.x));
            // Dragged frequencies are whole Hz: 1000.7 becomes 1000.
            const double pixelHz = std::floor(double(FreqAt(column)) * double(mPlugin->GetSampleRate()));
            hz = static_cast<float>(std::clamp(pixelHz, double(kLowestHz), double(kHighestHz)));
        }
        ws->SetKeyFilterFreq(d.index, hz, true);
    }
    // The frequency's announcement may have ended the drag (a workspace switch, a closing editor).
    if (mDrag && Has(mask, kFilterParamGain) && d.mode != kFrequencyOnly) {
        float dB = d.startGain;
        // Example: a start gain of 6.3 dB lies on row 34; two pixels up is row 32, which gives 7.5
        // dB. Back on the start row the exact 6.3 returns.
        if (y != d.startPoint.y)
            dB = std::clamp(YToGain(GainToY(d.startGain) + (y - d.startPoint.y)), -kGainLimitDb, kGainLimitDb);
        ws->SetKeyFilterGain(d.index, dB, true);
    }
}

void KavrelKeyFilterPlot::RegisterTouch() {
    PluginUIRoot* root = GetRoot();
    const std::uint32_t n = static_cast<std::uint32_t>(mDrag->index);
    // Drops what an earlier press registered, so that the plot stands just for the parameters of
    // this drag.
    root->UnregisterParameterFrame(this, PluginUIRoot::kAllParameters);
    // Style 1: associated for touch only, no highlight marks.
    auto touch = [&](std::uint32_t first) { root->RegisterParameterFrame(this, first + n, 1, true); };
    if (mDrag->shapeDrag) {
        touch('kfS1');
        return;
    }
    // The combined mode passes both tests and registers frequency and gain.
    if (mDrag->mode != kGainOnly)
        touch('kfF1');
    if (mDrag->mode != kFrequencyOnly)
        touch('kfg1');
}

// --- Messages ----------------------------------------------------------------------------------

void KavrelKeyFilterPlot::OnProcessorMessage(MsgCode code) {
    if (code != KavrelProcessor::kMsgKeyFilterResponse)
        return;
    // An index outside the key filters does not name a single one, so all the curves are
    // recomputed.
    const MsgWord which = CurrentA();
    if (which >= 0 && which < KavrelProcessor::kNumKeyFilters)
        ComputeCurve(static_cast<std::int32_t>(which));
    else
        ComputeCurves();
    Redraw(nullptr, true);
}

void KavrelKeyFilterPlot::OnConfigurationMessage(MsgCode code) {
    if (code != PluginCore::kSampleRateChanged)
        return;
    ComputeAxis();
    Redraw(nullptr, true);
}

void KavrelKeyFilterPlot::OnWorkspaceMessage(MsgCode code) {
    // A new selection changes marker sizes and guides but no response, so the cached curves stay
    // as they are.
    if (code == KavrelWorkspace::kMsgKeyFilterSelected)
        Redraw(nullptr, true);
}

void KavrelKeyFilterPlot::OnWorkspaceAttached() {
    // Another workspace can come with other filter settings, so the cached curves are not kept.
    ComputeCurves();
    Redraw(nullptr, true);
}

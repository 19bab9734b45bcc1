#pragma once
// The key filters' combined magnitude response on a logarithmic frequency axis, with a marker per
// enabled filter that can be dragged: frequency and gain together, Ctrl+Shift frequency only,
// Shift gain only, Ctrl the shape (Q, slope or bandwidth). Reads the processor's filters, writes
// through the current workspace, and redraws when the processor reports a changed response,
// when the selected key filter changes and when the sample rate changes.
//
// Geometry (frame coordinates): columns 0 .. width - 3, column x drawn at x + 1; 0 dB on row 47,
// two pixels per dB, boost upwards; the axis runs from 10 Hz to 20 kHz (or half the rate).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Kavrel/Source/KavrelWorkspaceObserver.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"
#include "VSTFramework/Source/PictureRef.h"

class Kavrel;
class KavrelProcessor;
class KavrelWorkspace;
struct Filter;

class KavrelKeyFilterPlot : public Frame,
                            public MessageSubscriber<KavrelKeyFilterPlot>,
                            public KavrelWorkspaceObserver {
public:
    static constexpr std::int32_t kWidth = Artwork::Skin::kKeyFilterPlot.w;
    static constexpr std::int32_t kHeight = Artwork::Skin::kKeyFilterPlot.h;
    // Where the plot sits on the editor bitmap; its background is copied from there.
    static constexpr std::int32_t kSkinX = 43;
    static constexpr std::int32_t kSkinY = 170;
    static constexpr std::int32_t kZeroDbRow = Artwork::Skin::kPlotZeroDbRow;
    static constexpr float kTaper = 0.7f;
    static constexpr float kLowestHz = 10.0f;
    static constexpr float kHighestHz = 20000.0f;
    static constexpr float kGainLimitDb = 20.0f;
    // The response drawn for a notch at its own frequency (a factor of 1e-8).
    static constexpr float kNotchDepthDb = -160.0f;

    enum DragMode : std::int32_t { kFrequencyAndGain = 0, kFrequencyOnly = 1, kGainOnly = 2 };

    // The drag in progress, made at a press on an enabled filter's marker.
    struct KeyFilterDrag {
        Point startPoint;
        Filter* filter;
        std::int32_t index;
        bool relative;
        float startFrequency; // fraction of the rate
        float startHz;        // the workspace's frequency at the press
        float startGain;      // dB
        std::int32_t shapeBit;
        float startShape; // 0..1
        std::int32_t mode;
        bool shapeDrag;
    };

    KavrelKeyFilterPlot(Kavrel* plugin, Frame* parent, std::int32_t x, std::int32_t y);
    ~KavrelKeyFilterPlot() override;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    void OnWorkspaceAttached() override;
    void OnWorkspaceMessage(MsgCode code) override;

    // Geometry, for the editor and tests. Frequencies are fractions of the sample rate.
    float FreqAt(std::int32_t x) const;
    std::int32_t FreqToX(float fraction) const;
    static std::int32_t GainToY(float dB);
    static float YToGain(std::int32_t y);
    float GetLogLow() const { return mLogLow; }
    float GetLogHigh() const { return mLogHigh; }
    // The response of key filter i in dB at each column (all 0 when it is off or missing).
    const std::vector<float>& GetCurve(std::int32_t i) const { return mCurves[static_cast<std::size_t>(i)]; }
    const KeyFilterDrag* GetDrag() const { return mDrag.get(); }
    const RGBColor& GetColour(std::int32_t i) const { return mColours[static_cast<std::size_t>(i)]; }
    // The key filter whose marker lies under a point, else the selected one.
    std::int32_t HitTest(std::int32_t x, std::int32_t y);

private:
    // A key filter as the plot shows it: null filter when there is none.
    struct Marker {
        Filter* filter = nullptr;
        bool enabled = false;
        std::int32_t mask = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    Marker MarkerOf(std::int32_t i);
    KavrelWorkspace* CurrentWorkspace() const;
    // The drag mode the modifiers held now ask for.
    std::int32_t ModeFromModifiers() const;
    void ComputeAxis();
    void ComputeCurve(std::int32_t i);
    void ComputeCurves();
    void Press(std::int32_t x, std::int32_t y);
    void Drag(std::int32_t x, std::int32_t y);
    void RegisterTouch();
    void DrawGuides(DrawContext& context);
    void DrawCurve(DrawContext& context);
    void DrawMarkers(DrawContext& context);

    void OnProcessorMessage(MsgCode code);
    void OnConfigurationMessage(MsgCode code);

    Kavrel* mPlugin;
    PictureRef mSkin;
    std::array<RGBColor, 6> mColours{};
    float mLogLow = 0.0f;
    float mLogHigh = 0.0f;
    std::unique_ptr<KeyFilterDrag> mDrag;
    KavrelProcessor* mProcessor;
    std::array<std::vector<float>, 3> mCurves;
};

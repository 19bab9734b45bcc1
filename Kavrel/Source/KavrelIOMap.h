#pragma once
// The graphic editor of the current workspace's transfer map: the active zones as coloured bands
// between curved boundary lines running from the input scale (left) to the output scale (right),
// with a handle per boundary on each side (and one in the middle in the advanced view) that the
// mouse drags.
//
// Geometry (frame coordinates): k pixels per dB from the view scale ('ioSc' 0 -> 10, 1 -> 5,
// 2 -> 3); 0 dB on row 8; curve column c (0 .. W - 1, W = width - 22) drawn at x = c + 11.
//
// Curve edits from the editor redraw it through the workspace's announcements; host edits, which
// announce nothing, through a check of the workspace's curve version every 30 ticks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/ParameterHiliteAwareFrame.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

class Kavrel;
class KavrelEditorCommon;
class KavrelWorkspace;
class OGWorld;

class KavrelIOMap : public Frame,
                    public TimerClient<KavrelIOMap>,
                    public MessageSubscriber<KavrelIOMap>,
                    public ParameterHiliteAwareFrame {
public:
    static constexpr std::uint32_t kTag = 'ioma';
    static constexpr std::int32_t kTimerCheckVersion = 'iock';
    static constexpr std::uint32_t kCheckTicks = 30;
    // Where the map sits on the editor bitmap; its background is copied from there.
    static constexpr std::int32_t kSkinX = 239;
    static constexpr std::int32_t kSkinY = 80;
    static constexpr std::int32_t kZeroDbRow = Artwork::Skin::kMapZeroDbRow;
    static constexpr std::int32_t kCurveLeft = 11;
    static constexpr float kPointerFloorDb = -100.0f;

    // Handle kinds; kZoneBand stands for a point inside a zone band in hit results.
    enum HandleKind : std::int32_t { kZoneBand = 0, kInputHandle = 1, kMiddleHandle = 2, kOutputHandle = 3 };
    // Link flags of a drag.
    enum : std::int32_t { kLinkDown = 1, kLinkUp = 2 };

    struct Hit {
        bool found;
        std::int32_t boundary;
        std::int32_t kind;
    };

    // picture: the editor bitmap (not owned), source of the background, handles and colours.
    KavrelIOMap(Kavrel* core, Frame* parent, const Point& position, const Point& size, OGWorld* picture);
    ~KavrelIOMap() override;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    // Geometry at the current view scale.
    std::int32_t GetPixelsPerDb() const;
    std::int32_t DbToY(float dB) const;
    float YToDb(std::int32_t y) const;
    float GetHandleValue(std::int32_t boundary, std::int32_t kind) const;
    Rect GetHandleRect(std::int32_t kind, std::int32_t boundary) const;
    // The value of a degree-n boundary curve at column c: a straight line when the ends lie within
    // three pixels of each other, else the Bezier sum of the control points.
    float EvaluateBoundaryCurve(const float* points, std::int32_t n, std::int32_t column, std::int32_t k) const;
    void ComputeBoundaryCurves();
    const std::vector<std::int32_t>& GetBoundaryCurve(std::int32_t boundary) const {
        return mCurves[static_cast<std::size_t>(boundary)];
    }
    std::int32_t GetCurveWidth() const { return mCurveWidth; }
    const RGBColor& GetZoneColour(std::int32_t index) const { return mColours[static_cast<std::size_t>(index)]; }

    // Editing.
    Hit HitTest(std::int32_t x, std::int32_t y);
    void MoveHandle(std::int32_t boundary, std::int32_t kind, float value);
    // {upper, lower} of the delta the dragged handle may move by, from the levels at the press.
    std::pair<float, float> GetDragDeltaRange(std::int32_t boundary, bool output) const;
    bool IsAdvancedView() const;
    bool IsLinkUpActive() const;
    bool IsLinkDownActive() const;
    bool IsKeepFlagSet() const;
    bool IsAffectedByDrag(std::int32_t boundary) const;

    bool IsDragging() const { return mDragging; }
    bool IsHovering() const { return mHovering; }
    std::int32_t GetLastHitBoundary() const { return mLastHit; }
    std::int32_t GetShownBoundary() const { return mShown; }
    std::int32_t GetDragBoundary() const { return mDragBoundary; }
    std::int32_t GetDragKind() const { return mDragKind; }
    std::int32_t GetDragLinks() const { return mLinks; }
    KavrelWorkspace* GetWorkspace() const { return mWorkspace; }
    std::uint32_t GetDrawnVersion() const { return mDrawnVersion; }

private:
    void AttachToWorkspace();
    void RegisterParameters();
    // While a drag may change the automatic output gain, the host sees 'outG' touched.
    void RegisterOutputGainTouch();
    void UnregisterOutputGainTouch();
    void OnWorkspaceSelected(MsgCode code);
    void OnWorkspaceMessage(MsgCode code);
    void OnViewControllerChanged(MsgCode code);
    void CheckCurveVersion();

    bool HitsHandle(std::int32_t kind, std::int32_t boundary, std::int32_t x, std::int32_t y) const;
    Hit HitTestBands(std::int32_t x, std::int32_t y);
    void Press(std::int32_t x, std::int32_t y);
    void Hover(std::int32_t x, std::int32_t y);
    void Drag(std::int32_t y);
    void DragLinked(bool advanced, float v, float e, float d);
    void Release();
    void MoveMiddleHandle(std::int32_t boundary, float value);
    std::int32_t LinksFromModifiers() const;

    void DrawZoneBands(DrawContext& context);
    void DrawCheckeredZone(DrawContext& context, std::int32_t zone);
    void DrawPlainZone(DrawContext& context, std::int32_t zone);
    void DrawBoundaryLines(DrawContext& context);
    void DrawHandles(DrawContext& context, std::int32_t kind);
    void DrawHandle(DrawContext& context, std::int32_t kind, std::int32_t boundary);
    void DrawCornerMarks(DrawContext& context, const Rect& rect, std::int32_t colourIndex);
    void DrawShownLevels(DrawContext& context);
    bool IsHandleAffected(std::int32_t kind, std::int32_t boundary) const;

    Kavrel* mCore;
    KavrelEditorCommon* mEditorCommon;
    KavrelWorkspace* mWorkspace = nullptr;
    OGWorld* mPicture;
    std::array<RGBColor, 8> mColours{};
    std::int32_t mCurveWidth;
    std::vector<std::vector<std::int32_t>> mCurves;

    std::int32_t mLastHit = 0;
    std::int32_t mShown = -1;
    bool mDragging = false;
    bool mHovering = false;
    std::int32_t mDragBoundary = 0;
    std::int32_t mDragKind = 0;
    std::int32_t mLinks = 0;
    bool mKeep = false;
    std::vector<float> mStartIn;
    std::vector<float> mStartOut;
    float mStartValue = 0.0f;
    float mDeltaUpper = 0.0f;
    float mDeltaLower = 0.0f;
    float mStartRatio = 1.0f;
    float mLastLinkedDelta = 0.0f;
    // The workspace whose drag flag this view set.
    KavrelWorkspace* mDragWorkspace = nullptr;

    std::uint32_t mDrawnVersion = 0;
};

/*
 * Binds the map view to the selected workspace and turns boundary levels in dB into pixel rows.
 * Selecting another workspace rebinds the messages, while workspace messages, view changes and a
 * periodic version check all end in a full redraw. The redraw recomputes the curves through the
 * geometry methods, which read the view scale afresh on each call, so nothing here has to be
 * invalidated when the scale changes. The curve and drag arrays are sized once, in the
 * constructor, and are then shared by whichever workspace is attached.
 */
#include "Kavrel/Source/KavrelIOMap.h"

#include <algorithm>
#include <cmath>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Resources/SkinLayout.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"

namespace {

// The selector binding is made once, in the constructor; the other three are made again for each
// workspace that AttachToWorkspace takes up.
constexpr MsgSubRef kSelectorSubscription = 'wksc';
constexpr MsgSubRef kWorkspaceSubscription = 'wrks';
constexpr MsgSubRef kViewSubscription = 'view';
constexpr MsgSubRef kAdvancedViewSubscription = 'advm';

// The zone colours, then the zones' second colours, sampled from the editor bitmap.
namespace Skin = Artwork::Skin;
// The order matters: the drawing code takes zone z's first colour from entry z and its second from
// entry z + 4.
constexpr Point kColourSamples[8] = {
    {Skin::kZoneColourX, Skin::kZoneColourY[0]},       {Skin::kZoneColourX, Skin::kZoneColourY[1]},
    {Skin::kZoneColourX, Skin::kZoneColourY[2]},       {Skin::kZoneColourX, Skin::kZoneColourY[3]},
    {Skin::kZoneSecondColourX, Skin::kZoneColourY[0]}, {Skin::kZoneSecondColourX, Skin::kZoneColourY[1]},
    {Skin::kZoneSecondColourX, Skin::kZoneColourY[2]}, {Skin::kZoneSecondColourX, Skin::kZoneColourY[3]}};

// Parameters whose host highlight the map draws itself: the boundaries' inputs and Max Out.
constexpr std::uint32_t kHilitedParameters[] = {'inz1', 'inz2', 'inz3', 'inz4', 'inz5', 'mxOu'};

// Toward zero, within the editor's 16-bit coordinate range.
std::int32_t TruncateToCoordinate(double v) {
    // Written as a negated comparison so that NaN lands here too and yields 32767. The limits are
    // tested before the cast because converting an out-of-range double to an integer is undefined.
    // For example, -12.7 gives -12 and -40000 gives -32768.
    if (!(v > -32768.0))
        return v != v ? 32767 : -32768;
    return v >= 32767.0 ? 32767 : static_cast<std::int32_t>(v);
}

} // namespace

KavrelIOMap::KavrelIOMap(Kavrel* core, Frame* parent, const Point& position, const Point& size, OGWorld* picture)
    : Frame(parent, position.x, position.y, size.x, size.y, kWantsHoverMoves | kBuffered, kTag),
      TimerClient<KavrelIOMap>(core, this), MessageSubscriber<KavrelIOMap>(core), ParameterHiliteAwareFrame(this),
      mCore(core), mEditorCommon(core->GetEditorCommon()), mPicture(picture), mCurveWidth(size.x - 22) {
    // Without a picture the colours keep their default values.
    if (mPicture) {
        for (std::size_t i = 0; i < mColours.size(); ++i)
            mPicture->GetPixel(kColourSamples[i], mColours[i]);
    }
    // Set before AttachToWorkspace, which compares against it and would otherwise call Release
    // during construction.
    mWorkspace = mEditorCommon->GetWorkspace(-1);
    const std::size_t boundaries = static_cast<std::size_t>(mWorkspace->GetNumBoundaries());
    // A frame 300 wide gets 278 columns, drawn at x = 11 to 288. The max stops a frame narrower
    // than 22 pixels from turning a negative width into a huge size.
    mCurves.assign(boundaries, std::vector<std::int32_t>(static_cast<std::size_t>(std::max(mCurveWidth, 0)), 0));
    mStartIn.assign(boundaries, 0.0f);
    mStartOut.assign(boundaries, 0.0f);
    AttachToWorkspace();
    MessageSubscriber<KavrelIOMap>::Subscribe(mEditorCommon->GetWorkspaceSelector()->GetMsgClassId(),
                                              kSelectorSubscription, &KavrelIOMap::OnWorkspaceSelected);
    RegisterParameters();
    StartTimer(kTimerPeriodic, kCheckTicks, &KavrelIOMap::CheckCurveVersion, kTimerCheckVersion);
}

KavrelIOMap::~KavrelIOMap() {
    // A drag cut short must not leave the workspace dropping host changes.
    try {
        // An exception leaving a destructor would end the program, so whatever Release throws is
        // dropped.
        Release();
    } catch (...) {
    }
}

// --- Bindings ----------------------------------------------------------------------------------

void KavrelIOMap::AttachToWorkspace() {
    KavrelWorkspace* workspace = mEditorCommon->GetWorkspace(-1);
    // The drag flag belongs to the workspace the drag started on.
    if (workspace != mWorkspace)
        Release();
    // Updated before the subscriptions below, which take their class ids from it.
    mWorkspace = workspace;
    MessageSubscriber<KavrelIOMap>::Subscribe(mWorkspace->GetMsgClassId(KavrelWorkspace::kMsgClass),
                                              kWorkspaceSubscription, &KavrelIOMap::OnWorkspaceMessage, true);
    MessageSubscriber<KavrelIOMap>::Subscribe(mWorkspace->GetIOMapViewController()->GetMsgClassId(), kViewSubscription,
                                              &KavrelIOMap::OnViewControllerChanged, true);
    MessageSubscriber<KavrelIOMap>::Subscribe(mWorkspace->GetIOMapAdvancedViewController()->GetMsgClassId(),
                                              kAdvancedViewSubscription, &KavrelIOMap::OnViewControllerChanged, true);
    Redraw(nullptr, true);
}

void KavrelIOMap::RegisterParameters() {
    PluginUIRoot* root = GetRoot();
    // Clears this frame's earlier associations so that a repeated call cannot pile up
    // registrations.
    root->UnregisterParameterFrame(this, PluginUIRoot::kAllParameters);
    for (std::uint32_t id : kHilitedParameters)
        root->RegisterParameterFrame(this, id, 0, false);
}

// Style 1: associated for touch only, no highlight.
void KavrelIOMap::RegisterOutputGainTouch() { GetRoot()->RegisterParameterFrame(this, 'outG', 1, true); }

void KavrelIOMap::UnregisterOutputGainTouch() { GetRoot()->UnregisterParameterFrame(this, 'outG'); }

void KavrelIOMap::OnWorkspaceSelected(MsgCode code) {
    if (code == kMsgControlValueChanged)
        AttachToWorkspace();
}

void KavrelIOMap::OnWorkspaceMessage(MsgCode code) {
    if (code == KavrelWorkspace::kMsgFirstActiveZone || code == KavrelWorkspace::kMsgIOMap)
        Redraw(nullptr, true);
}

void KavrelIOMap::OnViewControllerChanged(MsgCode code) {
    if (code == kMsgControlValueChanged)
        Redraw(nullptr, true);
}

// Compares for inequality rather than order, so a newly attached workspace with a lower version
// also counts as changed. Draw records the version it has drawn, and until it does so each check
// asks for another redraw.
void KavrelIOMap::CheckCurveVersion() {
    if (mWorkspace->GetIOMapVersion() != mDrawnVersion)
        Redraw(nullptr, true);
}

// --- Geometry ----------------------------------------------------------------------------------

std::int32_t KavrelIOMap::GetPixelsPerDb() const {
    switch (mWorkspace->GetIOMapViewController()->GetValue()) {
    case 0:
        return 10;
    case 2:
        return 3;
    // Any unexpected view value is treated like view 1.
    default:
        return 5;
    }
}

std::int32_t KavrelIOMap::DbToY(float dB) const {
    // The 0.01 makes up for float values that fall just short of a whole pixel. At 5 pixels per
    // dB, -4.2 dB gives about 20.999999, which would be cut to 20; with the nudge it becomes 21,
    // and row 29 after the offset of 8.
    return TruncateToCoordinate(-double(dB) * GetPixelsPerDb() + 0.01) + kZeroDbRow;
}

// The inverse of DbToY up to its rounding: at 5 pixels per dB, row 58 gives -10 dB and row 59
// gives -10.2 dB. Rows above the 0 dB row give positive values.
float KavrelIOMap::YToDb(std::int32_t y) const { return float(kZeroDbRow - y) / float(GetPixelsPerDb()); }

float KavrelIOMap::GetHandleValue(std::int32_t boundary, std::int32_t kind) const {
    const float in = mWorkspace->GetZoneBoundary(boundary, false);
    const float out = mWorkspace->GetZoneBoundary(boundary, true);
    switch (kind) {
    case kInputHandle:
        return in;
    case kOutputHandle:
        return out;
    case kMiddleHandle:
        return (in + out) * 0.5f;
    default:
        return 0.0f;
    }
}

// All three kinds are nine rows high with the level on the fifth: a level on row 58 gives top 54
// and bottom 63. The side handles are 17 wide and lie against the frame's edges; the middle one is
// 9 wide.
Rect KavrelIOMap::GetHandleRect(std::int32_t kind, std::int32_t boundary) const {
    switch (kind) {
    case kInputHandle: {
        const std::int32_t y = DbToY(mWorkspace->GetZoneBoundary(boundary, false)) - 4;
        return Rect{0, y, 17, y + 9};
    }
    case kOutputHandle: {
        const std::int32_t y = DbToY(mWorkspace->GetZoneBoundary(boundary, true)) - 4;
        const std::int32_t x = GetWidth() - 17;
        return Rect{x, y, x + 17, y + 9};
    }
    default: {
        const std::int32_t y = DbToY(GetHandleValue(boundary, kMiddleHandle));
        const std::int32_t x = GetWidth() / 2 - 4;
        return Rect{x, y - 4, x + 9, y + 5};
    }
    }
}

float KavrelIOMap::EvaluateBoundaryCurve(const float* points, std::int32_t n, std::int32_t column,
                                         std::int32_t k) const {
    const double width = double(mCurveWidth);
    // Three pixels are 0.6 dB at 5 pixels per dB. A curve from -10 to -9.6 over 200 columns
    // therefore takes the straight line and gives -9.9 at column 50.
    if (std::fabs(double(points[0]) - double(points[n])) <= 3.0 / double(k))
        return static_cast<float>(double(points[0]) + (double(points[n]) - double(points[0])) * column / width);
    const double t = column / width;
    double sum = 0.0;
    double binomial = 1.0; // C(n, j)
    for (std::int32_t j = 0; j <= n; ++j) {
        sum += binomial * std::pow(t, j) * std::pow(1.0 - t, n - j) * double(points[j]);
        // Steps from C(n, j) to C(n, j + 1) without factorials; for n = 4 the factors run 1, 4, 6,
        // 4, 1.
        binomial = binomial * double(n - j) / double(j + 1);
    }
    return static_cast<float>(sum);
}

void KavrelIOMap::ComputeBoundaryCurves() {
    const std::int32_t k = GetPixelsPerDb();
    const std::int32_t w = mCurveWidth;
    // Boundaries the iterator does not visit keep the rows of an earlier pass.
    for (KavrelWorkspace::ZoneIterator it(*mWorkspace, false); it.IsValid(); it.Next()) {
        const std::int32_t b = it.GetZone();
        const float a = mWorkspace->GetZoneBoundary(b, false);
        const float e = mWorkspace->GetZoneBoundary(b, true);
        const float m = (a + e) * 0.5f;
        // Doubling each end point makes the curve level at both ends, so it runs smoothly into the
        // flat columns. With a = -20 and e = -10 the value at the middle is (5 * -20 + 6 * -15 + 5
        // * -10) / 16 = -15.
        const float points[5] = {a, a, m, e, e};
        std::vector<std::int32_t>& rows = mCurves[static_cast<std::size_t>(b)];
        for (std::int32_t c = 0; c < w; ++c) {
            // Five columns at each side stay flat at the exact end level. With 278 columns these
            // are 0 to 4 and 273 to 277.
            if (c < 5)
                rows[std::size_t(c)] = DbToY(a);
            else if (c >= w - 5)
                rows[std::size_t(c)] = DbToY(e);
            else
                rows[std::size_t(c)] =
                    TruncateToCoordinate(-double(EvaluateBoundaryCurve(points, 4, c, k)) * k + 0.01) + kZeroDbRow;
        }
    }
}

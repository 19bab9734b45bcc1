// The Pro Tools binding built into the test itself, with its editor inside a host window of this
// process, so that the test can press into the editor and look into the product: placement in
// the host's client area, touch and release of a grabbed slider's parameter, the slider's
// changes reaching the host as control changes, the mouse capture held from a press to any
// release, and restored control settings taken as one batch.
#include <gtest/gtest.h>

#include <memory>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelFrame.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/CoreFramework/Controls/PixMapSlider.h"
#include "Platform/Win32/Testing.h"
#include "Platform/Win32/Win32.h"
#include "Resources/ThrumvaneResources.h"
#include "RtasTdmSupport/Win/PTControlIds.h"
#include "RtasTdmSupport/Win/QRBGroup.h"
#include "RtasTdmSupport/Win/QRBRtasKavrelMetaClass.h"
#include "RtasTdmSupport/Win/RTASWinWindowContext.h"
#include "Tools/PtHost/DrawingPort.h"
#include "Tools/PtHost/PtHostEnvironment.h"
#include "Tools/PtHost/PtInstance.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/WinContext.h"

// Kept outside the unnamed namespace so that it has external linkage and the binding linked into
// this test can call it.
QRBPluginMetaClass* CreatePluginMetaClass() { return new QRBRtasKavrelMetaClass; }

namespace {

// An index into the parameter records. The host's control number is this plus
// kFirstParameterControl.
constexpr std::int32_t kInputGainIndex = 20; // 'inGn'

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// Each test gets its own host window, environment, group and instance with the view already open.
class PTPluginView : public ::testing::Test {
protected:
    void SetUp() override {
        WinContext::SetModuleInstance(GetModuleHandle(nullptr));
        RegisterThrumvaneResources();
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProcedure;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "PT Test Host";
        RegisterClass(&wc);
        host = CreateWindowEx(0, "PT Test Host", "", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                              GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        environment = std::make_unique<PtHostEnvironment>();
        // Initialising the group makes it known to the environment, which is why exactly one group
        // is expected there next.
        group = new QRBGroup;
        group->Initialize();
        ASSERT_EQ(environment->GetGroups().size(), 1u);
        PlugInHostAbi::Group* link = environment->GetGroups()[0];
        instance = std::make_unique<PtInstance>(*environment, link, link->CreateInstance(0));
        ASSERT_EQ(instance->Initialize(48000.0), 0);
        // The port must carry the host window before the view opens, because the editor window is
        // created as its child.
        port.nativeWindow = host;
        ASSERT_EQ(instance->OpenView(&port), 0);
        ASSERT_FALSE(WinWindowContext::GetOpenContexts().empty());
        // The context opened last is at the back. The cast gives null for a context of any other
        // kind.
        context = dynamic_cast<RTASWinWindowContext*>(WinWindowContext::GetOpenContexts().back());
        ASSERT_NE(context, nullptr);
        // Height comes before width in this rectangle, unlike the editor Rect of 632 by 419 in the
        // placement test.
        instance->DrawView(PlugInHostAbi::ViewRect{0, 0, 419, 632});
        // Drops whatever was recorded while opening, so that a test sees only the events it
        // causes.
        instance->TakeEvents();
    }

    // This also runs when an ASSERT in SetUp stopped halfway, so members may still be null. The
    // order is the reverse of the set-up: view, instance, group, environment, and the host window
    // last. The window class can be unregistered only once its window is gone.
    void TearDown() override {
        if (instance)
            instance->CloseView();
        instance.reset();
        delete group;
        environment.reset();
        if (host)
            DestroyWindow(host);
        UnregisterClass("PT Test Host", GetModuleHandle(nullptr));
    }

    KavrelFrame* Editor() { return dynamic_cast<KavrelFrame*>(context->GetRoot()->GetContentFrame()); }

    // Takes a point in the frame's own coordinates and sends the message to the editor window, so
    // the press finds its frame through the window as a real one would.
    void Mouse(Frame& frame, UINT message, int x, int y) {
        const Point p = frame.LocalToWindow(x, y);
        TestingUserMouse(context->GetWindow(), message, p.x, p.y);
    }

    HWND host = nullptr;
    std::unique_ptr<PtHostEnvironment> environment;
    QRBGroup* group = nullptr;
    std::unique_ptr<PtInstance> instance;
    DrawingPort port;
    // Not owned, and tied to the open view: after closing and reopening it must be fetched again.
    RTASWinWindowContext* context = nullptr;
};

} // namespace

TEST(RTASWinWindowContextPlace, CentredAtTheBottomOfTheHostClientArea) {
    const Rect editor{0, 0, 632, 419};
    const RTASWinWindowContext::Placement wide = RTASWinWindowContext::Place(editor, RECT{0, 0, 800, 600});
    // The spare width is halved, (800 - 632) / 2 = 84, while the whole spare height goes above the
    // editor, 600 - 419 = 181.
    EXPECT_EQ(wide.x, 84);
    EXPECT_EQ(wide.y, 181);
    EXPECT_EQ(wide.drawingOrigin, (Point{84, 181}));
    // This client area starts at y 20 and is again 600 high, so the result is the same 181 moved
    // down by 20.
    const RTASWinWindowContext::Placement below = RTASWinWindowContext::Place(editor, RECT{0, 20, 801, 620});
    EXPECT_EQ(below.x, 84) << "(801 - 632) / 2 rounds toward zero";
    EXPECT_EQ(below.y, 20 + 181);
    const RTASWinWindowContext::Placement exact =
        RTASWinWindowContext::Place(Rect{5, 0, 637, 419}, RECT{0, 0, 632, 419});
    EXPECT_EQ(exact.x, 5) << "an editor as wide as the host keeps its own x";
    EXPECT_EQ(exact.y, 0);
}

TEST_F(PTPluginView, TheEditorWindowSitsInsideTheHostWindow) {
    RECT editor{}, frame{};
    GetWindowRect(context->GetWindow(), &editor);
    GetWindowRect(host, &frame);
    // Both rectangles are in screen coordinates, so their differences give the place within the
    // host.
    EXPECT_EQ(editor.left - frame.left, 84);
    EXPECT_EQ(editor.top - frame.top, 181);
    EXPECT_EQ(editor.right - editor.left, 632);
    EXPECT_EQ(editor.bottom - editor.top, 419);
    EXPECT_EQ(GetParent(context->GetWindow()), host);
}

TEST_F(PTPluginView, GrabbingASliderTouchesItsParameterAndDraggingItPostsToTheHost) {
    KavrelFrame* editor = Editor();
    ASSERT_NE(editor, nullptr);
    Frame* slider = editor->GetInputGainSlider();
    ASSERT_NE(slider, nullptr);
    const std::int32_t control = kInputGainIndex + PTControlIds::kFirstParameterControl;
    const int x = slider->GetWidth() / 2, y = slider->GetHeight() / 2;

    Mouse(*slider, WM_LBUTTONDOWN, x, y);
    EXPECT_TRUE(instance->IsTouched(control));
    // Each step goes 3 pixels right and 3 up, so the drag has a part along either axis. Ten steps
    // end 30 pixels away on both, where the button is released.
    for (int step = 1; step <= 10; ++step)
        Mouse(*slider, WM_MOUSEMOVE, x + step * 3, y - step * 3);
    Mouse(*slider, WM_LBUTTONUP, x + 30, y - 30);
    EXPECT_FALSE(instance->IsTouched(control));

    // The order matters: the touch comes first, the release last and the changes in between. Their
    // number is left open, so the loop only looks for one.
    const std::vector<PtInstance::Event> events = instance->TakeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), (PtInstance::Event{PtInstance::Event::kTouched, control, 0}));
    bool changed = false;
    for (const PtInstance::Event& event : events)
        changed = changed || (event.kind == PtInstance::Event::kChanged && event.control == control);
    EXPECT_TRUE(changed) << "the drag reaches the host as changes of the control";
    EXPECT_EQ(events.back().kind, PtInstance::Event::kReleased);
    EXPECT_EQ(events.back().control, control);
}

TEST_F(PTPluginView, APressCapturesTheMouseUntilAnyRelease) {
    KavrelFrame* editor = Editor();
    ASSERT_NE(editor, nullptr);
    Mouse(*editor, WM_RBUTTONDOWN, 5, 5);
    EXPECT_EQ(GetCapture(), context->GetWindow());
    Mouse(*editor, WM_LBUTTONUP, 5, 5);
    EXPECT_EQ(GetCapture(), nullptr) << "a right press and a left release still let it go";
}

TEST_F(PTPluginView, RestoredControlSettingsReachTheCurveAsOneBatch) {
    // Settings whose thresholds all lie below the current ones: one by one in control order
    // ('inz1' first), each would be held above its lower neighbour's old place.
    PlugInHostAbi::Group* link = environment->GetGroups()[0];
    // A second instance of the same group serves as the source of the settings, leaving the one
    // with the open editor at its current values until the restore.
    PtInstance other(*environment, link, link->CreateInstance(0));
    ASSERT_EQ(other.Initialize(48000.0), 0);
    // Controls 27 to 30 are 'inz1' to 'inz4', so the finished settings fall from -60 to -75 in
    // control order.
    const std::pair<std::int32_t, const char*> thresholds[] = {{30, "-75"}, {29, "-70"}, {28, "-65"}, {27, "-60"}};
    for (const auto& [control, text] : thresholds)
        ASSERT_EQ(other.SetValueText(control, text), 0); // lowest first: each stays above the next
    ASSERT_EQ(instance->RestoreSettings(other.SaveSettings()), 0);

    auto* core = dynamic_cast<Kavrel*>(context->GetRoot()->GetCore());
    ASSERT_NE(core, nullptr);
    const KavrelWorkspace& workspace = *core->GetCurrentWorkspace();
    // Host zone d is boundary 4 - d.
    EXPECT_FLOAT_EQ(workspace.GetZoneBoundary(3, false), -60.0f);
    // Boundary 2 belongs to host zone 2, 'inz2', which was set to -65.
    EXPECT_FLOAT_EQ(workspace.GetZoneBoundary(2, false), -65.0f);
    EXPECT_FLOAT_EQ(workspace.GetZoneBoundary(1, false), -70.0f);
    EXPECT_FLOAT_EQ(workspace.GetZoneBoundary(0, false), -75.0f);
}

namespace {

// Copies the outcome into the caller's string, which must outlive the dialog. A null text means
// that the entry was cancelled and is recorded as a marker, so it cannot be mistaken for an empty
// entry.
struct EntryUser : TextEditDialogUser {
    explicit EntryUser(std::string* out) : result(out) {}
    void TextEditDone(const std::string* text) override { *result = text ? *text : "<cancelled>"; }
    std::string* result;
};

} // namespace

TEST_F(PTPluginView, TextEntrySitsOverItsAreaAndGivesTheFocusBack) {
    // Gives the focus a known owner before the entry opens, so that its return can be checked at
    // the end.
    SetFocus(host);
    std::string result;
    context->OpenTextEditDialog(Rect{100, 50, 160, 66}, "12.5", new EntryUser(&result));
    HWND entry = context->GetTextEditControl();
    ASSERT_NE(entry, nullptr);
    RECT r{}, window{};
    GetWindowRect(entry, &r);
    GetWindowRect(context->GetWindow(), &window);
    // Shifted by the drawing origin (the port's offset, 0 here) and grown for the border.
    EXPECT_EQ(r.left - window.left, 99);
    // The area is 60 by 16. The entry starts 1 pixel further left and 2 higher, and is 61 by 22,
    // so its right edge stays at 160 and its bottom moves from 66 to 70.
    EXPECT_EQ(r.top - window.top, 48);
    EXPECT_EQ(r.right - r.left, 61);
    EXPECT_EQ(r.bottom - r.top, 22);
    EXPECT_TRUE(IsWindowVisible(entry));
    EXPECT_EQ(GetFocus(), entry);
    EXPECT_TRUE(context->IsInTextEditRect(100, 50));

    // SendMessage returns only after the key has been handled, so the result can be checked at
    // once.
    SendMessage(entry, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(result, "12.5");
    EXPECT_EQ(context->GetTextEditControl(), nullptr);
    EXPECT_EQ(GetFocus(), host) << "the focus goes back to the window that had it";
}

TEST_F(PTPluginView, HighlightsSetWhileClosedAreShownWhenTheEditorOpens) {
    const std::int32_t gain = kInputGainIndex + PTControlIds::kFirstParameterControl;
    // SetUp opened the view, so it is closed first to have the highlights arrive without an
    // editor.
    ASSERT_EQ(instance->CloseView(), 0);
    ASSERT_EQ(instance->SetControlHighlight(gain, 1, 3), 0);
    ASSERT_EQ(instance->SetControlHighlight(gain + 1, 1, 9), 0);
    ASSERT_EQ(instance->OpenView(&port), 0);
    // Reopening makes a new context, and the pointer from SetUp must not be used any more.
    context = dynamic_cast<RTASWinWindowContext*>(WinWindowContext::GetOpenContexts().back());
    ASSERT_NE(context, nullptr);
    const std::vector<ParameterHiliteRecord>& records = context->GetRoot()->GetHiliteRecords();
    // Guards the indexing below, which goes up to kInputGainIndex + 1. The records are indexed by
    // parameter, not by control number.
    ASSERT_GT(records.size(), std::size_t(kInputGainIndex + 1));
    EXPECT_TRUE(records[kInputGainIndex].highlighted);
    EXPECT_EQ(records[kInputGainIndex].colourIndex, 3);
    EXPECT_TRUE(records[kInputGainIndex + 1].highlighted);
    EXPECT_EQ(records[kInputGainIndex + 1].colourIndex, 0) << "a colour the host does not have shows none";
    // A control that was never highlighted stays plain, so the stored highlights went only to
    // their own records.
    EXPECT_FALSE(records[0].highlighted);

    // While open, a host highlight goes straight to the editor.
    ASSERT_EQ(instance->SetControlHighlight(gain, 0, 0), 0);
    EXPECT_FALSE(context->GetRoot()->GetHiliteRecords()[kInputGainIndex].highlighted);
}

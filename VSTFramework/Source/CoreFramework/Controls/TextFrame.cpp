/*
 * Draws one line of text and turns a suitable press into an in-place entry. The setters store a
 * value and redraw on request; Draw works out the pen position afresh from what they stored. A
 * press is announced to subscribers before the entry opens with this frame as its client, and the
 * outcome comes back through TextEditDone, which passes it on as a message.
 */
#include "VSTFramework/Source/CoreFramework/Controls/TextFrame.h"

#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PluginUIRoot.h"

TextFrame::TextFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     std::uint32_t flags, std::uint32_t tag)
    : Frame(parent, x, y, width, height, flags, tag) {
    mEditMsgClassId = GetRoot()->GetMessagingServer()->CreateMsgClass(kEditMsgClassKey);
}

TextFrame::~TextFrame() {
    // An exception leaving a destructor would end the program, so a failure here is swallowed.
    try {
        GetRoot()->GetMessagingServer()->DestroyMsgClass(mEditMsgClassId);
    } catch (...) {
    }
}

void TextFrame::RedrawIf(bool redraw) {
    if (redraw)
        Redraw(nullptr, true);
}

void TextFrame::SetText(const std::string& text, bool redraw) {
    mText = text;
    RedrawIf(redraw);
}

void TextFrame::SetFont(std::int32_t fontIndex, bool redraw) {
    mFontIndex = fontIndex;
    RedrawIf(redraw);
}

void TextFrame::SetJustification(std::int16_t justification, bool redraw) {
    mJustification = justification;
    RedrawIf(redraw);
}

void TextFrame::SetTextOffset(std::int32_t x, std::int32_t baselineOffset, bool redraw) {
    mTextOffsetX = x;
    mBaselineOffset = baselineOffset;
    RedrawIf(redraw);
}

void TextFrame::SetTextColour(const RGBColor& colour, bool redraw) {
    mTextColour = colour;
    RedrawIf(redraw);
}

void TextFrame::Draw(DrawContext& context, const Rect&) {
    context.SetFont(mFontIndex, mTextColour);
    const std::int32_t y = ToInt16(GetHeight() - mBaselineOffset);
    switch (mJustification) {
    case kLeft:
        context.MoveTo(Point{mTextOffsetX, y});
        break;
    case kRight:
        // Width 100, offset 4 and text 31 wide start at 100 - 4 - 31 = 65.
        context.MoveTo(Point{ToInt16(GetWidth() - mTextOffsetX - context.GetStringWidth(mText.c_str())), y});
        break;
    case kCentre:
        // Width 100, offset 0 and text 31 wide start at 50 + 0 - 15 = 35; each half is rounded
        // down.
        context.MoveTo(Point{ToInt16(GetWidth() / 2 + mTextOffsetX - context.GetStringWidth(mText.c_str()) / 2), y});
        break;
    default:
        break;
    }
    context.DrawString(mText.c_str());
}

void TextFrame::MouseEvent(int kind, std::int32_t, std::int32_t) {
    PluginUIRoot* root = GetRoot();
    if (kind != kMousePress || !IsEnabled() || mEditMode == kNoEdit || !root)
        return;
    if (root->IsControlDown() || root->IsShiftDown() || root->IsControlShiftDown() || root->IsExtraModifierDown())
        return;
    if (!(mEditMode == kEditOnPress || (mEditMode == kEditOnDoubleClick && root->IsDoubleClick())))
        return;
    // Measured before the message goes out, while mText is read after it: text set by a subscriber
    // appears in the entry, a move of the frame does not shift it.
    const Rect area = LocalToWindow(GetLocalBounds());
    // A subscriber may still change the text or the frame before the entry opens.
    DeliverEdit(kEditStarting, reinterpret_cast<MsgWord>(this));
    root->OpenTextEditDialog(area, mText, this);
}

void TextFrame::TextEditDone(const std::string* text) {
    if (text) {
        // Lives on the stack for the length of the synchronous delivery, so a subscriber copies
        // what it wants to keep.
        EditResult result{this, text};
        DeliverEdit(kEditEntered, reinterpret_cast<MsgWord>(&result));
    } else {
        DeliverEdit(kEditCancelled, reinterpret_cast<MsgWord>(this));
    }
}

void TextFrame::DeliverEdit(MsgCode code, MsgWord b) {
    GetRoot()->GetMessagingServer()->Deliver(mEditMsgClassId, code, 0, b);
}

#pragma once
// One line of text in a frame, optionally opening an in-place text entry when pressed.
//
// Text-entry messages on the class 'edit' (GetEditMsgClassId; a = 0): 0 an entry is about to
// open (b = the frame), 1 the entry ended with text (b = pointer to an EditResult), 2 the entry
// was cancelled (b = the frame). The frame never changes its own text: the subscriber parses
// the entry and sets what is shown.
#include <cstdint>
#include <string>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextEditDialogUser.h"
#include "VSTFramework/Source/CoreFramework/Drawing/RGBColor.h"

class TextFrame : public Frame, public TextEditDialogUser {
public:
    enum Justification : std::int16_t { kCentre = 0, kLeft = 1, kRight = 2 };
    enum EditMode : std::int32_t { kNoEdit = 0, kEditOnPress = 1, kEditOnDoubleClick = 2 };
    enum EditCode : MsgCode { kEditStarting = 0, kEditEntered = 1, kEditCancelled = 2 };
    static constexpr std::int32_t kEditMsgClassKey = 'edit';

    struct EditResult {
        TextFrame* frame;
        const std::string* text;
    };

    TextFrame(Frame* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              std::uint32_t flags, std::uint32_t tag);
    // Destroys the 'edit' class and unlinks an open entry, which then delivers nothing.
    ~TextFrame() override;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;
    void TextEditDone(const std::string* text) override;

    void SetText(const std::string& text, bool redraw);
    // 0 the 8-point font, 1 the 7-point font.
    void SetFont(std::int32_t fontIndex, bool redraw);
    void SetJustification(std::int16_t justification, bool redraw);
    // x: inset from the edge (left, right) or shift (centre); baseline: distance from the bottom.
    void SetTextOffset(std::int32_t x, std::int32_t baselineOffset, bool redraw);
    void SetTextColour(const RGBColor& colour, bool redraw);
    void SetEditMode(std::int32_t mode) { mEditMode = mode; }

    MsgClassId GetEditMsgClassId() const { return mEditMsgClassId; }
    const std::string& GetText() const { return mText; }
    std::int32_t GetEditMode() const { return mEditMode; }

private:
    void RedrawIf(bool redraw);
    void DeliverEdit(MsgCode code, MsgWord b);

    std::string mText;
    std::int16_t mJustification = kCentre;
    std::int32_t mTextOffsetX = 0;
    std::int32_t mBaselineOffset = 2;
    std::int32_t mFontIndex = 1;
    RGBColor mTextColour{0, 0, 0};
    std::int32_t mEditMode = kNoEdit;
    MsgClassId mEditMsgClassId = nullptr;
};

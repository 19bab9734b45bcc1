#pragma once
// The in-editor error report: a picture, the title and the message, centred over the editor as a
// level-2 overlay, so that nothing draws over it and it takes every press. A press dismisses it
// at the next timer pass (never inside its own mouse dispatch).
#include <cstdint>
#include <string>

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"

class PluginCore;

class ErrorFrame : public Frame, public TimerClient<ErrorFrame> {
public:
    static constexpr std::int32_t kWidth = 260;
    static constexpr std::int32_t kHeight = 100;
    static constexpr std::uint16_t kInformationPicture = 8000;
    static constexpr std::uint16_t kErrorPicture = 8001;

    // A child of the root frame of the core's open editor; throws AppFrame::BadParameter when the
    // core has no open editor. A null title reads "<unknown error>", a null message empty.
    ErrorFrame(PluginCore* core, const char* title, const char* message, std::int32_t errorCode, std::int32_t severity);
    ~ErrorFrame() override = default;

    void Draw(DrawContext& context, const Rect& area) override;
    void MouseEvent(int kind, std::int32_t x, std::int32_t y) override;

    const std::string& GetTitle() const { return mTitle; }
    const std::string& GetMessageText() const { return mMessage; }
    std::int32_t GetErrorCode() const { return mErrorCode; }
    std::int32_t GetSeverity() const { return mSeverity; }

private:
    static Frame* RootFrameOf(PluginCore* core);
    void Dismiss();

    std::string mTitle;
    std::string mMessage;
    std::int32_t mErrorCode;
    std::int32_t mSeverity;
};

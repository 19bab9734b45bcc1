// The framework's one error reporter.
#include "VSTFramework/Source/CoreFramework/Controls/ErrorFrame.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/ShowErrorAlert.h"

void PluginUIRoot::ReportError(PluginCore* core, const char* title, const char* text, long errorCode,
                               int severity) noexcept {
    PluginUIRoot* editor = core ? core->GetEditor() : nullptr;
    if (editor && editor->IsOpen()) {
        try {
            // The tree owns it; it is drawn at the editor's next redraw.
            new ErrorFrame(core, title, text, static_cast<std::int32_t>(errorCode), severity);
            return;
        } catch (...) {
            // The box below still tells the error.
        }
    }
    ShowErrorAlert(editor, title, text && *text ? text : nullptr, static_cast<std::int32_t>(errorCode), severity);
}

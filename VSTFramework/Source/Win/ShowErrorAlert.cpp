/*
 * Shows an error in a system message box and blocks the calling thread until it is dismissed. The
 * title is the maker's name plus the product's signature when that can be had, and the body is
 * laid out by which of detail and code are given.
 */
#include "VSTFramework/Source/Win/ShowErrorAlert.h"

#include <cstdio>
#include <string>

#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/MetaClassHolder.h"

namespace {

// A code of 0 counts as none, while an empty but non-null detail still takes a detail layout.
// "Load failed", "Preset" and 5 give "Load failed", a blank line and "Preset : 5". The buffer cuts
// a long detail, but the message keeps its full length.
std::string AlertText(const char* message, const char* detail, std::int32_t code) {
    const std::string text = message ? message : "";
    char formatted[1024];
    if (detail && code) {
        std::snprintf(formatted, sizeof formatted, "%s : %ld    ", detail, static_cast<long>(code));
        return text + "\n\n" + formatted + "\n\n";
    }
    if (detail) {
        std::snprintf(formatted, sizeof formatted, "%s", detail);
        return text + "\n\n" + formatted + "\n\n";
    }
    if (code) {
        std::snprintf(formatted, sizeof formatted, " (%ld)        ", static_cast<long>(code));
        return "\n" + text + formatted + "\n\n";
    }
    return "\n" + text + "        \n\n";
}

UINT SeverityIcon(int severity) {
    switch (severity) {
    case kAlertWarning:
        return MB_ICONWARNING;
    case kAlertInformation:
        return MB_ICONINFORMATION;
    case kAlertError:
        return MB_ICONERROR;
    default:
        // Adds no flag, so an unknown severity shows a box without an icon.
        return 0;
    }
}

} // namespace

void ShowErrorAlert(PluginUIRoot*, const char* message, const char* detail, std::int32_t code, int severity) {
    try {
        std::string title = "Quorbalix Audio Systems: ";
        // A separate try, so that failing to get the signature costs only that part of the title.
        try {
            MetaClassHolder metaClass;
            if (const char* signature = metaClass->GetSignature())
                title += signature;
        } catch (...) {
            // Without the product's name the box still tells the error.
        }
        const std::string text = AlertText(message, detail, code);
        // The box has no owner window, so the topmost and foreground flags keep it from opening
        // behind the host.
        MessageBoxA(nullptr, text.c_str(), title.c_str(),
                    MB_OK | SeverityIcon(severity) | MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_TOPMOST);
    } catch (...) {
        // The reporter of last resort throws nothing of its own.
    }
}

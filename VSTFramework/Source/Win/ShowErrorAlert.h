#pragma once
// The modal message box through which errors are shown when no editor frame can show them.
#include <cstdint>

class PluginUIRoot;

enum AlertSeverity : int { kAlertWarning = 0, kAlertInformation = 1, kAlertError = 2 };

// Titled with the maker and the product's signature; text from message, detail (may be null)
// and code (0 = none); icon by severity. root is not used.
void ShowErrorAlert(PluginUIRoot* root, const char* message, const char* detail, std::int32_t code, int severity);

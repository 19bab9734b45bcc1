// The X11 backend: chosen when a display can be opened.
#include "Platform/Win32/Linux/UserWindows.h"

std::unique_ptr<UserBackend> UserCreateX11Backend() { return nullptr; }

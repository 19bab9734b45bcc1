#pragma once
// How the window layer attaches device contexts to its windows' surfaces.
#include <memory>

#include "Platform/Win32/Linux/GdiSurface.h"
#include "Platform/Win32/Linux/Win32Types.h"

// A device context (OBJ_DC) that draws into the surface; it belongs to the window layer, which
// frees it with GdiDestroyWindowDC. Null when the creation is refused.
HDC GdiCreateWindowDC(HWND window, std::shared_ptr<GdiSurface> surface);
void GdiDestroyWindowDC(HDC dc);

// GetDC and ReleaseDC of a non-null window go to these; without them they fail.
void GdiSetWindowDCProvider(HDC (*getDC)(HWND window), int (*releaseDC)(HWND window, HDC dc));

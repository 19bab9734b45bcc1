#pragma once
// Hooks into the GDI object table for tests (declared for tests in TestingGdi.h).
#include <cstddef>

// The nth creation of a GDI object from now on (1 = the next) is refused; 0 refuses none.
void Win32TestingRefuseGdiCreation(int nth);

// GDI objects (device contexts included, stock objects not) that exist now.
std::size_t Win32TestingGdiObjectCount();

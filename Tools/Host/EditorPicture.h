// Writes an editor's pixels as a PNG file (on Windows a BMP file).
#pragma once
#include "Tools/Host/EditorWindow.h"

#include <string>

namespace EditorPicture {

// Throws std::runtime_error when the file cannot be written.
void WritePng(const EditorPixels& pixels, const std::string& path);

} // namespace EditorPicture

#pragma once
// Writes what embeds the bitmaps in a module. On Linux: the C++ source with one byte array per
// bitmap and the table of Win32ResourceEntry records that Resources/ThrumvaneResources.cpp
// registers. On Windows: each bitmap as a .bmp file and the resource script that the resource
// compiler builds into the module, each bitmap under its number.
#include <string>
#include <vector>

namespace Artwork {

class ResourceSourceWriter {
public:
    void AddBitmap(unsigned id, std::vector<unsigned char> payload);
    // Writes only when the text changed, so an unchanged artwork does not rebuild the library.
    void Write(const std::string& path) const;
    // The .bmp files go beside the script ("bitmap-<id>.bmp"); both are written only when changed.
    void WriteResourceScript(const std::string& path) const;

private:
    struct Entry {
        unsigned id;
        std::vector<unsigned char> payload;
    };
    std::vector<Entry> mEntries;
};

} // namespace Artwork

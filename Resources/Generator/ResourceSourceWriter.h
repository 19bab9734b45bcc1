#pragma once
// Writes the C++ source that embeds the bitmaps: one byte array per bitmap and the table of
// Win32ResourceEntry records that Resources/ThrumvaneResources.cpp registers.
#include <string>
#include <vector>

namespace Artwork {

class ResourceSourceWriter {
public:
    void AddBitmap(unsigned id, std::vector<unsigned char> payload);
    // Writes only when the text changed, so an unchanged artwork does not rebuild the library.
    void Write(const std::string& path) const;

private:
    struct Entry {
        unsigned id;
        std::vector<unsigned char> payload;
    };
    std::vector<Entry> mEntries;
};

} // namespace Artwork

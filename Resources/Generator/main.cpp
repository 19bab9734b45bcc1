// thrumvane-artwork: draws the module's bitmaps and writes the source that embeds them, and
// for Windows modules also the bitmaps as .bmp files with their resource script.
//   thrumvane-artwork <generated .cpp> <review folder> <skin regions .csv> [<resource script .rc>]
#include <cstdio>
#include <exception>
#include <string>

#include <fontconfig/fontconfig.h>

#include "Resources/Generator/AboutArtist.h"
#include "Resources/Generator/BitmapEncoder.h"
#include "Resources/Generator/ErrorPictureArtist.h"
#include "Resources/Generator/FontFace.h"
#include "Resources/Generator/PreviewComposer.h"
#include "Resources/Generator/RegionOverlay.h"
#include "Resources/Generator/ResourceSourceWriter.h"
#include "Resources/Generator/SkinArtist.h"

namespace {

// Draws each picture once and uses the same canvas for the embedded data and the review images, so
// both show the same pixels. Failures leave as exceptions; 0 is returned only when every step has
// finished.
int Run(const std::string& sourcePath, const std::string& reviewDir, const std::string& regionsPath,
        const std::string& scriptPath) {
    using namespace Artwork;
    // The editor draws its text in "Arial"; the art uses the same face.
    const FontFace regular("Arial");
    const FontFace bold("Arial:bold");

    const Canvas skin = SkinArtist::Draw(regular, bold);
    const Canvas about = AboutArtist::Draw(regular, bold);
    const Canvas information = ErrorPictureArtist::Draw(regular, bold, ErrorPictureArtist::Kind::Information);
    const Canvas warning = ErrorPictureArtist::Draw(regular, bold, ErrorPictureArtist::Kind::Warning);

    ResourceSourceWriter writer;
    // These numbers are repeated in the review file names below, so change both together.
    writer.AddBitmap(2200, BitmapEncoder::ResourcePayload(about, 32));
    writer.AddBitmap(5555, BitmapEncoder::ResourcePayload(skin, 24));
    writer.AddBitmap(8000, BitmapEncoder::ResourcePayload(information, 24));
    writer.AddBitmap(8001, BitmapEncoder::ResourcePayload(warning, 24));
    writer.Write(sourcePath);
    if (!scriptPath.empty())
        writer.WriteResourceScript(scriptPath);

    // The review pictures come after the generated source, so an exception from here on, such as
    // one while loading the regions, still fails the run although the source has been written.
    BitmapEncoder::WritePng(skin, reviewDir + "/bitmap-5555-skin.png");
    BitmapEncoder::WritePng(about, reviewDir + "/bitmap-2200-about.png");
    BitmapEncoder::WritePng(information, reviewDir + "/bitmap-8000-information.png");
    BitmapEncoder::WritePng(warning, reviewDir + "/bitmap-8001-warning.png");
    BitmapEncoder::WritePng(RegionOverlay::Draw(skin, RegionOverlay::Load(regionsPath), regular),
                            reviewDir + "/bitmap-5555-regions.png");
    BitmapEncoder::WritePng(PreviewComposer::Draw(skin, regular), reviewDir + "/editor-preview.png");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <generated .cpp> <review folder> <skin regions .csv> [<resource script .rc>]\n",
                     argv[0]);
        return 2;
    }
    // Stays 1 if Run throws, so the caller sees a failure; wrong usage gives 2 instead.
    int status = 1;
    try {
        // With four arguments argv[4] is the null pointer that ends the list, and a std::string
        // must not be built from it.
        status = Run(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thrumvane-artwork: %s\n", e.what());
    }
    // Fontconfig is shut down only after Run has ended, by return or by exception, when its two
    // FontFace objects are already destroyed. Keep the fonts out of main's own scope for that
    // reason.
    FcFini();
    return status;
}

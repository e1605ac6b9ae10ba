// Bakes the interface font's atlas at build time, from the font the game
// finds through fontconfig:
//   tarvello_font_atlas OUT.atlas
// The game reads the file on its first start instead of baking the atlas
// before its first frame.

#include "platform/render/Font.h"
#include "platform/render/FontLookup.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.atlas\n", argv[0]);
        return 2;
    }
    std::string error;
    const std::string font = tv::findFontFile(tv::kInterfaceFontFamily, &error);
    if (font.empty() || !tv::Font::writeAtlasFile(font, argv[1], &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

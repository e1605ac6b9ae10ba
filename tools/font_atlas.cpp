// Bakes the interface font's atlas at build time:
//   tarvello_font_atlas FONT.ttf OUT.atlas
// The game reads the file on its first start instead of baking the atlas
// before its first frame.

#include "platform/render/Font.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT.ttf OUT.atlas\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!tv::Font::writeAtlasFile(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// Writes the game's icons for installing: tarvello.svg and one
// tarvello-N.png per size given, into the folder given.
//
//   make_icons DIR SIZE...

#include "app/AppIcon.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Returns 2 for bad arguments and 1 for a failed write. The folder must already exist, as nothing
// here creates it.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR SIZE...\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::ofstream svg(dir + "/tarvello.svg", std::ios::trunc);
    svg << tv::appIconSvg();
    // A failed open also shows up here, because the stream keeps its error state through the
    // write.
    if (!svg.flush()) {
        std::fprintf(stderr, "%s: cannot write %s/tarvello.svg\n", argv[0], dir.c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // Text that is not a number becomes 0 and is refused here; files already written for
        // earlier sizes stay.
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: icon size %s is not from 16 to 1024\n", argv[0], argv[i]);
            return 2;
        }
        const std::string file = dir + "/tarvello-" + std::to_string(size) + ".png";
        // Four bytes a pixel with no row padding: size 48 gives a stride of 192.
        if (!stbi_write_png(file.c_str(), size, size, 4, tv::drawAppIcon(size).data(), size * 4)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    return 0;
}

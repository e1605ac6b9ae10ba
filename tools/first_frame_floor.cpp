// The floor a first frame compares with: a window with a GLES 3 context,
// one clear and one swap, through the same window code as the game.
//   tarvello_first_frame_floor [WxH]
// Prints the seconds from the start of main to the end of that swap.

#include "platform/input/SdlWindow.h"
#include "platform/render/GlApi.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    tv::WindowOptions options;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &options.size.x, &options.size.y) != 2) {
        std::fprintf(stderr, "usage: %s [WxH]\n", argv[0]);
        return 2;
    }
    std::string error;
    auto window = tv::SdlWindow::open(options, &error);
    if (!window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    glClearColor(0.62f, 0.80f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->swap();
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}

// The floor a game frame compares with: a window with a GLES 3 context that
// only clears and swaps, through the same window code as the game.
//   tarvello_first_frame_floor [WxH [SECONDS]]
// Prints the seconds from the start of main to the end of the first swap;
// with SECONDS, then clears and swaps at 60 frames a second for that long
// and prints the process's CPU milliseconds per frame (every thread).

#include "platform/input/SdlWindow.h"
#include "platform/render/GlApi.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void clearAndSwap(tv::SdlWindow& window) {
    glClearColor(0.62f, 0.80f, 0.93f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window.swap();
}

} // namespace

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    tv::WindowOptions options;
    double seconds = 0.0;
    if ((argc > 1 && std::sscanf(argv[1], "%dx%d", &options.size.x, &options.size.y) != 2) ||
        (argc > 2 && std::sscanf(argv[2], "%lf", &seconds) != 1) || argc > 3) {
        std::fprintf(stderr, "usage: %s [WxH [SECONDS]]\n", argv[0]);
        return 2;
    }
    std::string error;
    auto window = tv::SdlWindow::open(options, &error);
    if (!window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    clearAndSwap(*window);
    std::printf("first_frame_seconds %.6f\n", std::chrono::duration<double>(Clock::now() - started).count());
    if (seconds <= 0.0)
        return 0;
    const double cpuBefore = processCpuSeconds();
    const auto loopStart = Clock::now();
    long frames = 0;
    for (auto next = loopStart; std::chrono::duration<double>(Clock::now() - loopStart).count() < seconds;) {
        clearAndSwap(*window);
        ++frames;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    std::printf("cpu_ms_per_frame %.3f over %ld frames\n",
                (processCpuSeconds() - cpuBefore) * 1000.0 / frames, frames);
    return 0;
}

// The program in a browser page. The page passes the flags it takes from
// its address as the command line; the browser's animation frames drive the
// loop (one frame each, nothing waits); the page's window.tarvello calls in
// through the exported functions below.

#include "app/Application.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/core/Engine.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where the page mounts the folder it keeps in IndexedDB.
constexpr const char* kSaveDir = "/tarvello/save";
// The steps window.tarvello.runScript hands over join this script.
constexpr const char* kStepsFile = "/tmp/tarvello-steps.json";

struct Page {
    std::unique_ptr<tv::Application> app;
    double lastFrame = 0.0;
    bool firstFrameShown = false;
    bool scriptPending = false;
    std::string text; // the last string handed to the page
    // How long each of the last frames kept the program busy, in ms.
    std::array<double, 240> work{};
    size_t frames = 0;
};

Page& page() {
    static Page instance;
    return instance;
}

void frame(void*) {
    Page& p = page();
    const double now = emscripten_get_now();
    const double elapsed = p.lastFrame > 0.0 ? (now - p.lastFrame) / 1000.0 : 1.0 / 60.0;
    p.lastFrame = now;
    p.app->runPresentedFrame(elapsed);
    p.work[p.frames++ % p.work.size()] = emscripten_get_now() - now;
    // The back key quits, as it closes the app on a phone: the game saves,
    // the loop stops and the page leaves.
    if (p.app->engine().quitRequested()) {
        p.app->setFocus(false);
        emscripten_cancel_main_loop();
        EM_ASM({ Module.onQuit(); });
        return;
    }
    if (!p.firstFrameShown) {
        p.firstFrameShown = true;
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
    if (!p.scriptPending)
        return;
    if (const std::string error = p.app->scriptError(); !error.empty()) {
        p.scriptPending = false;
        p.app->abandonScript();
        EM_ASM({ Module.onScriptDone(UTF8ToString($0)); }, error.c_str());
    } else if (p.app->scriptDone()) {
        p.scriptPending = false;
        EM_ASM({ Module.onScriptDone(""); });
    }
}

} // namespace

extern "C" {

// The state dump as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tarvello_dump() {
    Page& p = page();
    p.text = p.app ? p.app->dumpText() : "{}";
    return p.text.c_str();
}

// Appends the steps (a JSON array, as in a script file); "" when taken,
// else why they were refused. The page hears of their end through
// Module.onScriptDone.
EMSCRIPTEN_KEEPALIVE const char* tarvello_run_script(const char* json) {
    Page& p = page();
    tv::ScriptParseResult parsed = tv::parseScript(json ? json : "");
    if (!p.app)
        p.text = "the game is not running";
    else if (p.scriptPending)
        p.text = "steps are already running";
    else if (!parsed.ok())
        p.text = parsed.error;
    else {
        p.text.clear();
        p.app->appendScript(std::move(parsed.steps));
        p.scriptPending = true;
    }
    return p.text.c_str();
}

// The median time a frame kept the program busy, over the last few
// seconds of frames, in ms (the page's stats, for benchmarks).
EMSCRIPTEN_KEEPALIVE double tarvello_frame_work_ms() {
    Page& p = page();
    const size_t n = std::min(p.frames, p.work.size());
    if (n == 0)
        return 0.0;
    std::vector<double> last(p.work.begin(), p.work.begin() + static_cast<long>(n));
    std::nth_element(last.begin(), last.begin() + static_cast<long>(n / 2), last.end());
    return last[n / 2];
}

// The page was hidden (visible 0) or shown again. While hidden the browser
// runs no animation frames, so no game time passes; the time away is not
// counted as a frame on return.
EMSCRIPTEN_KEEPALIVE void tarvello_set_visible(int visible) {
    Page& p = page();
    if (!p.app)
        return;
    p.app->setFocus(visible != 0);
    if (visible)
        p.lastFrame = emscripten_get_now();
}
}

int main(int argc, char** argv) {
    std::ofstream(kStepsFile) << "[]";
    std::vector<const char*> args(argv, argv + argc);
    args.insert(args.end(), {"--save-dir", kSaveDir, "--script", kStepsFile});
    tv::ParsedOptions parsed = tv::parseOptions(static_cast<int>(args.size()), args.data());
    if (parsed.exitCode || parsed.command != tv::AppCommand::Play) {
        EM_ASM({ Module.onStartFailed("the page's parameters were refused"); });
        return parsed.exitCode.value_or(2);
    }
    Page& p = page();
    p.app = std::make_unique<tv::Application>(std::move(parsed.options));
    if (const int code = p.app->startWindowed(); code != 0) {
        EM_ASM({ Module.onStartFailed("the game could not start"); });
        return code;
    }
    // 0: the browser's own frame rate; the call returns and the page lives on.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return 0;
}

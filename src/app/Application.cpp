#include "app/Application.h"

#include "app/MemoryReport.h"
#include "app/Presentation.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "app/StoreFlush.h"
#include "app/TimingReport.h"
#include "fog/FowDemo.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/input/SdlWindow.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Gallery.h"
#include "platform/render/Renderer.h"
#include "platform/services/DesktopAds.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/Haptics.h"
#include "platform/services/JsonRemoteVariables.h"
#include "platform/services/JsonlAnalytics.h"
#include "platform/services/ManualClock.h"
#include "platform/services/Random.h"
#include "platform/services/SaveDirectory.h"
#include "platform/services/SaveFolder.h"
#include "platform/services/SdlRumbleBackend.h"
#include "platform/services/SystemClock.h"
#include "platform/services/WebVibration.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiSystem.h"
#include "profile/SaveSystem.h"
#include "worlds/Worlds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iostream>
#include <thread>

namespace tv {

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
// The gallery, the fog demo and the tools lay out worlds of their own, numbered
// apart from the ones a player reaches.
constexpr int kGalleryWorld = 99;
constexpr int kFogDemoWorld = 98;
constexpr int kToolWorld = 97;
// Shown in place of the game when its data cannot be used.
constexpr int kDataErrorWorld = 96;
// The window setting F11 switches, kept in the save store beside the game's keys.
constexpr const char* kFullscreenKey = "Fullscreen";

// Lets the services' own time pass with game time, between frames.
class ServiceClockModule : public EngineModule {
public:
    // Neither pointer is owned and either may be null: the clock is null when the run follows the
    // system clock, and then only the remote variables advance here.
    ServiceClockModule(ManualClock* clock, JsonRemoteVariables* remote) : clock_(clock), remote_(remote) {}
    void beginFrame(Engine& engine) override {
        if (clock_)
            clock_->advance(engine.deltaTime());
        if (remote_)
            remote_->advance(engine.deltaTime());
    }

private:
    ManualClock* clock_;
    JsonRemoteVariables* remote_;
};

// What is neither int32_t nor float is taken to be a string. A further alternative in PrefValue
// needs its own branch, or std::get throws std::bad_variant_access.
nlohmann::json prefValueJson(const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* f = std::get_if<float>(&v))
        return *f;
    return std::get<std::string>(v);
}

} // namespace

std::string defaultDataDir() {
#ifdef __EMSCRIPTEN__
    // Packaged with the program at a path of the web build's own.
    return TARVELLO_WEB_DATA_DIR;
#endif
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec)
        return "data";
    // Installed: PREFIX/bin/tarvello with PREFIX/share/tarvello/data; in the
    // build tree the data sits beside the program.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "tarvello" / "data";
    const fs::path beside = exe.parent_path() / "data";
    if (!fs::is_directory(installed, ec) && fs::is_directory(beside, ec))
        return beside.string();
    return installed.string();
}

namespace {

// The font atlas the build bakes: beside the program in the build tree,
// PREFIX/share/tarvello/font.atlas once installed (found as the data is).
std::string builtFontAtlas() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec)
        return {};
    const fs::path beside = exe.parent_path() / "font.atlas";
    if (fs::is_regular_file(beside, ec))
        return beside.string();
    return (exe.parent_path().parent_path() / "share" / "tarvello" / "font.atlas").string();
}

} // namespace

struct Application::Parts {
    // Held for the whole run, let go last.
    std::unique_ptr<SaveFolderLock> folderLock;
    Engine engine;
    std::unique_ptr<SqlitePreferenceStore> prefs;
    std::unique_ptr<LocalClock> clock;
    ManualClock* manualClock = nullptr;
    std::unique_ptr<Random> random;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<JsonRemoteVariables> remote;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<JsonlAnalytics> analytics;
    std::unique_ptr<DesktopAds> ads;
    std::unique_ptr<AudioService> audio;
    // The window's sound device, opening on a thread of its own after the
    // first frame: a sound server can take a tenth of a second to answer,
    // and the frames and taps after the first must not wait for it.
    std::future<std::unique_ptr<SdlAudioBackend>> audioOpening;
    std::unique_ptr<ServiceClockModule> serviceClock;
    std::unique_ptr<ScriptRunner> script;
    std::unique_ptr<FrameFlushedStore> frameStore;
    std::unique_ptr<TimedStore> timedStore;
    TimingFigures timing;
    UiSystem ui;
    Presentation presentation;
    std::filesystem::path saveDir;
    // The file of a screenshot step whose frame has not been checked yet.
    std::string screenshotStep;
    std::unique_ptr<MemoryReport> memoryReport;
    // Game time run since the script finished, and whether the closing
    // screenshot was asked for (a windowed run with --seconds).
    double sinceScript = 0.0;
    bool screenshotTaken = false;
    // The window's sound device has been asked for (after the first frame).
    bool audioOpened = false;
    // Why the game data cannot be used; empty when it can.
    std::string dataError;
};

Application::Application(AppOptions options)
    : options_(std::move(options)), parts_(std::make_unique<Parts>()) {}

Application::~Application() {
    // SDL is not shut down under a sound device still opening.
    if (parts_->audioOpening.valid())
        parts_->audioOpening.wait();
    parts_->engine.shutdown();
}

int Application::setUp() {
    if (!options_.timingReport.empty()) {
        parts_->engine.phaseTimes().enable(Phase::StartUp);
        parts_->timing.mainStarted = options_.mainStarted;
    }
    // A bad script is refused before anything runs or touches the save.
    ScriptParseResult script;
    if (const int code = loadScriptFile(script); code != 0)
        return code;
    // The interface's font and icons are made while the store and the window open.
    if (needsRendering(script))
        parts_->presentation.startMakingArt(cacheDirectory(), builtFontAtlas());
    if (const int code = openSaveStore(); code != 0)
        return code;
    // The level files are read while the window opens, which mostly waits
    // on the display and the GL driver; nothing reads them before they are
    // registered below. With nothing to open they are read in place.
    std::future<GameDataLoad> gameData =
        std::async(needsRendering(script) ? kBesideStart : std::launch::deferred, &loadGameData,
                   options_.dataDir.empty() ? defaultDataDir() : options_.dataDir,
                   chooseCacheDirectory(SaveDirectorySources::fromEnvironment(options_.saveDir)));
    startServices();
    if (const int code = openPresentation(script); code != 0)
        return code;
    startScript(std::move(script));
    startInterface();
    registerDumpSections();
    const std::string dataError = registerGameWorlds(parts_->engine, gameData.get());
    if (!dataError.empty()) {
        parts_->dataError = dataError;
        parts_->engine.registerWorld(kDataErrorWorld,
                                     [dataError](World& world) { buildDataErrorWorld(world, dataError); });
    }
    return 0;
}

std::string Application::cacheDirectory() const {
    return chooseCacheDirectory(SaveDirectorySources::fromEnvironment(options_.saveDir)).string();
}

int Application::loadScriptFile(ScriptParseResult& script) const {
    if (options_.script.empty())
        return 0;
    script = loadScript(options_.script);
    if (script.ok())
        return 0;
    reportError("script %s refused: %s", options_.script.c_str(), script.error.c_str());
    return 2;
}

int Application::openSaveStore() {
    Parts& p = *parts_;
    const SaveDirectory dir = resolveSaveDirectory(SaveDirectorySources::fromEnvironment(options_.saveDir));
    if (!dir.ok()) {
        reportError("%s", dir.error.c_str());
        return 1;
    }
    p.saveDir = dir.path;
    // Runs kept in memory (the solver's trials) neither take the folder nor touch its files.
    if (!options_.scratchStore) {
        SaveFolderLock::Result locked = SaveFolderLock::acquire(p.saveDir);
        if (locked.heldElsewhere) {
            reportError("Tarvello is already running with the save folder %s; close that game first "
                        "(or give this one another --save-dir)",
                        p.saveDir.c_str());
            return 1;
        }
        if (!locked.lock) {
            reportError("%s", locked.error.c_str());
            return 1;
        }
        p.folderLock = std::move(locked.lock);
        for (const std::string& name : saveFolderFileNames()) {
            if (std::string error; !setAsideUnlessRegular(p.saveDir / name, error)) {
                reportError("%s", error.c_str());
                return 1;
            }
        }
    }

    // Headless, or with a given start, the clock moves with game time.
    if (options_.headless || options_.clock) {
        const int64_t start = options_.clock ? *options_.clock : SystemClock().now();
        auto manual = std::make_unique<ManualClock>(start);
        p.manualClock = manual.get();
        p.clock = std::move(manual);
    } else {
        p.clock = std::make_unique<SystemClock>();
    }

    auto opened = options_.scratchStore ? SqlitePreferenceStore::openScratch()
                                        : SqlitePreferenceStore::open(p.saveDir, *p.clock);
    if (!opened.store) {
        reportError("cannot open the save store in %s: %s", p.saveDir.c_str(), opened.error.c_str());
        return 1;
    }
    p.prefs = std::move(opened.store);
    if (options_.level)
        p.prefs->setInt("Lvl", *options_.level);
    return 0;
}

void Application::startServices() {
    Parts& p = *parts_;
    p.random = std::make_unique<Random>(options_.seed);
#ifdef __EMSCRIPTEN__
    p.haptics = std::make_unique<Haptics>(std::make_unique<WebVibration>());
#else
    p.haptics = std::make_unique<Haptics>(options_.headless ? nullptr : std::make_unique<SdlRumbleBackend>());
#endif
    p.remote = options_.remoteConfig.empty()
                   ? std::make_unique<JsonRemoteVariables>()
                   : std::make_unique<JsonRemoteVariables>(options_.remoteConfig, options_.remoteReadyAfter);

    Services& s = p.engine.services();
    s.clock = p.clock.get();
    s.random = p.random.get();
    s.haptics = p.haptics.get();
    s.prefs = p.prefs.get();
    if (p.engine.phaseTimes().enabled()) {
        p.timedStore = std::make_unique<TimedStore>(*p.prefs, p.engine.phaseTimes());
        s.prefs = p.timedStore.get();
    }
    s.remote = p.remote.get();
    p.notifications = std::make_unique<DesktopNotifications>(p.saveDir, *p.clock, !options_.headless);
    s.notifications = p.notifications.get();
    p.engine.addModule(p.notifications.get());
    p.analytics = std::make_unique<JsonlAnalytics>(p.saveDir, [this] { return parts_->engine.time(); });
    s.analytics = p.analytics.get();
    p.ads = std::make_unique<DesktopAds>(p.engine, parseAdsMode(options_.ads).value_or(AdsMode::Available));
    s.ads = p.ads.get();
    // Headless runs never open a device; without one the game plays
    // silently. A window's device opens after the first frame (frame()),
    // which needs no sound and should not wait for one.
    p.audio = std::make_unique<AudioService>(nullptr, [this] { return parts_->engine.time(); });
    s.audio = p.audio.get();

    p.serviceClock = std::make_unique<ServiceClockModule>(p.manualClock, p.remote.get());
    p.engine.addModule(p.serviceClock.get());
    if (options_.flushEachFrame) {
        p.frameStore = std::make_unique<FrameFlushedStore>(*s.prefs, [] { SaveSystem::WriteProfile(); });
        s.prefs = p.frameStore.get();
        p.engine.addModule(p.frameStore.get());
    }
}

int Application::openPresentation(const ScriptParseResult& script) {
    Parts& p = *parts_;
    if (!needsRendering(script))
        return 0;
    if (!options_.headless && !displayAvailable()) {
        reportError("no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with "
                    "--headless to play offscreen, e.g. tarvello --headless --seconds 5 "
                    "--screenshot shot.png");
        return 1;
    }
    std::string error;
    // The window comes back the way the player left it: F11 switches fullscreen.
    PreferenceStore* store = p.prefs.get();
    const bool fullscreen = store && store->getInt(kFullscreenKey, 0) != 0;
    auto keep = [store](bool on) {
        if (store)
            store->setInt(kFullscreenKey, on ? 1 : 0);
    };
    if (!p.presentation.openWindow({options_.width, options_.height}, options_.headless, &error, fullscreen,
                                   keep)) {
        reportError("cannot open the %s: %s", options_.headless ? "offscreen surface" : "window",
                    error.c_str());
        // Headless, the run goes on without pictures.
        return options_.headless ? 0 : 1;
    }
    p.engine.addModule(p.presentation.windowModule());
    return 0;
}

void Application::startScript(ScriptParseResult script) {
    if (options_.script.empty())
        return;
    Parts& p = *parts_;
    ScriptHooks hooks;
    // The hooks capture this and look parts_ up when a step runs, so they may use parts that are
    // set up after the runner, such as the interface's projection.
    hooks.dump = [this](const std::string& file) { return writeDump(file); };
    // A request is only noted here; whether the picture was written is known after the frame. The
    // file name is kept so that checkScreenshotStep can ask then.
    hooks.screenshot = [this](const std::string& file) {
        parts_->presentation.requestScreenshot(file);
        parts_->screenshotStep = file;
    };
    hooks.findVisible = [this](World& world, const std::string& name) {
        // Interface objects first, then world objects the map's taps find by their colliders.
        if (std::optional<ScreenRect> rect = visibleWidgetRect(world, name, parts_->ui.projection()))
            return rect;
        return visibleWorldObjectRect(world, name, parts_->ui.projection());
    };
    // Rounds to whole seconds, halves away from zero: 1.5 jumps 2 seconds and 0.4 none. With the
    // system clock the step does nothing.
    hooks.advanceClock = [this](double seconds) {
        if (parts_->manualClock)
            parts_->manualClock->jump(static_cast<int64_t>(std::llround(seconds)));
    };
    p.script = std::make_unique<ScriptRunner>(std::move(script.steps), std::move(hooks));
    p.engine.addModule(p.script.get());
}

void Application::startInterface() {
    Parts& p = *parts_;
    // The ad screens take the input while they show, before the interface sees it.
    p.engine.addModule(p.ads.get());
    // After the script runner: the interface routes the input the script fed.
    p.engine.addModule(&p.ui);
    p.ui.setProjection([this](glm::vec3 point) -> std::optional<glm::vec2> {
        World* world = parts_->engine.world();
        Camera* camera = world ? findMainCamera(*world) : nullptr;
        if (!camera)
            return std::nullopt;
        const glm::vec3 screen =
            camera->worldToScreenPoint(point, glm::vec2(parts_->engine.input().screenSize()));
        if (screen.z <= 0.0f)
            return std::nullopt;
        return glm::vec2(screen);
    });
    if (p.presentation.windowModule()) {
        std::string error;
        if (p.presentation.openRenderer(p.ui, cacheDirectory(), builtFontAtlas(), &error))
            p.engine.addModule(p.presentation.rendererModule());
        else
            reportError("cannot start the renderer: %s", error.c_str());
    }
    if (!options_.memoryReport.empty()) {
        p.memoryReport = std::make_unique<MemoryReport>(p.presentation.renderer());
        p.engine.addModule(p.memoryReport.get());
    }
    // Without a renderer no frame is drawn: the interface is laid out only
    // for the taps and the dump.
    if (const Renderer* renderer = p.presentation.renderer()) {
        p.engine.setDrawnFrames([renderer] { return renderer->willDraw(); });
    } else {
        p.ui.setDrawnFrames([] { return false; });
        p.engine.setDrawnFrames([] { return false; });
    }
    if (options_.gallery) {
        p.engine.registerWorld(kGalleryWorld, [](World& world) { buildGallery(world); });
        p.presentation.showGallery(p.engine);
    }
    if (options_.fogDemo)
        p.engine.registerWorld(kFogDemoWorld, [](World& world) { buildFowDemo(world); });
    if (options_.toolWorld)
        p.engine.registerWorld(kToolWorld, options_.toolWorld);
}

// The engine's own sections; the game's subsystems add theirs with the worlds.
void Application::registerDumpSections() {
    Parts& p = *parts_;
    Engine& e = p.engine;
    StateDump& dump = e.stateDump();
    dump.addSection("world", [&e] { return nlohmann::json(e.activeWorldIndex()); });
    dump.addSection("game_time", [&e] { return nlohmann::json(std::round(e.time() * 1e6) / 1e6); });
    dump.addSection("paused", [&e] { return nlohmann::json(e.paused()); });
    dump.addSection("frame", [&e] { return nlohmann::json(e.frameCount()); });
    dump.addSection("clock", [&p] {
        return nlohmann::json{{"text", formatDateTime(p.clock->now())}, {"epoch", p.clock->now()}};
    });
    dump.addSection("store", [&p] {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : p.prefs->entries())
            out[key] = prefValueJson(value);
        return out;
    });
    dump.addSection("haptics", [&p] {
        nlohmann::json out = nlohmann::json::array();
        for (const std::string& name : p.haptics->pulses())
            out.push_back(name);
        return out;
    });
    dump.addSection("sounds", [&p] { return nlohmann::json(p.audio->played()); });
    dump.addSection("routines", [&e] {
        nlohmann::json out = nlohmann::json::array();
        if (e.world())
            for (const std::string& name : e.world()->routines().runningNames())
                out.push_back(name);
        return out;
    });
    dump.addSection("notifications", [&p] {
        nlohmann::json out = nlohmann::json::array();
        for (const ScheduledNotification& n : p.notifications->scheduled())
            out.push_back({{"channel", n.channel},
                           {"title", n.title},
                           {"text", n.text},
                           {"fire_time", n.fireTime},
                           {"fire_time_text", formatDateTime(n.fireTime)}});
        return out;
    });
    dump.addSection("analytics", [&p] { return nlohmann::json(p.analytics->events()); });
    dump.addSection("ads", [&p] { return p.ads->dumpJson(); });
    dump.addSection("texts", [&e, &p] {
        nlohmann::json out = nlohmann::json::object();
        if (e.world())
            for (const auto& [name, text] : visibleLabelTexts(*e.world(), p.ui.projection()))
                out[name] = text;
        return out;
    });
    dump.addSection("objects", [&e] {
        nlohmann::json out = nlohmann::json::array();
        if (e.world())
            for (Object* o : e.world()->activeObjects())
                out.push_back(o->name());
        return out;
    });
}

// Decided once, from the script as it was loaded: steps added later through appendScript do not
// open a surface. A windowed run needs one in any case.
bool Application::needsRendering(const ScriptParseResult& script) const {
    if (!options_.headless || options_.gallery || !options_.screenshot.empty())
        return true;
    return std::any_of(script.steps.begin(), script.steps.end(),
                       [](const ScriptStep& s) { return s.kind == ScriptStep::Kind::Screenshot; });
}

bool Application::writeDump(const std::string& target) {
    // The dump says itself on stderr why it was not written.
    return parts_->engine.stateDump().write(target);
}

void Application::checkScreenshotStep() {
    Parts& p = *parts_;
    if (p.screenshotStep.empty())
        return;
    // Asked only after the frame, because the request made by the step is served while the frame
    // runs.
    const std::string error = p.presentation.screenshotError();
    if (!error.empty() && p.script)
        p.script->fail("screenshot " + p.screenshotStep + " not written: " + error);
    // Cleared whether or not the picture was written, so one step is judged once and the next
    // frame does not report it again.
    p.screenshotStep.clear();
}

int Application::startWorld() {
    Engine& engine = parts_->engine;
    engine.input().setScreenSize({options_.width, options_.height});
    engine.loadWorldNow(options_.toolWorld           ? kToolWorld
                        : options_.gallery           ? kGalleryWorld
                        : options_.fogDemo           ? kFogDemoWorld
                        : !parts_->dataError.empty() ? kDataErrorWorld
                                                     : options_.world);
    return 0;
}

int Application::finish(int code) {
    // A game without its data has not run, whatever the screen showed.
    if (!parts_->dataError.empty() && !options_.toolWorld && !options_.gallery && !options_.fogDemo &&
        code == 0)
        code = 1;
    // Like the dump, a report asked for and not written fails the run.
    if (std::string error;
        parts_->memoryReport && !parts_->memoryReport->write(options_.memoryReport, &error)) {
        reportError("memory report: %s", error.c_str());
        if (code == 0)
            code = 1;
    }
    // A dump asked for and not written is a run-time error like any other.
    if (!options_.dumpState.empty() && !writeDump(options_.dumpState) && code == 0)
        code = 1;
    // The profile and what else the game wrote reach the file on every way
    // out of a run: a quit, the end of --seconds, a signal.
    SaveSystem::WriteProfile();
    // A run that ends with progress it could not save has failed, whatever it did before.
    Parts& p = *parts_;
    PreferenceStore* store = p.timedStore ? static_cast<PreferenceStore*>(p.timedStore.get()) : p.prefs.get();
    if (p.prefs && !store->flush()) {
        reportError("the progress of this run could not be saved in %s: %s", p.saveDir.c_str(),
                    p.prefs->lastError().c_str());
        if (code == 0)
            code = 1;
    }
    if (!options_.timingReport.empty()) {
        p.timing.gameSeconds = p.engine.time();
        p.timing.frames = p.engine.frameCount();
        p.timing.physicsSteps = p.engine.physicsStepCount();
        p.timing.storeFlushes = p.timedStore ? p.timedStore->flushes() : 0;
        p.timing.storeCommits = p.prefs ? p.prefs->commits() : 0;
        if (std::string error;
            !writeTimingReport(options_.timingReport, p.timing, p.engine.phaseTimes(), &error)) {
            reportError("timing report: %s", error.c_str());
            if (code == 0)
                code = 1;
        }
    }
    return code;
}

void Application::frame(double elapsed) {
    Parts& p = *parts_;
    const Renderer* renderer = p.presentation.renderer();
    const long long drawn = renderer ? renderer->framesDrawn() : 0;
    p.engine.runFrame(elapsed);
    const bool presented = renderer && renderer->framesDrawn() != drawn;
    // Taken before anything else this frame starts, such as the sound device.
    if (presented && !p.timing.firstFrame)
        p.timing.firstFrame = std::chrono::steady_clock::now();
    if (!options_.headless && !p.audioOpened) {
        p.audioOpened = true;
#ifdef __EMSCRIPTEN__
        // No threads in the browser; its audio context opens at once there.
        p.audio->attach(SdlAudioBackend::open());
#else
        p.audioOpening = std::async(std::launch::async, [] { return SdlAudioBackend::open(); });
#endif
    }
    if (p.audioOpening.valid() &&
        p.audioOpening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        p.audio->attach(p.audioOpening.get());
    if (!presented)
        return;
    ++p.timing.framesDrawn;
    p.timing.drawCalls += renderer->stats().drawCalls;
    p.timing.triangles += renderer->stats().triangles;
}

int Application::runHeadless() {
    Parts& p = *parts_;
    startWorld();
    if (p.script) {
        while (!p.script->finished() && p.script->error().empty() && !stopAsked()) {
            frame(kHeadlessFrame);
            checkScreenshotStep();
        }
        if (!p.script->error().empty()) {
            reportError("script: %s", p.script->error().c_str());
            return finish(1);
        }
    }
    long long frames = std::llround(options_.seconds / kHeadlessFrame);
    // The screenshot is of the last frame, so there is at least one.
    if (!options_.screenshot.empty())
        frames = std::max(frames, 1LL);
    for (long long i = 0; i < frames && !stopAsked(); ++i) {
        if (i == frames - 1 && !options_.screenshot.empty())
            p.presentation.requestScreenshot(options_.screenshot);
        frame(kHeadlessFrame);
    }
    if (!options_.screenshot.empty()) {
        const std::string error = p.presentation.screenshotError();
        if (!error.empty()) {
            reportError("screenshot %s not written: %s", options_.screenshot.c_str(), error.c_str());
            return finish(1);
        }
    }
    return finish(0);
}

int Application::runWindowed() {
    startWorld();
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    for (;;) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        if (const std::optional<int> code = windowedFrame(elapsed))
            return *code;
        // Keep to the target frame rate even where vsync is off.
        const double frameBudget = 1.0 / std::max(1, parts_->engine.targetFrameRate());
        const double spent = std::chrono::duration<double>(Clock::now() - now).count();
        PhaseScope waiting(parts_->engine.phaseTimes(), Phase::Waiting);
        if (spent < frameBudget)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(static_cast<int>((frameBudget - spent) * 1000.0)));
    }
}

std::optional<int> Application::windowedFrame(double elapsed) {
    Parts& p = *parts_;
    if (stopAsked())
        return finish(0);
    runPresentedFrame(elapsed);
    if (p.script && !p.script->error().empty()) {
        reportError("script: %s", p.script->error().c_str());
        return finish(1);
    }
    if (!p.script || p.script->finished()) {
        p.sinceScript += elapsed;
        if (options_.secondsGiven && p.sinceScript >= options_.seconds) {
            if (!options_.screenshot.empty() && !p.screenshotTaken) {
                p.presentation.requestScreenshot(options_.screenshot);
                p.screenshotTaken = true;
                return std::nullopt;
            }
            return finish(0);
        }
    }
    return std::nullopt;
}

int Application::startWindowed() {
    if (const int code = setUp(); code != 0)
        return code;
    return startWorld();
}

void Application::runPresentedFrame(double elapsed) {
    frame(elapsed);
    checkScreenshotStep();
}

void Application::setFocus(bool focused) {
    parts_->engine.setFocus(focused);
    // What the focus loss saved reaches the store now: the process may not
    // get another frame (a phone puts a hidden page to sleep).
    if (!focused && parts_->prefs && !parts_->prefs->flush())
        reportWarning("the last changes to the save store were not written");
}

std::string Application::dumpText() const {
    return parts_->engine.stateDump().build().dump();
}

void Application::abandonScript() {
    if (parts_->script)
        parts_->script->abandon();
}

bool Application::stopAsked() {
    Engine& engine = parts_->engine;
    // A stop signal ends the run as the back key does: out of the foreground
    // (the profile is saved, the reminder scheduled), then quit.
    if (stopSignal() != 0 && !engine.quitRequested()) {
        engine.setFocus(false);
        engine.quit();
    }
    return engine.quitRequested();
}

int Application::startHeadless() {
    // Set before setUp, which reads it to choose the clock, the backends and the surface.
    options_.headless = true;
    if (const int code = setUp(); code != 0)
        return code;
    return startWorld();
}

void Application::runHeadlessFrame() {
    frame(kHeadlessFrame);
    checkScreenshotStep();
}

bool Application::scriptDone() const {
    return !parts_->script || parts_->script->finished() || !parts_->script->error().empty();
}

bool Application::scriptOnItsLastWait() const {
    return parts_->script && parts_->script->onItsLastWait();
}

void Application::appendScript(std::vector<ScriptStep> steps) {
    // Without a runner the steps are dropped without a message.
    if (parts_->script)
        parts_->script->append(std::move(steps));
}

std::string Application::scriptError() const {
    return parts_->script ? parts_->script->error() : std::string();
}

WorldProjection Application::interfaceProjection() const {
    return parts_->ui.projection();
}

Engine& Application::engine() {
    return parts_->engine;
}

bool Application::headless() const {
    return options_.headless;
}

void Application::closeFiles() {
    Parts& p = *parts_;
    p.presentation.finishArt();
    p.frameStore.reset();
    p.timedStore.reset();
    p.prefs.reset();
    p.analytics.reset();
    p.notifications.reset();
    p.folderLock.reset();
}

int Application::run() {
    if (const int code = setUp(); code != 0)
        return code;
    // After the window, whose library installs handlers of its own.
    catchStopSignals();
    return options_.headless ? runHeadless() : runWindowed();
}

} // namespace tv

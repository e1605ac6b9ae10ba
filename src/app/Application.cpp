#include "app/Application.h"

#include "app/MemoryReport.h"
#include "app/Presentation.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "app/StoreFlush.h"
#include "fog/FowDemo.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/input/SdlWindow.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Gallery.h"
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
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiSystem.h"
#include "profile/SaveSystem.h"
#include "worlds/Worlds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

// Lets the services' own time pass with game time, between frames.
class ServiceClockModule : public EngineModule {
public:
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

nlohmann::json prefValueJson(const PrefValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v))
        return *i;
    if (const auto* f = std::get_if<float>(&v))
        return *f;
    return std::get<std::string>(v);
}

} // namespace

std::string defaultDataDir() {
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
    std::unique_ptr<ServiceClockModule> serviceClock;
    std::unique_ptr<ScriptRunner> script;
    std::unique_ptr<FrameFlushedStore> frameStore;
    UiSystem ui;
    Presentation presentation;
    std::filesystem::path saveDir;
    // The file of a screenshot step whose frame has not been checked yet.
    std::string screenshotStep;
    std::unique_ptr<MemoryReport> memoryReport;
    // Why the game data cannot be used; empty when it can.
    std::string dataError;
};

Application::Application(AppOptions options)
    : options_(std::move(options)), parts_(std::make_unique<Parts>()) {}

Application::~Application() {
    parts_->engine.shutdown();
}

int Application::setUp() {
    // A bad script is refused before anything runs or touches the save.
    ScriptParseResult script;
    if (const int code = loadScriptFile(script); code != 0)
        return code;
    if (const int code = openSaveStore(); code != 0)
        return code;
    startServices();
    if (const int code = openPresentation(script); code != 0)
        return code;
    startScript(std::move(script));
    startInterface();
    registerDumpSections();
    const std::string dataError =
        registerGameWorlds(parts_->engine, options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
    if (!dataError.empty()) {
        parts_->dataError = dataError;
        parts_->engine.registerWorld(kDataErrorWorld,
                                     [dataError](World& world) { buildDataErrorWorld(world, dataError); });
    }
    return 0;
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
    p.haptics = std::make_unique<Haptics>(options_.headless ? nullptr : std::make_unique<SdlRumbleBackend>());
    p.remote = options_.remoteConfig.empty()
                   ? std::make_unique<JsonRemoteVariables>()
                   : std::make_unique<JsonRemoteVariables>(options_.remoteConfig, options_.remoteReadyAfter);

    Services& s = p.engine.services();
    s.clock = p.clock.get();
    s.random = p.random.get();
    s.haptics = p.haptics.get();
    s.prefs = p.prefs.get();
    s.remote = p.remote.get();
    p.notifications = std::make_unique<DesktopNotifications>(p.saveDir, *p.clock, !options_.headless);
    s.notifications = p.notifications.get();
    p.engine.addModule(p.notifications.get());
    p.analytics = std::make_unique<JsonlAnalytics>(p.saveDir, [this] { return parts_->engine.time(); });
    s.analytics = p.analytics.get();
    p.ads = std::make_unique<DesktopAds>(p.engine, parseAdsMode(options_.ads).value_or(AdsMode::Available));
    s.ads = p.ads.get();
    // Headless runs never open a device; without one the game plays silently.
    p.audio = std::make_unique<AudioService>(options_.headless ? nullptr : SdlAudioBackend::open(),
                                             [this] { return parts_->engine.time(); });
    s.audio = p.audio.get();

    p.serviceClock = std::make_unique<ServiceClockModule>(p.manualClock, p.remote.get());
    p.engine.addModule(p.serviceClock.get());
    if (options_.flushEachFrame) {
        p.frameStore = std::make_unique<FrameFlushedStore>(*p.prefs, [] { SaveSystem::WriteProfile(); });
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
    if (!p.presentation.openWindow({options_.width, options_.height}, options_.headless, &error)) {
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
    hooks.dump = [this](const std::string& file) { return writeDump(file); };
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
        if (p.presentation.openRenderer(
                p.ui, chooseCacheDirectory(SaveDirectorySources::fromEnvironment(options_.saveDir)).string(),
                &error))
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
    if (!p.presentation.rendering())
        p.ui.setDrawnFrames([] { return false; });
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
    const std::string error = p.presentation.screenshotError();
    if (!error.empty() && p.script)
        p.script->fail("screenshot " + p.screenshotStep + " not written: " + error);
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
    if (Parts& p = *parts_; p.prefs && !p.prefs->flush()) {
        reportError("the progress of this run could not be saved in %s: %s", p.saveDir.c_str(),
                    p.prefs->lastError().c_str());
        if (code == 0)
            code = 1;
    }
    return code;
}

int Application::runHeadless() {
    Parts& p = *parts_;
    Engine& engine = p.engine;
    startWorld();
    if (p.script) {
        while (!p.script->finished() && p.script->error().empty() && !stopAsked()) {
            engine.runFrame(kHeadlessFrame);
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
        engine.runFrame(kHeadlessFrame);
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
    Parts& p = *parts_;
    Engine& engine = p.engine;
    startWorld();
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double sinceScript = 0.0;
    bool screenshotTaken = false;
    while (!stopAsked()) {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.runFrame(elapsed);
        checkScreenshotStep();
        if (p.script && !p.script->error().empty()) {
            reportError("script: %s", p.script->error().c_str());
            return finish(1);
        }
        if (!p.script || p.script->finished()) {
            sinceScript += elapsed;
            if (options_.secondsGiven && sinceScript >= options_.seconds) {
                if (!options_.screenshot.empty() && !screenshotTaken) {
                    p.presentation.requestScreenshot(options_.screenshot);
                    screenshotTaken = true;
                    continue;
                }
                break;
            }
        }
        // Keep to the target frame rate even where vsync is off.
        const double frameBudget = 1.0 / std::max(1, engine.targetFrameRate());
        const double spent = std::chrono::duration<double>(Clock::now() - now).count();
        if (spent < frameBudget)
            std::this_thread::sleep_for(
                std::chrono::milliseconds(static_cast<int>((frameBudget - spent) * 1000.0)));
    }
    return finish(0);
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
    options_.headless = true;
    if (const int code = setUp(); code != 0)
        return code;
    return startWorld();
}

void Application::runHeadlessFrame() {
    parts_->engine.runFrame(kHeadlessFrame);
    checkScreenshotStep();
}

bool Application::scriptDone() const {
    return !parts_->script || parts_->script->finished() || !parts_->script->error().empty();
}

bool Application::scriptOnItsLastWait() const {
    return parts_->script && parts_->script->onItsLastWait();
}

void Application::appendScript(std::vector<ScriptStep> steps) {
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

int Application::run() {
    if (const int code = setUp(); code != 0)
        return code;
    // After the window, whose library installs handlers of its own.
    catchStopSignals();
    return options_.headless ? runHeadless() : runWindowed();
}

} // namespace tv

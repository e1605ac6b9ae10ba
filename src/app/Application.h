#pragma once
// The program: sets up the save directory, the store and the services,
// registers the worlds and runs the loop, headless or in a window.

#include "app/Options.h"
#include "platform/ui/UiTree.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class Engine;
struct ScriptParseResult;
struct ScriptStep;

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs to the end; returns the process exit code.
    int run();
    // True for a run without a window: its process may end right after
    // run() once closeFiles() has been called.
    bool headless() const;
    // Closes what holds a file (the store, folding a long log as it closes,
    // the analytics log, the save folder's lock) and waits for the font on
    // its way into the cache; the world and the rest stay in memory for the
    // system to take back. Nothing of the application may be used after it.
    void closeFiles();

    // For tools that drive a headless run frame by frame: sets up and loads
    // the first world (0 when ready, else the exit code), then one frame of
    // 1/60 s per call. The script, if any, runs as in run().
    int startHeadless();
    void runHeadlessFrame();
    // True once the script has run all its steps (or there is none); an
    // error stops it.
    bool scriptDone() const;
    std::string scriptError() const;
    // Where the interface draws world-anchored objects, as taps find them.
    WorldProjection interfaceProjection() const;
    // Every step of the script has begun and its last one, a wait, still
    // runs; steps appended then play as if the script had held them.
    bool scriptOnItsLastWait() const;
    // Steps run after the script's own (a script must have been given; "[]" will do).
    void appendScript(std::vector<ScriptStep> steps);
    Engine& engine();

    // For a loop driven from outside (the browser's animation frames): sets
    // up and loads the first world (0 when ready, else the exit code); then
    // one frame of elapsed seconds per call, shown on screen.
    int startWindowed();
    void runPresentedFrame(double elapsed);
    // Focus lost or regained as the game sees it; a loss also writes the
    // store at once.
    void setFocus(bool focused);
    // The state dump, as JSON text.
    std::string dumpText() const;
    // Drops the rest of the script and its error; later steps run again.
    void abandonScript();

private:
    struct Parts;
    // Start-up, step by step; a non-zero result is the exit code.
    int setUp();
    int loadScriptFile(ScriptParseResult& script) const;
    // Where the font atlas baked at run time is kept.
    std::string cacheDirectory() const;
    int openSaveStore();
    void startServices();
    int openPresentation(const ScriptParseResult& script);
    void startScript(ScriptParseResult script);
    void startInterface();
    int startWorld();
    int runHeadless();
    int runWindowed();
    // One frame of the windowed loop; the exit code once the run is over.
    std::optional<int> windowedFrame(double elapsed);
    int finish(int code);
    // True once the run should end: the game quit, or a stop signal came.
    bool stopAsked();
    bool needsRendering(const ScriptParseResult& script) const;
    void registerDumpSections();
    bool writeDump(const std::string& target);
    // After a frame: a screenshot step whose picture could not be written fails the script.
    void checkScreenshotStep();
    // One frame of the loop, with what the timing report counts of it.
    void frame(double elapsed);

    AppOptions options_;
    std::unique_ptr<Parts> parts_;
};

// The data folder when none is given: PREFIX/share/tarvello/data for the
// program in PREFIX/bin, else the data/ beside the program (the build tree).
std::string defaultDataDir();

} // namespace tv

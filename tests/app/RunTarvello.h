#pragma once
// Runs the real tarvello program headless for end-to-end tests.

#include "app/Options.h"
#include "common/Vocabulary.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tv {
class PreferenceStore;
}

namespace tvtest {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// A fresh empty folder under the system's temporary directory.
std::filesystem::path makeTempDir(const std::string& prefix);

// Runs tarvello with the arguments (each passed as one word).
RunResult runTarvello(const std::vector<std::string>& args);

// Starts tarvello in the background with the arguments and these extra
// environment entries ("NAME=value"); its output goes to `output` (or
// nowhere). Returns the process id, -1 when it could not start.
pid_t launchTarvello(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::filesystem::path& output = {});
// Waits for the process; its exit code, or 128 + the signal that ended it.
int waitTarvello(pid_t pid);

// Writes the store the game will find in save, as a previous run would have left it.
void prepareStore(const std::filesystem::path& save, const std::function<void(tv::PreferenceStore&)>& fill);

void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);
nlohmann::json readJson(const std::filesystem::path& path);

// The catalogue index of a shipped level file ("level_041"); a test failure
// and -1 when the catalogue does not list it.
int catalogueIndexOf(const std::string& file);

inline constexpr int kPlayWorld = tv::worldNumber(tv::WorldIndex::Play);

// Options for an in-process headless run of `world` from dir: its store in
// dir/save, its script dir/script.json, the shipped data and a fixed clock.
// The game's statics go back to a new process's, so each run loads afresh.
tv::AppOptions inProcessRun(const std::filesystem::path& dir, int world);

// The first active component of that type in the engine's world.
template <class T> T* findActive(tv::Engine& engine) {
    for (tv::Object* o : engine.world()->activeObjects())
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace tvtest

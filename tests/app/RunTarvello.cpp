/*
 * Gives tests two ways to run the game. runTarvello, or launchTarvello followed by waitTarvello,
 * starts the built program as a child process, while inProcessRun prepares options for an
 * Application inside the test itself. The remaining helpers set up the save store and files before
 * a run and read the results after it.
 */
#include "RunTarvello.h"

#include "platform/prefs/SqlitePreferenceStore.h"
#include "worlds/Worlds.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace tvtest {

// A failed ASSERT leaves only this function, so the caller carries on. The flush writes the values
// out before the game opens the same store.
void prepareStore(const std::filesystem::path& save, const std::function<void(tv::PreferenceStore&)>& fill) {
    std::filesystem::create_directories(save);
    auto opened = tv::SqlitePreferenceStore::open(save);
    ASSERT_TRUE(opened.store) << opened.error;
    fill(*opened.store);
    ASSERT_TRUE(opened.store->flush());
}

std::filesystem::path makeTempDir(const std::string& prefix) {
    std::random_device rd;
    for (;;) {
        auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        // Returns false when the name is taken, and the loop then draws another number. Other
        // errors throw, so it cannot spin on an unusable folder.
        if (std::filesystem::create_directory(dir))
            return dir;
    }
}

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string quote(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

RunResult runTarvello(const std::vector<std::string>& args) {
    std::string command = quote(TARVELLO_BINARY);
    for (const std::string& a : args)
        command.append(" ").append(quote(a));
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // The result still holds exit code -1 and no output.
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // Death by signal 9 gives 137, the number a shell would report.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

pid_t launchTarvello(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::filesystem::path& output) {
    std::string binary = TARVELLO_BINARY;
    // argv needs writable characters, so the words are copied. The copies must not change once
    // their addresses are taken.
    std::vector<std::string> words = args;
    std::vector<char*> argv{binary.data()};
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> entries = env;
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    // The inherited entries come after the extra ones, as getenv usually returns the first match.
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    const std::string target = output.empty() ? "/dev/null" : output.string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open, so that standard error joins the new target.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

int waitTarvello(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json readJson(const std::filesystem::path& path) {
    // Exceptions are off: a missing or broken file gives a discarded value.
    return nlohmann::json::parse(readFile(path), nullptr, false);
}

int catalogueIndexOf(const std::string& file) {
    const nlohmann::json catalogue =
        readJson(std::filesystem::path(TARVELLO_SOURCE_DATA_DIR) / "catalogue.json");
    const nlohmann::json& levels = catalogue["levels"];
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] == "levels/" + file + ".json")
            return static_cast<int>(i);
    ADD_FAILURE() << file << " is not in the catalogue";
    return -1;
}

tv::AppOptions inProcessRun(const std::filesystem::path& dir, int world) {
    tv::AppOptions options;
    options.headless = true;
    options.world = world;
    options.saveDir = (dir / "save").string();
    options.dataDir = TARVELLO_SOURCE_DATA_DIR;
    options.script = (dir / "script.json").string();
    options.clock = 1798034709;
    // A side effect on the whole process, so call this anew before each Application.
    tv::resetGameForNewRun();
    return options;
}

} // namespace tvtest

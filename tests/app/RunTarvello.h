#pragma once
// Runs the real tarvello program headless for end-to-end tests.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace tvtest {

struct RunResult {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// A fresh empty folder under the system's temporary directory.
std::filesystem::path makeTempDir(const std::string& prefix);

// Runs tarvello with the arguments (each passed as one word).
RunResult runTarvello(const std::vector<std::string>& args);

void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);
nlohmann::json readJson(const std::filesystem::path& path);

} // namespace tvtest

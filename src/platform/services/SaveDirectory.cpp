/*
 * Picks the directory by trying sources in a fixed order, then proves on disk that it can be used.
 * The two choose functions only build paths from the strings they are handed; resolveSaveDirectory
 * takes chooseSaveDirectory's answer, creates the directory if needed and probes it. A failure at
 * any of these steps comes back as a message beside an empty path.
 */
#include "platform/services/SaveDirectory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tv {

namespace fs = std::filesystem;

namespace {

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

SaveDirectory failure(std::string message) {
    return {{}, std::move(message)};
}

// Creating a file is the only test of writability that holds for every user
// (root passes permission checks) and every mount (read-only filesystems).
std::string checkWritable(const fs::path& dir) {
    // mkstemp overwrites the XXXXXX in place, so probe needs a writable buffer and afterwards
    // holds the name to unlink.
    std::string probe = (dir / ".tarvello-write-test-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return "save directory " + dir.string() + " is not writable: " + std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

} // namespace

SaveDirectorySources SaveDirectorySources::fromEnvironment(const std::string& commandLine) {
    return {commandLine, envOrEmpty("XDG_DATA_HOME"), envOrEmpty("HOME"), envOrEmpty("XDG_CACHE_HOME")};
}

SaveDirectory chooseSaveDirectory(const SaveDirectorySources& sources) {
    // Taken as given: a relative path is accepted and no "tarvello" is appended.
    if (!sources.commandLine.empty()) {
        return {fs::path(sources.commandLine), ""};
    }
    // A relative value falls through: "data" with HOME=/home/u gives
    // /home/u/.local/share/tarvello.
    if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute()) {
        return {fs::path(sources.xdgDataHome) / "tarvello", ""};
    }
    if (!sources.home.empty()) {
        return {fs::path(sources.home) / ".local" / "share" / "tarvello", ""};
    }
    return failure("no save directory: HOME is not set; pass --save-dir DIR");
}

fs::path chooseCacheDirectory(const SaveDirectorySources& sources) {
    if (!sources.xdgCacheHome.empty() && fs::path(sources.xdgCacheHome).is_absolute())
        return fs::path(sources.xdgCacheHome) / "tarvello";
    if (!sources.home.empty())
        return fs::path(sources.home) / ".cache" / "tarvello";
    return {};
}

SaveDirectory resolveSaveDirectory(const SaveDirectorySources& sources) {
    SaveDirectory chosen = chooseSaveDirectory(sources);
    if (!chosen.ok()) {
        return chosen;
    }
    const fs::path& dir = chosen.path;
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        return failure("save directory " + dir.string() + " exists and is not a directory");
    }
    // A status that could not be determined also counts as not existing, so creation is tried and
    // its error reported.
    if (!fs::exists(status)) {
        fs::create_directories(dir, ec);
        if (ec) {
            return failure("cannot create save directory " + dir.string() + ": " + ec.message());
        }
    }
    if (std::string problem = checkWritable(dir); !problem.empty()) {
        return failure(problem);
    }
    return chosen;
}

} // namespace tv

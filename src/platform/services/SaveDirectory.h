#pragma once
// Where the player's files live: --save-dir DIR when given, else
// $XDG_DATA_HOME/tarvello, else ~/.local/share/tarvello. Caches go apart.

#include <filesystem>
#include <string>

namespace tv {

// The inputs of the choice, read from the command line and the environment.
struct SaveDirectorySources {
    std::string commandLine;       // --save-dir, empty when not given
    std::string xdgDataHome;       // $XDG_DATA_HOME, ignored unless absolute (as XDG asks)
    std::string home;              // $HOME
    std::string xdgCacheHome = {}; // $XDG_CACHE_HOME, ignored unless absolute

    // The process's environment with the given --save-dir value.
    static SaveDirectorySources fromEnvironment(const std::string& commandLine);
};

struct SaveDirectory {
    std::filesystem::path path; // empty on failure
    std::string error;          // a message for the player when path is empty

    bool ok() const { return error.empty(); }
};

// The directory the sources name, without touching the disk.
SaveDirectory chooseSaveDirectory(const SaveDirectorySources& sources);

// Where files that can be made again go (the font's baked atlas):
// $XDG_CACHE_HOME/tarvello, else ~/.cache/tarvello; empty when neither is
// known, and then nothing is kept.
std::filesystem::path chooseCacheDirectory(const SaveDirectorySources& sources);

// Chooses the directory, creates it with its parents when missing and checks
// that files can be created in it. An error means the game cannot keep the
// player's progress; the caller reports it and exits with code 1.
SaveDirectory resolveSaveDirectory(const SaveDirectorySources& sources);

} // namespace tv

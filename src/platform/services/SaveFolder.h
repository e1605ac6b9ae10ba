#pragma once
// The save folder's own rules, applied before the game reads or writes in it:
//
// - one running game per folder: an exclusive lock on its "tarvello.lock",
//   held for the life of the process. The kernel lets go of it when the
//   process ends, however it ends, so a killed game never blocks the next.
// - every file the game opens there is a regular file: anything else under
//   one of its names (a FIFO, a device, a folder) would hang or misdirect the
//   game, so it is moved aside, with one line on stderr.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class SaveFolderLock {
public:
    static constexpr const char* kFileName = "tarvello.lock";

    struct Result {
        std::unique_ptr<SaveFolderLock> lock; // null when not taken
        bool heldElsewhere = false;           // another running game holds it
        std::string error;                    // why it was not taken
    };

    // Takes the lock of the folder without waiting.
    static Result acquire(const std::filesystem::path& folder);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

// The names of the files the game opens in its save folder.
std::vector<std::string> saveFolderFileNames();

// Moves whatever stands under `file` and is not a regular file (or a link to
// one) aside to file.not-a-file (then -2, -3, ...), saying so on stderr.
// False, with the reason, when it cannot be moved.
bool setAsideUnlessRegular(const std::filesystem::path& file, std::string& error);

} // namespace tv

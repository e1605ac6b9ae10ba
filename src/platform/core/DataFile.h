#pragma once
// Files of data the game is given (levels, the catalogue, tuning, remote
// values, scripts): read whole only when they are regular files of a size the
// game expects, and parsed as JSON that names every key of an object once.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Reads the whole file into `text`. A pipe, a device or a folder is refused
// before anything is read from it, and so is a file of more than maxBytes.
// On refusal `error` is the reason without the path: "cannot be read", "is
// not a regular file" or "is larger than the N-byte limit".
bool readDataFile(const std::filesystem::path& path, size_t maxBytes, std::string& text, std::string& error);

struct StrictJson {
    nlohmann::json value;
    bool ok = false;
    // When refused, why: "line 2, column 7: not valid JSON: unexpected '}';
    // expected string literal", "a number too large to
    // hold" or "/moves/0: the key \"path\" appears twice".
    std::string error;
    // For a key given twice: the object holding it (a JSON pointer, "" for
    // the top) and the key.
    bool repeatedKey = false;
    std::string pointer;
    std::string repeated;
};

// What a file is on its disk, enough to tell that it has not been written
// since it was last looked at (what make and git's index rely on): any write
// moves the change time, which no program can set back.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (following links); none when it cannot be read.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);
// The stamp of the running program's own file; none where it has none.
std::optional<FileStamp> programStamp();

// Stamps of files named relative to one folder, looked up from the folder
// rather than from the root each time (a few hundred level files at a start).
class FolderStamps {
public:
    explicit FolderStamps(const std::filesystem::path& folder);
    ~FolderStamps();
    FolderStamps(const FolderStamps&) = delete;
    FolderStamps& operator=(const FolderStamps&) = delete;

    // As stampOf(folder / relative).
    std::optional<FileStamp> of(const std::string& relative) const;

private:
    int fd_ = -1;
};

// Parses like nlohmann::json::parse, but refuses a key given twice in one
// object (where the plain parser would keep the last one silently).
StrictJson parseStrictJson(std::string_view text);

} // namespace tv

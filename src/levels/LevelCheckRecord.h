#pragma once
// The level files that passed every check of the catalogue read, kept in the
// cache folder so that a later start finding a file unchanged (the same
// stamp) need not read and check it again: the game reads such a level when
// it is first played. The record holds for one program file and one car list;
// a record that is missing, unreadable or made by another program holds
// nothing, and then every file is read and checked as without it.

#include "platform/core/DataFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace tv {

class LevelCheckRecord {
public:
    // A file changed less than this before the run is not recorded: a next
    // change could fall in the same tick of the file system's clock.
    static constexpr int64_t kSettleNs = 2'000'000'000;

    // Where in cacheDir the record of this program for dataDir is kept: one
    // file for each program file and data folder, so that two builds or two
    // data folders used in turn do not undo each other's record.
    static std::filesystem::path fileFor(const std::filesystem::path& cacheDir,
                                         const std::filesystem::path& dataDir);

    // The record kept in `file`; `now` is the wall-clock time of the run, in
    // nanoseconds since 1970. The program's own stamp keys it.
    LevelCheckRecord(std::filesystem::path file, int64_t now);
    // As above with a given program stamp (none: nothing is ever recorded).
    LevelCheckRecord(std::filesystem::path file, int64_t now, std::optional<FileStamp> program);

    // The catalogue's car list has `cars` entries; a record made for another
    // count holds nothing. Call before the questions below.
    void forCarCount(int cars);
    // True when `level` passed with this very stamp; it is then kept.
    bool passed(const std::string& level, const FileStamp& stamp);
    // `level` passed its checks now; recorded when its last change has settled.
    void pass(const std::string& level, const FileStamp& stamp);
    // Writes what this run found, when it found any and that differs from
    // what was read, with only the levels asked about since forCarCount.
    // False when it could not.
    bool write() const;

private:
    std::string header() const;

    std::filesystem::path file_;
    int64_t now_;
    std::optional<FileStamp> program_;
    int cars_ = -1;
    // The first line of the file as read, and its levels.
    std::string readHeader_;
    std::unordered_map<std::string, FileStamp> read_;
    std::unordered_map<std::string, FileStamp> found_;
};

// Nanoseconds since 1970 by the system's wall clock.
int64_t wallClockNs();

} // namespace tv

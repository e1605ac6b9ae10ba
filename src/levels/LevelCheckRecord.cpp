/*
 * Keeps a text file of one header line and one line per level, and tells from it whether a level
 * file still bears the stamp it passed with. The constructor loads the file into read_,
 * forCarCount empties read_ when the header does not match, and passed() and pass() gather in
 * found_ what write() saves.
 */
#include "levels/LevelCheckRecord.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace tv {

namespace {

namespace fs = std::filesystem;

// Ample for a catalogue of several thousand levels.
constexpr size_t kMaxRecordBytes = 4 * 1024 * 1024;

std::string stampText(const FileStamp& s) {
    return std::to_string(s.device) + ' ' + std::to_string(s.inode) + ' ' + std::to_string(s.size) + ' ' +
           std::to_string(s.modifiedNs) + ' ' + std::to_string(s.changedNs);
}

// Takes a number and the one space after it off the front: "12 34 a" yields 12 and leaves "34 a".
// On failure, which includes overflow and a number that ends the line, the text stays as it was.
template <class T> bool readNumber(std::string_view& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + text.size() || *end != ' ')
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()) + 1);
    return true;
}

// "D I S M C path": a stamp and the level's path.
bool readEntry(std::string_view line, std::string& level, FileStamp& stamp) {
    if (!readNumber(line, stamp.device) || !readNumber(line, stamp.inode) || !readNumber(line, stamp.size) ||
        !readNumber(line, stamp.modifiedNs) || !readNumber(line, stamp.changedNs) || line.empty())
        return false;
    // What remains after the five numbers is the path as a whole, so spaces inside it survive.
    level.assign(line);
    return true;
}

} // namespace

fs::path LevelCheckRecord::fileFor(const fs::path& cacheDir, const fs::path& dataDir) {
    std::error_code ec;
    const std::string key =
        fs::read_symlink("/proc/self/exe", ec).string() + '\n' + fs::weakly_canonical(dataDir, ec).string();
    // FNV-1a: a short stable name, not a secret.
    uint64_t hash = 14695981039346656037ull;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    for (const char c : key)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The prefix takes 15 characters, the hash 16 and the terminator 1: 32 in all.
    char name[40];
    std::snprintf(name, sizeof name, "checked-levels-%016llx", static_cast<unsigned long long>(hash));
    return cacheDir / name;
}

int64_t wallClockNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

LevelCheckRecord::LevelCheckRecord(fs::path file, int64_t now)
    : LevelCheckRecord(std::move(file), now, programStamp()) {}

LevelCheckRecord::LevelCheckRecord(fs::path file, int64_t now, std::optional<FileStamp> program)
    : file_(std::move(file)), now_(now), program_(program) {
    if (!program_)
        return;
    std::string text, error;
    if (!readDataFile(file_, kMaxRecordBytes, text, error))
        return;
    std::string_view rest = text;
    bool first = true;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            break; // a last line without its end was cut short: not taken
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // The header is kept as raw text because the car count it must match is not known until
        // forCarCount.
        if (first) {
            readHeader_.assign(line);
            first = false;
            continue;
        }
        std::string level;
        FileStamp stamp;
        // A malformed line is skipped and the others still count; if a level appears twice, the
        // later line wins.
        if (readEntry(line, level, stamp))
            read_[level] = stamp;
    }
}

std::string LevelCheckRecord::header() const {
    return "tarvello checked levels 1; program " + (program_ ? stampText(*program_) : std::string()) +
           "; cars " + std::to_string(cars_);
}

void LevelCheckRecord::forCarCount(int cars) {
    cars_ = cars;
    found_.clear();
    if (readHeader_ != header())
        read_.clear();
}

bool LevelCheckRecord::passed(const std::string& level, const FileStamp& stamp) {
    const auto it = read_.find(level);
    if (it == read_.end() || it->second != stamp)
        return false;
    found_[level] = stamp;
    return true;
}

void LevelCheckRecord::pass(const std::string& level, const FileStamp& stamp) {
    // A file modified 1.5 s before now_ gives 1,500,000,000, below kSettleNs, and is not recorded.
    // A time after now_ gives a negative difference and is not recorded either.
    const bool settled = now_ - stamp.modifiedNs >= kSettleNs && now_ - stamp.changedNs >= kSettleNs;
    // A line break in the path would split its entry in two when the record is read back.
    if (program_ && settled && level.find('\n') == std::string::npos)
        found_[level] = stamp;
}

bool LevelCheckRecord::write() const {
    if (!program_ || found_.empty() || (found_ == read_ && readHeader_ == header()))
        return true;
    std::error_code ec;
    // The error is not looked at here: without the folder the stream below fails to open, and the
    // flush test reports that.
    fs::create_directories(file_.parent_path(), ec);
    // Written aside and renamed over: a reader finds the old record or the new one.
    const fs::path aside = file_.string() + ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(aside, std::ios::trunc);
        out << header() << '\n';
        for (const auto& [level, stamp] : found_)
            out << stampText(stamp) << ' ' << level << '\n';
        // Flushing brings out buffered write errors, such as a full disk, before the old record is
        // replaced.
        if (!out.flush()) {
            fs::remove(aside, ec);
            return false;
        }
    }
    fs::rename(aside, file_, ec);
    if (!ec)
        return true;
    fs::remove(aside, ec);
    return false;
}

} // namespace tv

#pragma once
// The preference store on disk: one SQLite file, prefs.sqlite, in the save
// directory, with the table
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value)
// in WAL mode. Reads are served from a copy loaded at open; writes change the
// copy and reach the file in one transaction at flush(), so a crash loses at
// most the writes since the last flush and never leaves a broken file. The
// log (prefs.sqlite-wal) is kept from one run to the next and folded into the
// file at the end of a run once it is past 1 MiB.
//
// A file that is not a usable store (not SQLite, another schema, failing the
// quick integrity check) is renamed aside to prefs.sqlite.corrupt-YYYYMMDD-HHMMSS
// (never overwritten), one line is logged to stderr and a fresh store starts.

#include "platform/prefs/PrefTable.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalClock.h"

#include <filesystem>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    struct OpenResult {
        // Null when the store could not be opened; error then says why.
        std::unique_ptr<SqlitePreferenceStore> store;
        std::string error;
        // Where an unusable file found at open was moved; empty when none was.
        std::filesystem::path setAside;
    };

    // Opens or creates the store in an existing directory. Never throws; an
    // unusable directory (missing, unwritable, locked) gives an error.
    static OpenResult open(const std::filesystem::path& directory);
    // As above; the clock names the set-aside file.
    static OpenResult open(const std::filesystem::path& directory, const LocalClock& clock);
    // The same store without a file, for runs that are thrown away (the
    // level solver's): nothing reaches a disk, so no write waits for one.
    static OpenResult openScratch();

    // Unflushed writes are dropped, as they would be by a crash.
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    void setInt(const std::string& key, int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;

    int32_t getInt(const std::string& key, int32_t fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;

    bool hasKey(const std::string& key) const override { return table_.has(key); }
    // Empties the store at once for reads; the file is emptied by the next
    // flush, in the same transaction as any writes made after this call.
    void deleteAll() override;
    // Writes everything changed since the last successful flush in one
    // transaction. On failure nothing is written, the changes stay pending
    // for the next flush and lastError() says why.
    bool flush() override;

    std::vector<std::pair<std::string, PrefValue>> entries() const override { return table_.entries(); }

    const std::filesystem::path& path() const { return path_; }
    // Rows found at open with a bad key, kind or value. They are ignored and
    // left in the file until their key is written again or the store cleared.
    int skippedRows() const { return skippedRows_; }
    const std::string& lastError() const { return lastError_; }
    // The flushes that wrote: each committed one transaction, which waited
    // for the disk. A flush with nothing changed makes none.
    long long commits() const { return commits_; }
    // The last flush (or the set-up at open) failed; the writes are kept.
    bool refusing() const override { return !lastError_.empty(); }

private:
    SqlitePreferenceStore(sqlite3* db, std::filesystem::path path);
    void markDirty(const std::string& key);
    // Journal mode and table; a refusing disk leaves them to a later flush.
    bool prepare();
    // Ends the flush's transaction: the one place a flush becomes durable.
    bool commit();
    // After a flush made while holding the file alone (a disk that would not
    // make its shared index), goes back to sharing it when the disk allows.
    void shareAgain();
    // Fills the table from the file; false with a reason when it cannot be read.
    bool load(std::string& reason, bool& corrupt);

    sqlite3* db_;
    std::filesystem::path path_;
    PrefTable table_;
    std::set<std::string> dirty_;
    bool clearPending_ = false;
    bool prepared_ = false;
    bool diskRefused_ = false;
    bool exclusive_ = false;
    int skippedRows_ = 0;
    long long commits_ = 0;
    std::string lastError_;
};

} // namespace tv

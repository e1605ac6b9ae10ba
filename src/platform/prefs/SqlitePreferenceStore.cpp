#include "platform/prefs/SqlitePreferenceStore.h"

#include "platform/core/Diagnostics.h"
#include "platform/services/SystemClock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace tv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','text')), value)";
constexpr const char* kUpsert = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Another instance of the game may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;
// The log is folded into the file at the end of a run past this size, and
// within a run only past SQLite's page count here (16 MiB of 4 KiB pages):
// a frame's write then waits for the disk once, however long the log.
constexpr uintmax_t kFoldLogBytes = 1024 * 1024;
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint=4096";

// Owns a prepared statement for one scope. After a failed prepare the pointer is null, which
// sqlite3_finalize accepts, so early returns need no cleanup.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    // Must stay declared before rc_: members are initialized in this order, and the prepare call
    // that sets rc_ also writes stmt_. The other way round, the null would overwrite the new
    // statement.
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

// The text is fetched before its size because fetching may convert the value, and the size must be
// that of the converted form. Passing the size keeps embedded zero bytes; NULL becomes an empty
// string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// What opening found: a file to use, one to set aside, or a problem that is
// not the file's fault (permissions, locks, disk errors), reported as is.
enum class Verdict { Usable, Unusable, Failed };

struct Finding {
    Verdict verdict;
    std::string reason;
    // The disk refused (full, I/O errors), as opposed to a broken or locked file.
    bool diskRefused = false;
};

bool isDiskRefusal(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

Finding sqliteFailure(sqlite3* db, int rc, const std::string& what) {
    const int primary = rc & 0xff;
    const bool corrupt = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {corrupt ? Verdict::Unusable : Verdict::Failed, what + ": " + message, isDiskRefusal(rc)};
}

Finding checkIntegrity(sqlite3* db) {
    // The first problem is reason enough to set the file aside.
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.prepared()) {
        return sqliteFailure(db, check.prepareCode(), "integrity check");
    }
    const int rc = sqlite3_step(check.get());
    // The check reports damage as rows and a sound file as the single row "ok", so getting no row
    // means the check itself could not run.
    if (rc != SQLITE_ROW) {
        return sqliteFailure(db, rc, "integrity check");
    }
    std::string result = columnText(check.get(), 0);
    if (result != "ok") {
        std::replace(result.begin(), result.end(), '\n', ' '); // it goes into one log line
        return {Verdict::Unusable, "fails the integrity check: " + result};
    }
    return {Verdict::Usable, ""};
}

Finding checkSchema(sqlite3* db) {
    // Gives one row: the number of tables and how many are named prefs. The sum over no tables is
    // NULL, which coalesce turns into 0. Tables besides prefs are tolerated: counts of 2 and 1 go
    // on to the column check.
    Statement tables(
        db, "SELECT count(*), coalesce(sum(name = 'prefs'), 0) FROM sqlite_master WHERE type = 'table'");
    if (!tables.prepared()) {
        return sqliteFailure(db, tables.prepareCode(), "reading the schema");
    }
    const int rc = sqlite3_step(tables.get());
    if (rc != SQLITE_ROW) {
        return sqliteFailure(db, rc, "reading the schema");
    }
    const int tableCount = sqlite3_column_int(tables.get(), 0);
    const int prefsCount = sqlite3_column_int(tables.get(), 1);
    if (tableCount == 0) {
        return {Verdict::Usable, ""}; // an empty database: the table is created next
    }
    if (prefsCount == 0) {
        return {Verdict::Unusable, "an SQLite database without a prefs table"};
    }

    // pk is the column's place in the primary key, counted from 1, and 0 for columns outside it.
    Statement columns(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (!columns.prepared()) {
        return sqliteFailure(db, columns.prepareCode(), "reading the schema");
    }
    const char* expected[] = {"key", "kind", "value"};
    int count = 0;
    bool matches = true;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const std::string name = columnText(columns.get(), 0);
        const bool isKey = sqlite3_column_int(columns.get(), 1) != 0;
        // The count test comes before the array access, so a fourth column ends the match instead
        // of reading past expected. Too few columns are caught after the loop. Types are not
        // compared here; load() judges each row's values.
        matches = matches && count < 3 && name == expected[count] && isKey == (count == 0);
        ++count;
    }
    // The loop also ends on an error. A partial column list must not be taken for a foreign
    // schema, or a merely locked file would be set aside.
    if (step != SQLITE_DONE) {
        return sqliteFailure(db, step, "reading the schema");
    }
    if (!matches || count != 3) {
        return {Verdict::Unusable, "its prefs table has other columns"};
    }
    return {Verdict::Usable, ""};
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

#ifndef __EMSCRIPTEN__
// The system's file layer with one change: a log (WAL) that is already there
// is opened without leave to create it. SQLite syncs the folder after the
// first write to a log it may have created, which in a frame would be a
// second wait for the disk; open() syncs the folder itself instead, once,
// before the run's first write (syncFolder).
int openLog(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
    if ((flags & SQLITE_OPEN_WAL) && (flags & SQLITE_OPEN_CREATE) && name && ::access(name, F_OK) == 0)
        flags &= ~SQLITE_OPEN_CREATE;
    return system->xOpen(system, name, file, flags, outFlags);
}

// The name of that layer for sqlite3_open_v2; null (the system's) if it cannot be had.
const char* storeFiles() {
    static const char* const name = []() -> const char* {
        static sqlite3_vfs vfs;
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system)
            return nullptr;
        vfs = *system;
        vfs.pNext = nullptr;
        vfs.zName = "tarvello-store";
        vfs.pAppData = system;
        vfs.xOpen = openLog;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? vfs.zName : nullptr;
    }();
    return name;
}

// Makes the folder's entries last: the store's file and its log, whatever
// made them. Done at open, so that no frame's write waits for it.
void syncFolder(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#else
const char* storeFiles() {
    return nullptr;
}
#endif

// A WAL file needs its shared-memory index, which a full disk may refuse to
// make (a disk I/O error before a single row is read). Held exclusively, as
// the folder's one running game holds it anyway, the index lives in memory.
constexpr const char* kExclusive = "PRAGMA locking_mode=EXCLUSIVE";

// Opens the file for use, creating it when missing and `create` is set. Its
// journal mode and table are set up by prepare(), which a refusing disk may
// leave for later; until then the connection changes nothing in the file.
DbHandle connect(const fs::path& file, bool exclusive, bool create, Finding& failure) {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, storeFiles());
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        failure = sqliteFailure(raw, rc, "cannot open");
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing folds nothing into the file: a file set aside keeps its bytes,
    // and the log stays for the next run, whose first write then adds to it
    // rather than making it anew (see ~SqlitePreferenceStore).
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (exclusive) {
        exec(raw, kExclusive);
    }
    return db;
}

DbHandle openForUse(const fs::path& file, bool exclusive, std::string& error) {
    Finding failure{Verdict::Failed, ""};
    DbHandle db = connect(file, exclusive, true, failure);
    if (!db)
        error = failure.reason;
    return db;
}

// Opens an existing file and looks at it without changing it; the
// connection is kept in db when the file is usable.
Finding inspect(const fs::path& file, bool exclusive, DbHandle& db) {
    Finding finding{Verdict::Usable, ""};
    db = connect(file, exclusive, false, finding);
    if (!db) {
        return finding;
    }
    finding = checkIntegrity(db.get());
    if (finding.verdict == Verdict::Usable) {
        finding = checkSchema(db.get());
    }
    if (finding.verdict != Verdict::Usable) {
        db.reset();
    }
    return finding;
}

std::string timestamp(int64_t epochSeconds) {
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    // Stays as the result when localtime_r cannot represent the time, so a file name can still be
    // built.
    char text[32] = "00000000-000000";
    if (localtime_r(&t, &local)) {
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    }
    return text;
}

enum class Move { Done, Taken, Failed };

// Renames without ever replacing an existing file.
Move moveNoReplace(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::Taken;
    }
    // Filesystems without hard links: check, then rename.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        return Move::Taken;
    }
    fs::rename(from, to, ec);
    return ec ? Move::Failed : Move::Done;
}

#ifndef __EMSCRIPTEN__
// The bytes of a new store: the table in a file that opens in WAL mode.
// Bytes 18 and 19 of an SQLite file's header are its format's write and read
// versions, 2 for WAL, as the journal-mode switch would write them.
std::string freshImage() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK || !exec(raw, kCreateTable))
        return {};
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(raw, "main", &size, 0);
    if (!bytes)
        return {};
    std::string image(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
    sqlite3_free(bytes);
    if (image.size() < 100)
        return {};
    image[18] = image[19] = 2;
    return image;
}

// Makes a new, empty store in `file`, which does not exist. Set up in place,
// its journal mode and table would cost seven syncs; written whole under
// another name, synced once and moved in, it costs one, and a crash leaves
// either no store or the whole new one. The folder's entry for it reaches the
// disk before any progress does: open() syncs the folder. False, with nothing
// left behind, when it cannot: the store is then set up in place.
bool createFresh(const fs::path& file) {
    const fs::path aside = file.string() + ".new";
    std::error_code ec;
    // What a crash in here left behind, and the log of a store deleted
    // without it: replayed into the new store, it would bring back pages of
    // the old one.
    fs::remove(aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        fs::remove(file.string() + suffix, ec);
    const std::string image = freshImage();
    if (image.empty())
        return false;
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool made =
        ::write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size()) && ::fdatasync(fd) == 0;
    made = ::close(fd) == 0 && made && moveNoReplace(aside, file) == Move::Done;
    if (!made) {
        fs::remove(aside, ec);
        return false;
    }
    // An empty log, there before the folder is synced: the first write
    // then makes no new file.
    const int log = ::open((file.string() + "-wal").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (log >= 0)
        ::close(log);
    return true;
}
#endif

// Moves the file aside, with its WAL and rollback journal (which must not be
// replayed into the fresh store). Returns the new name, or empty on failure.
fs::path setAside(const fs::path& file, int64_t now, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + timestamp(now);
    constexpr int kMaxSuffix = 1000;
    for (int n = 1; n <= kMaxSuffix; ++n) {
        // The first try has no number. If that name is taken, the next ones end in -2, -3 and so
        // on up to -1000; only a taken name leads to another try.
        const fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        const Move moved = moveNoReplace(file, candidate);
        if (moved == Move::Taken) {
            continue;
        }
        if (moved == Move::Failed) {
            error = "cannot rename " + file.string() + " to " + candidate.string();
            return {};
        }
        // The companions take the copy's new name plus their own ending, which is where SQLite
        // looks for them if the copy is opened later.
        for (const char* companion : {"-wal", "-journal"}) {
            const fs::path from = file.string() + companion;
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(from, ec))) {
                continue;
            }
            // An empty one holds nothing (looking at the file may have made it).
            if (fs::is_regular_file(from, ec) && fs::file_size(from, ec) == 0 && fs::remove(from, ec)) {
                continue;
            }
            if (moveNoReplace(from, candidate.string() + companion) != Move::Done) {
                error = "cannot move " + from.string() + " aside";
                return {};
            }
        }
        std::error_code ec;
        fs::remove(file.string() + "-shm", ec); // an index of the WAL, rebuilt from it
        return candidate;
    }
    error = "too many set-aside copies of " + file.string();
    return {};
}

} // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const fs::path& directory) {
    return open(directory, SystemClock());
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const fs::path& directory,
                                                              const LocalClock& clock) {
    OpenResult result;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        result.error = "preference store directory " + directory.string() + " is not a directory";
        return result;
    }
    const fs::path file = directory / kFileName;

    // Two rounds at most: the file found, then a fresh one if it was set aside.
    for (int round = 0; round < 2; ++round) {
        Finding finding{Verdict::Usable, ""};
        bool exclusive = false;
        // A store made just now is known to be usable: no need to look at it.
        bool fresh = false;
#ifndef __EMSCRIPTEN__
        fresh = !fs::exists(fs::symlink_status(file, ec)) && createFresh(file);
#endif
        // The connection that looked at the file goes on to use it.
        DbHandle db;
        if (!fresh && fs::exists(fs::symlink_status(file, ec))) {
            finding = inspect(file, false, db);
            if (finding.verdict == Verdict::Failed && finding.diskRefused) {
                exclusive = true;
                finding = inspect(file, true, db);
            }
        }
        std::unique_ptr<SqlitePreferenceStore> store;
        if (finding.verdict == Verdict::Usable) {
            std::string error;
            if (!db) {
                db = openForUse(file, exclusive, error);
            }
            if (!db) {
                result.error = "cannot open preference store " + file.string() + ": " + error;
                return result;
            }
            store.reset(new SqlitePreferenceStore(db.release(), file));
            store->exclusive_ = exclusive;
            // A disk that refuses to set the file up leaves it for the first
            // flush it takes; the game plays on with the values read.
            if (!store->prepare() && !store->diskRefused_) {
                result.error = "cannot open preference store " + file.string() + ": " + store->lastError_;
                return result;
            }
            bool corrupt = false;
            if (store->load(finding.reason, corrupt)) {
#ifndef __EMSCRIPTEN__
                syncFolder(directory);
                // An empty log (a new store's, or one folded at the end of
                // the last run) gets its header on the first write, synced
                // before the write itself: written now, with an empty
                // change, so that a frame's write waits for the disk once.
                std::error_code sizeError;
                const bool emptyLog = fs::file_size(file.string() + "-wal", sizeError) == 0 || sizeError;
                if (emptyLog && store->prepared_ && !store->exclusive_)
                    exec(store->db_, "PRAGMA user_version=0");
#endif
                result.store = std::move(store);
                return result;
            }
            finding.verdict = corrupt ? Verdict::Unusable : Verdict::Failed;
            store.reset();
        }
        if (finding.verdict == Verdict::Failed || round == 1) {
            result.error = "cannot open preference store " + file.string() + ": " + finding.reason;
            return result;
        }
        std::string error;
        result.setAside = setAside(file, clock.now(), error);
        if (result.setAside.empty()) {
            result.error =
                "preference store " + file.string() + " is unusable (" + finding.reason + ") and " + error;
            return result;
        }
        reportWarning("%s is not a usable preference store (%s); kept it as %s, starting fresh", file.c_str(),
                      finding.reason.c_str(), result.setAside.c_str());
    }
    return result;
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::openScratch() {
    OpenResult result;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK || !exec(raw, "PRAGMA synchronous=OFF") || !exec(raw, kCreateTable)) {
        result.error = std::string("cannot open a scratch preference store: ") +
                       (raw ? sqlite3_errmsg(raw) : "out of memory");
        return result;
    }
    result.store.reset(new SqlitePreferenceStore(db.release(), {}));
    result.store->prepared_ = true; // no journal to set up in memory
    return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, fs::path path) : db_(db), path_(std::move(path)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The log is kept for the next run, unless it has grown long: then it is
    // folded into the file (and emptied), so the next start reads a short one.
    std::error_code ec;
    if (db_ && !path_.empty() && fs::file_size(path_.string() + "-wal", ec) > kFoldLogBytes && !ec)
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

bool SqlitePreferenceStore::load(std::string& reason, bool& corrupt) {
    if (!prepared_) {
        // A new file the disk would not let us give its table holds nothing yet.
        Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
        if (table.prepared() && sqlite3_step(table.get()) == SQLITE_ROW &&
            sqlite3_column_int(table.get(), 0) == 0) {
            return true;
        }
    }
    Statement rows(db_, "SELECT key, kind, value FROM prefs");
    int rc = rows.prepareCode();
    if (rows.prepared()) {
        sqlite3_stmt* s = rows.get();
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_TEXT) {
                ++skippedRows_;
                continue;
            }
            const std::string key = columnText(s, 0);
            const std::string kind = columnText(s, 1);
            const int type = sqlite3_column_type(s, 2);
            if (kind == "int" && type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    table_.set(key, static_cast<int32_t>(v));
                    continue;
                }
            } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                const double v = sqlite3_column_double(s, 2);
                if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
                    table_.set(key, static_cast<float>(v));
                    continue;
                }
            } else if (kind == "float" && type == SQLITE_NULL) {
                // SQLite stores a NaN as NULL.
                table_.set(key, std::numeric_limits<float>::quiet_NaN());
                continue;
            } else if (kind == "text" && type == SQLITE_TEXT) {
                table_.set(key, columnText(s, 2));
                continue;
            }
            ++skippedRows_;
        }
    }
    if (rc == SQLITE_DONE) {
        return true;
    }
    const Finding failure = sqliteFailure(db_, rc, "reading the store");
    reason = failure.reason;
    corrupt = failure.verdict == Verdict::Unusable;
    return false;
}

bool SqlitePreferenceStore::commit() {
    if (!exec(db_, "COMMIT"))
        return false;
#ifdef __EMSCRIPTEN__
    // The file lives in the browser's memory until the page copies it to
    // IndexedDB: each commit asks for that copy.
    EM_ASM({
        if (Module.onStoreCommitted)
            Module.onStoreCommitted();
    });
#endif
    return true;
}

void SqlitePreferenceStore::markDirty(const std::string& key) {
    // Only the key is noted; flush() takes the value from table_, so several writes to one key
    // become one row holding the last value.
    dirty_.insert(key);
}

void SqlitePreferenceStore::setInt(const std::string& key, int32_t value) {
    // An unchanged value leaves the file as it is: nothing to write.
    if (table_.set(key, value))
        markDirty(key);
}

void SqlitePreferenceStore::setFloat(const std::string& key, float value) {
    if (table_.set(key, value))
        markDirty(key);
}

void SqlitePreferenceStore::setString(const std::string& key, const std::string& value) {
    if (table_.set(key, value))
        markDirty(key);
}

int32_t SqlitePreferenceStore::getInt(const std::string& key, int32_t fallback) const {
    return table_.getInt(key, fallback);
}

float SqlitePreferenceStore::getFloat(const std::string& key, float fallback) const {
    return table_.getFloat(key, fallback);
}

std::string SqlitePreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    return table_.getString(key, fallback);
}

void SqlitePreferenceStore::deleteAll() {
    table_.clear();
    // Earlier dirty keys have just left the table. Keys set from here on are noted again and
    // survive the clear, because flush() deletes before it inserts.
    dirty_.clear();
    clearPending_ = true;
}

bool SqlitePreferenceStore::prepare() {
    if (prepared_) {
        return true;
    }
    // WAL keeps the last committed state readable whatever happens to a
    // writer; FULL makes each commit durable before flush() returns. The
    // browser's file system has no shared memory for WAL's index, and one
    // page is the only writer there: a rollback journal does.
#ifdef __EMSCRIPTEN__
    constexpr const char* kJournal = "PRAGMA journal_mode=DELETE";
    constexpr const char* kMode = "delete";
    constexpr const char* kRefused = "the disk refused its rollback journal";
#else
    constexpr const char* kJournal = "PRAGMA journal_mode=WAL";
    constexpr const char* kMode = "wal";
    constexpr const char* kRefused = "the disk refused its write-ahead log";
#endif
    std::string mode;
    int rc = SQLITE_OK;
    {
        Statement journal(db_, kJournal);
        rc = journal.prepared() ? sqlite3_step(journal.get()) : journal.prepareCode();
        if (rc == SQLITE_ROW) {
            mode = columnText(journal.get(), 0);
        }
    }
    // A journal mode answered but not switched means the disk would not make the log.
    const bool noLog = rc == SQLITE_ROW && mode != kMode;
    if (rc != SQLITE_ROW || noLog || !exec(db_, "PRAGMA synchronous=FULL") || !exec(db_, kAutoCheckpoint) ||
        !exec(db_, kCreateTable)) {
        diskRefused_ = noLog || isDiskRefusal(sqlite3_extended_errcode(db_));
        lastError_ = std::string("cannot prepare the store: ") + (noLog ? kRefused : sqlite3_errmsg(db_));
        return false;
    }
    prepared_ = true;
    return true;
}

bool SqlitePreferenceStore::flush() {
    if (!clearPending_ && dirty_.empty()) {
        return true;
    }
    const auto fail = [this](const std::string& what) {
        lastError_ = what + ": " + sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        return false;
    };
    if (db_ == nullptr) {
        std::string error;
        db_ = openForUse(path_, true, error).release();
        if (db_ == nullptr) {
            lastError_ = "cannot open the store again: " + error;
            return false;
        }
    }
    if (!prepare()) {
        return false;
    }
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        return fail("cannot start the write");
    }
    if (clearPending_ && !exec(db_, "DELETE FROM prefs")) {
        return fail("cannot clear the store");
    }
    {
        Statement upsert(db_, kUpsert);
        if (!upsert.prepared()) {
            return fail("cannot prepare the write");
        }
        sqlite3_stmt* s = upsert.get();
        for (const std::string& key : dirty_) {
            const auto it = table_.values().find(key);
            if (it == table_.values().end()) {
                continue;
            }
            sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            if (const auto* i = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int(s, 3, *i);
            } else if (const auto* f = std::get_if<float>(&it->second)) {
                sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const auto& text = std::get<std::string>(it->second);
                sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
                sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            if (sqlite3_step(s) != SQLITE_DONE) {
                return fail("cannot write " + key);
            }
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
    if (!commit()) {
        return fail("cannot commit");
    }
    ++commits_;
    dirty_.clear();
    clearPending_ = false;
    lastError_.clear();
    if (exclusive_) {
        shareAgain();
    }
    return true;
}

void SqlitePreferenceStore::shareAgain() {
    // Everything is in the file now; a fresh connection that can make the
    // index lets other programs read the file again while the game runs.
    std::string error;
    DbHandle shared = openForUse(path_, false, error);
    if (!shared) {
        return;
    }
    sqlite3* held = db_;
    db_ = shared.release();
    sqlite3_close_v2(held);
    prepared_ = false;
    if (prepare()) {
        exclusive_ = false;
        return;
    }
    // The disk still will not make the index: back to holding the file alone.
    sqlite3_close_v2(db_);
    db_ = openForUse(path_, true, error).release();
    prepared_ = false;
    if (db_ != nullptr && !prepare()) {
        lastError_.clear(); // everything is saved; the next flush sets it up again
    }
}

} // namespace tv

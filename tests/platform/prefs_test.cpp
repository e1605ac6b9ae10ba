/*
 * Checks the in-memory and the SQLite preference store by what a caller can see: values read back,
 * what a flush keeps, and what open does with a file it cannot use. The typed suite runs the
 * shared behaviour against both; the other tests mostly open the SQLite store in a scratch
 * directory, change it, drop it and open it again. Changes reach the file at flush and not when
 * the store is destroyed, so the place of flush in a test decides what the next open must find.
 * Raw SQL helpers look at the file without going through the store, and the last test kills a
 * forked writer to see that flushes are atomic.
 */
#include "ScratchDir.h"
#include "ZoneGuard.h"

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/ManualClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;
using test::ZoneGuard;

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// needs content has to check for it.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Opening for output cuts the file to nothing first, so writing back fewer bytes than it held
    // really shortens it.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Runs SQL on a file directly, as a player poking at it with sqlite3 would.
void execSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied out so that the message and the connection are both released before the assertion
    // below, which may return.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// The first column of each row of a query, as text.
std::vector<std::string> querySql(const fs::path& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error here, not a new empty database that would
    // hide its absence.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return {"<cannot open>"};
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Taking the length from SQLite keeps text with a NUL inside whole. SQL NULL comes
            // back as a null pointer and is shown as a marker.
            rows.emplace_back(text ? std::string(text, sqlite3_column_bytes(stmt, 0)) : "<null>");
        }
    } else {
        // The error takes the place of a row, so a comparison with the expected rows fails and
        // prints SQLite's own message.
        rows.emplace_back(std::string("<error: ") + sqlite3_errmsg(db) + ">");
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// For files that should be good: a file set aside counts as a failure too. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value, so the result may be null and
// a caller may want to assert on it.
std::unique_ptr<SqlitePreferenceStore> openStore(const fs::path& dir) {
    auto opened = SqlitePreferenceStore::open(dir);
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_TRUE(opened.setAside.empty()) << opened.setAside;
    return std::move(opened.store);
}

std::vector<fs::path> setAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting makes the result comparable.
    std::sort(found.begin(), found.end());
    return found;
}

// Behaviour every store shares, run against both.
template <typename Store> class PreferenceStoreContract : public ::testing::Test {
protected:
    PreferenceStore& store() {
        if constexpr (std::is_same_v<Store, MemoryPreferenceStore>) {
            return memory_;
        } else {
            // Opened on first use, and again on the first use after reopen() has dropped it.
            if (!sqlite_) {
                sqlite_ = openStore(dir_.path());
            }
            return *sqlite_;
        }
    }

    // Flushes and, for the file store, reads everything back from the file.
    void reopen() {
        ASSERT_TRUE(store().flush());
        if constexpr (std::is_same_v<Store, SqlitePreferenceStore>) {
            // Destroys the store that earlier store() references point to, so a test must call
            // store() again after reopen().
            sqlite_.reset();
        }
    }

private:
    ScratchDir dir_;
    MemoryPreferenceStore memory_;
    // Declared after dir_, so it is destroyed first and the file is closed before its directory
    // goes.
    std::unique_ptr<SqlitePreferenceStore> sqlite_;
};

using StoreKinds = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreContract, StoreKinds);

TYPED_TEST(PreferenceStoreContract, ValuesReadBackAsWritten) {
    const std::vector<int32_t> ints = {0, -1, 990, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()};
    // Includes values that a careless conversion loses: negative zero, the smallest denormal, and
    // 0.1f, which has no exact binary form.
    const std::vector<float> floats = {
        0.5f, -0.0f, 1000.0f, 0.1f, FLT_MAX, FLT_TRUE_MIN, -FLT_MIN, std::numeric_limits<float>::infinity()};
    // The explicit length 8 (3 + 1 + 4) keeps the bytes after the NUL. The UTF-8 text is split
    // into pieces because a hex escape takes as many hex digits as follow: "\xAF" joined with "c"
    // would be read as one escape too large for a char.
    const std::vector<std::string> texts = {"",
                                            "Yellow",
                                            "it's \"quoted\"",
                                            std::string("nul\0byte", 8),
                                            "\xC3\x9C"
                                            "n"
                                            "\xC3\xAF"
                                            "c"
                                            "\xC3\xB8"
                                            "de",
                                            std::string(100000, 'x')};
    PreferenceStore& s = this->store();
    for (size_t i = 0; i < ints.size(); ++i) {
        s.setInt("int" + std::to_string(i), ints[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        s.setFloat("float" + std::to_string(i), floats[i]);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        s.setString("text" + std::to_string(i), texts[i]);
    }
    this->reopen();
    // Fetched anew, since for the file store the reference s no longer points to a live object.
    PreferenceStore& back = this->store();
    for (size_t i = 0; i < ints.size(); ++i) {
        // The fallback 7 is not among the written values, so a lost key cannot pass for a kept
        // one.
        EXPECT_EQ(back.getInt("int" + std::to_string(i), 7), ints[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
        const float v = back.getFloat("float" + std::to_string(i), 7.0f);
        EXPECT_EQ(v, floats[i]);
        // -0.0f equals 0.0f, so the comparison above cannot see a lost sign.
        EXPECT_EQ(std::signbit(v), std::signbit(floats[i]));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(back.getString("text" + std::to_string(i), "fallback"), texts[i]);
    }
    // 5 + 8 + 6 = 19 entries: no key was dropped, merged or added.
    EXPECT_EQ(back.entries().size(), ints.size() + floats.size() + texts.size());
}

TYPED_TEST(PreferenceStoreContract, GettersFallBackForAbsentKeysAndOtherKinds) {
    PreferenceStore& s = this->store();
    EXPECT_EQ(s.getInt("Hearts", 5), 5);
    EXPECT_EQ(s.getFloat("PlayerLevelRecordValue3", 1000.0f), 1000.0f);
    EXPECT_EQ(s.getString("PlayerLevelRecordColor3", "Null"), "Null");

    s.setInt("a", 1);
    s.setFloat("b", 2.5f);
    s.setString("c", "3");
    // Kinds are not converted into each other: the int 1 is not read as 1.0f, nor the text "3" as
    // a number.
    EXPECT_EQ(s.getFloat("a", -1.0f), -1.0f);
    EXPECT_EQ(s.getString("a", "none"), "none");
    EXPECT_EQ(s.getInt("b", -1), -1);
    EXPECT_EQ(s.getString("b", "none"), "none");
    EXPECT_EQ(s.getInt("c", -1), -1);
    EXPECT_EQ(s.getFloat("c", -1.0f), -1.0f);

    // Writing another kind replaces the value and its kind.
    s.setString("a", "now text");
    EXPECT_EQ(s.getInt("a", -1), -1);
    EXPECT_EQ(s.getString("a"), "now text");
}

TYPED_TEST(PreferenceStoreContract, HasKeyDeleteAllAndSortedEntries) {
    PreferenceStore& s = this->store();
    EXPECT_FALSE(s.hasKey("UnlockCar3"));
    s.setInt("UnlockCar3", 1);
    s.setString("LastSessionTime", "1/5/2027 12:00:00 AM");
    s.setFloat("PlayerLevelRecordValue0", 12.5f);
    EXPECT_TRUE(s.hasKey("UnlockCar3"));
    EXPECT_FALSE(s.hasKey("unlockcar3")) << "keys are case-sensitive";

    // Entries come back in key order, not in the order written, where UnlockCar3 was first.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"LastSessionTime", PrefValue(std::string("1/5/2027 12:00:00 AM"))},
        {"PlayerLevelRecordValue0", PrefValue(12.5f)},
        {"UnlockCar3", PrefValue(int32_t{1})},
    };
    EXPECT_EQ(s.entries(), expected);

    s.deleteAll();
    EXPECT_FALSE(s.hasKey("UnlockCar3"));
    EXPECT_TRUE(s.entries().empty());
    // The store stays usable after deleteAll, with no flush or reopen in between.
    s.setInt("Lvl", 4);
    EXPECT_EQ(s.getInt("Lvl"), 4);
}

TYPED_TEST(PreferenceStoreContract, NanStaysNan) {
    // Tested apart from the other floats because NaN is not equal to itself. SQLite also turns a
    // bound NaN into NULL, so the file store has to restore it when reading.
    this->store().setFloat("f", std::numeric_limits<float>::quiet_NaN());
    this->reopen();
    EXPECT_TRUE(std::isnan(this->store().getFloat("f", 1.0f)));
}

TEST(MemoryPreferenceStore, FlushCopiesWhatACrashWouldKeep) {
    MemoryPreferenceStore s;
    s.setInt("Lvl", 3);
    EXPECT_TRUE(s.flush());
    s.setInt("Lvl", 4);
    s.setInt("Money", 10);
    EXPECT_EQ(s.flushCount(), 1);
    // The flushed copy is a snapshot: Lvl is still 3 and Money is absent, although both were set
    // afterwards.
    EXPECT_EQ(s.flushedEntries(), (std::vector<std::pair<std::string, PrefValue>>{{"Lvl", int32_t{3}}}));

    s.setFlushFails(true);
    EXPECT_FALSE(s.flush());
    // A failed flush counts as well, so this is the number of attempts, not of successes.
    EXPECT_EQ(s.flushCount(), 2);
    // The failed attempt left the earlier snapshot as it was, with its single entry.
    EXPECT_EQ(s.flushedEntries().size(), 1u);

    s.setFlushFails(false);
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(s.flushedEntries(), s.entries());
}

// Gives each test an empty directory; the file does not exist until the test opens a store or
// writes one itself.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    fs::path file() const { return dir_.path() / "prefs.sqlite"; }
    const fs::path& dir() const { return dir_.path(); }

private:
    ScratchDir dir_;
};

TEST_F(SqlitePreferenceStoreTest, CreatesTheDocumentedFile) {
    {
        auto s = openStore(dir());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->path(), file());
        s->setInt("Lvl", 1);
        ASSERT_TRUE(s->flush());
        // WAL mode is recorded in the database file, so a second connection sees it as well.
        EXPECT_EQ(querySql(file(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    }
    // sqlite_master holds the CREATE statement as it was written, so even a change of spacing in
    // the store's SQL fails here.
    EXPECT_EQ(querySql(file(), "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
                                       "CHECK (kind IN ('int','float','text')), value)"});
    EXPECT_EQ(querySql(file(), "SELECT key || '=' || kind || ':' || value FROM prefs"),
              std::vector<std::string>{"Lvl=int:1"});
}

TEST_F(SqlitePreferenceStoreTest, AFlushWithNothingChangedMakesNoTransaction) {
    auto s = openStore(dir());
    ASSERT_TRUE(s);
    EXPECT_TRUE(fs::exists(file())) << "made whole at open";
    // The .new file must be gone once open returns.
    EXPECT_FALSE(fs::exists(dir() / "prefs.sqlite.new"));
    EXPECT_TRUE(s->flush());
    // Creating the file at open is not counted; commits() starts at zero for the flushes.
    EXPECT_EQ(s->commits(), 0);
    s->setInt("Lvl", 3);
    s->setString("Name", "x");
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(s->commits(), 1) << "one transaction for every change since the last flush";
    // In WAL mode a commit normally appends to this log, so its size shows whether later flushes
    // wrote something.
    const auto log = fs::file_size(dir() / "prefs.sqlite-wal");
    s->setInt("Lvl", 3); // the value it holds
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(s->flush());
    EXPECT_EQ(s->commits(), 1);
    EXPECT_EQ(fs::file_size(dir() / "prefs.sqlite-wal"), log) << "nothing reached the file";
}

TEST_F(SqlitePreferenceStoreTest, TheLogIsKeptBetweenRunsAndFoldedOnceItIsLong) {
    {
        auto s = openStore(dir());
        s->setInt("Lvl", 4);
        ASSERT_TRUE(s->flush());
    }
    // SQLite by default folds the log in and deletes it when the last connection closes, so its
    // presence here is the store's doing.
    ASSERT_TRUE(fs::exists(dir() / "prefs.sqlite-wal")) << "kept for the next run";
    {
        auto s = openStore(dir());
        EXPECT_EQ(s->getInt("Lvl"), 4);
        // Past the fold's size, a frame's worth at a time.
        for (int i = 0; fs::file_size(dir() / "prefs.sqlite-wal") <= 1024 * 1024; ++i) {
            // Eight keys keep the table small while the log grows. A key comes round again after 8
            // steps, with a letter 8 further on (Text0 gets 'a', then 'i'), so the value differs
            // each time; an unchanged one would not be written.
            s->setString("Text" + std::to_string(i % 8), std::string(8000, static_cast<char>('a' + i % 26)));
            ASSERT_TRUE(s->flush());
        }
    }
    EXPECT_EQ(fs::file_size(dir() / "prefs.sqlite-wal"), 0u) << "folded into the file";
    // The file alone now holds everything.
    fs::remove(dir() / "prefs.sqlite-wal");
    // This is the shared-memory index of the log and goes with it.
    fs::remove(dir() / "prefs.sqlite-shm");
    // Lvl was written in the first run, so it has passed through a kept log and then the fold.
    EXPECT_EQ(querySql(file(), "SELECT value FROM prefs WHERE key = 'Lvl'"), std::vector<std::string>{"4"});
}

TEST_F(SqlitePreferenceStoreTest, TheLogOfADeletedStoreIsNotReplayedIntoTheNewOne) {
    {
        auto s = openStore(dir());
        s->setInt("Money", 900);
        ASSERT_TRUE(s->flush());
    }
    ASSERT_TRUE(fs::exists(dir() / "prefs.sqlite-wal"));
    // The player starts over by deleting the file alone.
    fs::remove(file());
    // The old log still lies beside the missing file when this open starts.
    auto s = openStore(dir());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->entries().empty());
    s->setInt("Lvl", 1);
    ASSERT_TRUE(s->flush());
    s.reset();
    // Read past the store, to show that Money is not in the file either.
    EXPECT_EQ(querySql(file(), "SELECT key FROM prefs"), std::vector<std::string>{"Lvl"});
}

TEST_F(SqlitePreferenceStoreTest, FlushedWritesSurviveReopenAndUnflushedDoNot) {
    {
        auto s = openStore(dir());
        s->setInt("Lvl", 7);
        s->setFloat("PlayerLevelRecordValue7", 31.25f);
        s->setString("LastSessionTime", "12/23/2026 2:05:09 PM");
        ASSERT_TRUE(s->flush());
        // These two changes come after the flush and are lost when s goes out of scope: the next
        // open must see 7, not 8.
        s->setInt("Lvl", 8);
        s->setInt("Money", 500);
    }
    auto s = openStore(dir());
    EXPECT_EQ(s->getInt("Lvl"), 7);
    EXPECT_FALSE(s->hasKey("Money"));
    EXPECT_EQ(s->getFloat("PlayerLevelRecordValue7"), 31.25f);
    EXPECT_EQ(s->getString("LastSessionTime"), "12/23/2026 2:05:09 PM");
    EXPECT_EQ(s->skippedRows(), 0);
}

TEST_F(SqlitePreferenceStoreTest, DeleteAllReachesTheFileAtTheNextFlush) {
    {
        auto s = openStore(dir());
        s->setInt("Lvl", 7);
        s->setInt("Money", 9);
        ASSERT_TRUE(s->flush());
        s->deleteAll();
    }
    {
        auto s = openStore(dir());
        EXPECT_EQ(s->getInt("Lvl"), 7) << "deleteAll without flush is not durable";
        // The deletion and the new value share one flush and must be applied in this order; the
        // other way round Hearts would be lost.
        s->deleteAll();
        s->setInt("Hearts", 5);
        ASSERT_TRUE(s->flush());
    }
    auto s = openStore(dir());
    EXPECT_EQ(s->entries(), (std::vector<std::pair<std::string, PrefValue>>{{"Hearts", int32_t{5}}}));
}

TEST_F(SqlitePreferenceStoreTest, KeysAndTextsWithSqlStayPlainData) {
    // Each string serves as both key and value, so quoting mistakes would show on either side.
    const std::vector<std::string> hostile = {
        "it's", "\"quoted\"",       "x'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1",
        "%_*?", "\xF0\x9F\x9A\x97",
    };
    {
        auto s = openStore(dir());
        s->setInt("Lvl", 3);
        for (const std::string& k : hostile) {
            s->setString(k, k);
        }
        ASSERT_TRUE(s->flush());
    }
    auto s = openStore(dir());
    EXPECT_EQ(s->getInt("Lvl"), 3);
    for (const std::string& k : hostile) {
        EXPECT_EQ(s->getString(k, "<absent>"), k);
    }
    EXPECT_EQ(s->entries().size(), hostile.size() + 1);
    // Six strings and Lvl make 7 rows, so neither the DROP nor the DELETE was run.
    EXPECT_EQ(querySql(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"7"});
}

TEST_F(SqlitePreferenceStoreTest, RowsWithBadKindsOrValuesAreSkipped) {
    // Same columns as the store's table, without its CHECK, so any kind fits.
    execSql(file(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                    "INSERT INTO prefs VALUES ('goodInt', 'int', 4), ('goodFloat', 'float', 2.5),"
                    " ('wholeFloat', 'float', 3), ('goodText', 'text', 'hi'),"
                    " ('intAsText', 'int', '4'), ('intTooBig', 'int', 4294967296), ('intReal', 'int', 1.5),"
                    " ('floatTooBig', 'float', 1e300), ('floatText', 'float', 'x'), ('textInt', 'text', 5),"
                    " ('blobText', 'text', x'00ff'), ('unknown', 'blob', 1), ('intNull', 'int', NULL),"
                    " (NULL, 'int', 1), (x'3132', 'int', 1);");
    auto s = openStore(dir());
    // wholeFloat holds the integer 3 and still counts, as a whole number is a valid float. The
    // value must otherwise match its kind and fit: the text '4' is no int, 4294967296 is 2^32 and
    // beyond 32 bits, and 1e300 is beyond a float.
    EXPECT_EQ(s->entries(), (std::vector<std::pair<std::string, PrefValue>>{
                                {"goodFloat", 2.5f},
                                {"goodInt", int32_t{4}},
                                {"goodText", std::string("hi")},
                                {"wholeFloat", 3.0f},
                            }));
    // 15 rows less the 4 good ones. Two are skipped for their keys: a NULL, which SQLite allows in
    // a TEXT primary key, and a blob.
    EXPECT_EQ(s->skippedRows(), 11);

    // The skipped rows stay until their key is written again.
    s->setInt("intAsText", 40);
    ASSERT_TRUE(s->flush());
    // Still 15: the write replaced the row with that key, and the other skipped rows were left
    // alone.
    EXPECT_EQ(querySql(file(), "SELECT count(*) FROM prefs"), std::vector<std::string>{"15"});
    EXPECT_EQ(querySql(file(), "SELECT typeof(value) || value FROM prefs WHERE key = 'intAsText'"),
              std::vector<std::string>{"integer40"});
}

TEST_F(SqlitePreferenceStoreTest, UnusableDirectoriesGiveAnErrorNotAStore) {
    writeBytes(dir() / "plain-file", "x");
    fs::create_directory(dir() / "has-dir-in-the-way");
    fs::create_directory(dir() / "has-dir-in-the-way" / "prefs.sqlite");
    // In turn: no such directory, a file where the directory should be, and a directory where the
    // database file should be.
    for (const fs::path& bad : {dir() / "missing", dir() / "plain-file", dir() / "has-dir-in-the-way"}) {
        SCOPED_TRACE(bad);
        const auto opened = SqlitePreferenceStore::open(bad);
        EXPECT_FALSE(opened.store);
        EXPECT_THAT(opened.error, ::testing::HasSubstr(bad.string()));
        EXPECT_TRUE(opened.setAside.empty());
    }
    // The directory in the way is left where it was, not moved aside like a bad file.
    EXPECT_TRUE(fs::is_directory(dir() / "has-dir-in-the-way" / "prefs.sqlite"));
}

TEST_F(SqlitePreferenceStoreTest, FailedFlushKeepsWritesPendingForTheNextOne) {
    auto s = openStore(dir());
    s->setInt("Lvl", 1);
    ASSERT_TRUE(s->flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the store's flush
    // cannot get it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("Lvl", 2);
    s->deleteAll();
    s->setInt("Money", 3);
    EXPECT_FALSE(s->flush()) << "another writer holds the file";
    EXPECT_FALSE(s->lastError().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The retry must apply the whole pending sequence, deletion included: the file held Lvl 1, and
    // what remains is Money alone.
    EXPECT_TRUE(s->flush());
    s.reset();
    EXPECT_EQ(openStore(dir())->entries(),
              (std::vector<std::pair<std::string, PrefValue>>{{"Money", int32_t{3}}}));
}

// Bad files found at open: what the player had must be kept, and play goes on.
struct BadFile {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Makes the bad file in the directory.
    void (*make)(const fs::path& file);

    // googletest finds this by argument lookup; without it a failure would print the struct as raw
    // bytes.
    friend void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }
};

void makeGarbage(const fs::path& file) {
    std::string bytes;
    // The fixed seed gives the same bytes in every run.
    std::mt19937 gen(42);
    for (int i = 0; i < 9000; ++i) {
        bytes.push_back(static_cast<char>(gen() & 0xff));
    }
    writeBytes(file, bytes);
}

// A sound SQLite database that has no prefs table.
void makeOtherSchema(const fs::path& file) {
    execSql(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

// The table name is right but the columns are not, so finding a table called prefs is not enough
// to accept a file.
void makeOtherColumns(const fs::path& file) {
    execSql(file,
            "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES ('Lvl', 3);");
}

// Everything in the file itself, the log folded in and gone, so that damage
// to the file is damage to the store.
void foldLog(const fs::path& file) {
    // TRUNCATE copies the whole log into the file and empties it, so deleting it afterwards loses
    // nothing.
    execSql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

void makeTruncatedStore(const fs::path& file) {
    {
        auto opened = SqlitePreferenceStore::open(file.parent_path());
        // 400 values of 100 bytes make over 40,000 bytes of text, so the table spreads over many
        // pages and half the file cannot hold it.
        for (int i = 0; i < 400; ++i) {
            opened.store->setString("LevelProgressScore" + std::to_string(i), std::string(100, 'z'));
        }
        opened.store->flush();
    }
    foldLog(file);
    const std::string bytes = readBytes(file);
    writeBytes(file, bytes.substr(0, bytes.size() / 2));
}

void makeDamagedPages(const fs::path& file) {
    {
        auto opened = SqlitePreferenceStore::open(file.parent_path());
        for (int i = 0; i < 400; ++i) {
            opened.store->setString("LevelProgressScore" + std::to_string(i), std::string(100, 'z'));
        }
        opened.store->flush();
    }
    foldLog(file);
    std::string bytes = readBytes(file);
    // Keep the header and the schema page; scribble over the table's pages.
    for (size_t i = 4096 * 2; i < bytes.size(); i += 7) {
        // Changes one byte in seven, to a value worked out from its offset so the damage is
        // repeatable: 8192 * 31 ends in the byte 0x00, 8199 * 31 in 0xD9.
        bytes[i] = static_cast<char>(i * 31);
    }
    writeBytes(file, bytes);
}

class SqliteBadFileTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteBadFileTest, IsSetAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(file());
    // Taken before open, which moves the file away.
    const std::string original = readBytes(file());
    ASSERT_FALSE(original.empty());

    ::testing::internal::CaptureStderr();
    auto opened = SqlitePreferenceStore::open(dir());
    const std::string log = ::testing::internal::GetCapturedStderr();

    ASSERT_TRUE(opened.store) << opened.error;
    // Exactly one file was set aside, and it is the one open reported.
    ASSERT_EQ(setAsideFiles(dir()), std::vector<fs::path>{opened.setAside});
    EXPECT_EQ(readBytes(opened.setAside), original);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_THAT(log, ::testing::HasSubstr(opened.setAside.string()));

    EXPECT_TRUE(opened.store->entries().empty());
    opened.store->setInt("Lvl", 2);
    ASSERT_TRUE(opened.store->flush());
    opened.store.reset();
    // openStore also expects nothing set aside, so the fresh file must pass the check that the bad
    // one failed.
    EXPECT_EQ(openStore(dir())->getInt("Lvl"), 2);
    EXPECT_EQ(setAsideFiles(dir()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteBadFileTest,
                         ::testing::Values(BadFile{"Garbage", makeGarbage},
                                           BadFile{"OtherSchema", makeOtherSchema},
                                           BadFile{"OtherColumns", makeOtherColumns},
                                           BadFile{"Truncated", makeTruncatedStore},
                                           BadFile{"DamagedPages", makeDamagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, SetAsideNamesCarryTheTimeAndNeverReplaceEachOther) {
    // Pins the local time zone, so the time in the expected name does not depend on the machine.
    ZoneGuard utc("UTC");
    const ManualClock clock(1767323045); // 1/2/2026 3:04:05 AM UTC
    std::vector<fs::path> names;
    for (int i = 0; i < 3; ++i) {
        writeBytes(file(), "not a database, take " + std::to_string(i) + std::string(600, '#'));
        ::testing::internal::CaptureStderr();
        auto opened = SqlitePreferenceStore::open(dir(), clock);
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened.store) << opened.error;
        names.push_back(opened.setAside);
        // Closed before its files are removed, to clear the place for the next bad file.
        opened.store.reset();
        fs::remove(file());
        fs::remove(dir() / "prefs.sqlite-wal");
        fs::remove(dir() / "prefs.sqlite-shm");
    }
    const std::string base = (dir() / "prefs.sqlite.corrupt-20260102-030405").string();
    // The clock stands still, so the three names share one time stamp and only the suffix tells
    // them apart.
    EXPECT_EQ(names, (std::vector<fs::path>{base, base + "-2", base + "-3"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_THAT(readBytes(names[i]), ::testing::StartsWith("not a database, take " + std::to_string(i)));
    }
}

// A writer killed at a random moment, most likely inside a flush, must leave
// a file that opens cleanly and holds exactly what some complete flush wrote.
TEST(SqlitePreferenceStoreCrash, KilledWriterLeavesTheLastCompleteFlush) {
    constexpr int kWide = 40;
    // Random on each run, and used for nothing but the delays before the kill.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 gen(seed);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ScratchDir dir;
        int ready[2];
        // Through this pipe the child tells the parent that its first flush is complete.
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto opened = SqlitePreferenceStore::open(dir.path());
            if (!opened.store) {
                // _exit skips the exit handlers and buffers copied from the parent's test run. The
                // codes 2, 3 and 4 tell apart a failed open, flush and write, and show up in the
                // parent's message.
                _exit(2);
            }
            // Each round adds one key and rewrites all the wide ones with its number, so a
            // half-applied flush would show as a mix of two rounds.
            for (int32_t g = 1;; ++g) {
                opened.store->setInt("gen", g);
                opened.store->setInt("k" + std::to_string(g), g);
                for (int j = 0; j < kWide; ++j) {
                    opened.store->setString("wide" + std::to_string(j),
                                            std::to_string(g) + std::string(300, 'w'));
                }
                if (!opened.store->flush()) {
                    _exit(3);
                }
                if (g == 1 && write(ready[1], "r", 1) != 1) {
                    _exit(4);
                }
            }
        }
        // The parent's copy of the write end must go, or read would wait forever if the child died
        // without writing.
        close(ready[1]);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started) {
            usleep(std::uniform_int_distribution<unsigned>(0, 40000)(gen));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Besides collecting the status, this makes sure the writer is gone, and its file locks
        // with it, before the file is opened.
        waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "writer exited with " << WEXITSTATUS(status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const fs::path file = dir.path() / "prefs.sqlite";
        EXPECT_EQ(querySql(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        auto s = openStore(dir.path());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->skippedRows(), 0);
        // The last round that was flushed whole; the checks below follow from this number.
        const int32_t g = s->getInt("gen", 0);
        ASSERT_GE(g, 1);
        for (int32_t i = 1; i <= g; ++i) {
            EXPECT_EQ(s->getInt(std::string("k").append(std::to_string(i)), -1), i);
        }
        EXPECT_FALSE(s->hasKey("k" + std::to_string(g + 1)));
        for (int j = 0; j < kWide; ++j) {
            EXPECT_EQ(s->getString("wide" + std::to_string(j)), std::to_string(g) + std::string(300, 'w'));
        }
        // For g = 5 that is 46 entries: gen, k1 to k5 and 40 wide ones.
        EXPECT_EQ(s->entries().size(), static_cast<size_t>(g + 1 + kWide));
    }
}

} // namespace
} // namespace tv

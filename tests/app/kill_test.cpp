// A playing game killed at random moments: the store it leaves is intact,
// and nothing another program has seen in it goes back. The heart timer
// stores the time of every tick, the focus losses save the profile, so the
// file changes all through each run while it is watched and then killed.

#include "RunTarvello.h"

#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/LocalClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

using namespace tvtest;

namespace {

struct Seen {
    std::optional<int64_t> lastSession; // epoch of "LastSessionTime"
    std::optional<int32_t> hearts;
};

// What the file holds now, read as another program reads it.
Seen look(const std::filesystem::path& file, bool readOnly) {
    Seen seen;
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE key IN ('LastSessionTime', 'Hearts')",
                               -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (key == "Hearts")
                    seen.hearts = sqlite3_column_int(s, 1);
                else if (const auto at =
                             tv::parseDateTime(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))))
                    seen.lastSession = *at;
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return seen;
}

std::string integrity(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return answer;
}

TEST(KillTest, AKillAtAnyMomentLeavesAnIntactStoreThatNeverGoesBack) {
    const unsigned seed = 20261223;
    std::mt19937 dice(seed);
    const auto dir = makeTempDir("tarvello-kill");
    const auto save = dir / "save";
    const auto file = save / tv::SqlitePreferenceStore::kFileName;
    int64_t clock = 1798034709;
    prepareStore(save, [clock](tv::PreferenceStore& s) {
        s.setInt("Hearts", 1);
        s.setInt("HeartsTime", 600);
        s.setString("LastSessionTime", tv::formatDateTime(clock));
    });
    // Focus losses save the profile; the timer ticks every second in every world.
    std::string script = "[";
    for (int i = 0; i < 200; ++i)
        script +=
            std::string(i ? ", " : "") + R"({"frames": 7}, {"focus": false}, {"frames": 3}, {"focus": true})";
    writeFile(dir / "script.json", script + "]");

    const int kTrials = 8;
    // Trials in which the file was seen to change before the kill.
    int watchedWrites = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", trial " << trial);
        const int world = std::uniform_int_distribution<int>(0, 3)(dice);
        const int killAfterMs = std::uniform_int_distribution<int>(0, 500)(dice);
        // Every other kill lands anywhere in the start-up; the others while the
        // game writes: after its first write of this run, however slow the
        // build is to get there.
        const bool whileWriting = trial % 2 == 1;
        const pid_t pid = launchTarvello({"--headless", "--world", std::to_string(world), "--save-dir", save.string(),
                                  "--clock", std::to_string(clock), "--script",
                                  (dir / "script.json").string(), "--seconds", "100000"});
        ASSERT_GT(pid, 0);

        // Watch the file until the kill: the newest state it showed.
        Seen latest;
        const auto start = std::chrono::steady_clock::now();
        auto killAt = start + std::chrono::milliseconds(killAfterMs);
        bool writing = false;
        while (std::chrono::steady_clock::now() < killAt || (whileWriting && !writing)) {
            const Seen now = look(file, true);
            if (now.lastSession && (!latest.lastSession || *now.lastSession > *latest.lastSession))
                latest.lastSession = now.lastSession;
            if (now.hearts && (!latest.hearts || *now.hearts > *latest.hearts))
                latest.hearts = now.hearts;
            if (whileWriting && !writing && latest.lastSession && *latest.lastSession > clock) {
                writing = true;
                killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs);
            }
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60))
                << "the game never wrote";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself before the kill";

        EXPECT_EQ(integrity(file), "ok");
        const Seen after = look(file, false);
        ASSERT_TRUE(after.lastSession.has_value());
        if (latest.lastSession) {
            EXPECT_GE(*after.lastSession, *latest.lastSession) << "a tick seen in the file went back";
            watchedWrites += *latest.lastSession > clock ? 1 : 0;
        }
        if (latest.hearts) {
            EXPECT_GE(*after.hearts, *latest.hearts) << "a saved heart went back";
        }

        // The game itself takes the file as it is: nothing set aside, no row skipped.
        auto opened = tv::SqlitePreferenceStore::open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_TRUE(opened.setAside.empty());
        EXPECT_EQ(opened.store->skippedRows(), 0);
        opened.store.reset();
        // The next run starts after all this one's clock showed.
        clock = std::max(clock, after.lastSession.value_or(clock)) + 1000;
    }
    EXPECT_GE(watchedWrites, kTrials / 2) << "half the kills land on a game that is writing";
    std::filesystem::remove_all(dir);
}

} // namespace

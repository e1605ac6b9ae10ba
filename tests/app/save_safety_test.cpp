// What the player has seen stays: a game killed right after it changed the
// profile keeps the change whole (the thing with its price), a stop signal in
// either mode saves and ends cleanly.

#include "RunTarvello.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalClock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

using namespace tvtest;

namespace {

// The runs get this as --clock, so what depends on the time of day does not change with the
// machine's clock.
constexpr int64_t kClock = 1798034709;

// The rows of the file as another program sees them now (ints and texts).
std::map<std::string, nlohmann::json> fileRows(const std::filesystem::path& save) {
    // Stays empty when the file or its table is not there yet, so a caller can poll from the
    // moment the game is launched.
    std::map<std::string, nlohmann::json> rows;
    sqlite3* db = nullptr;
    const std::string file = (save / "prefs.sqlite").string();
    // Without the create flag a missing file is an error, where otherwise an empty database would
    // be made ahead of the game. Write access is asked for because SQLite may have to roll back
    // what a killed game left unfinished before it can read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The game may hold a lock while it writes; SQLite then retries for up to two seconds
        // before the read gives up.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) {
                // Copied at once, since SQLite's text pointer is valid only until the statement
                // moves on. Rows of a kind other than int and text are left out.
                const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                if (kind == "int")
                    rows[key] = sqlite3_column_int(s, 2);
                else if (kind == "text")
                    rows[key] = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            }
        sqlite3_finalize(s);
    }
    // Also needed after a failed open, which usually still leaves a handle to release.
    sqlite3_close(db);
    return rows;
}

// A missing row gives -1 by default, so a check such as Tickets == 0 holds only once a 0 is really
// stored. Callers pass 0 or a starting value where a missing row should read as that.
int intRow(const std::map<std::string, nlohmann::json>& rows, const std::string& key, int absent = -1) {
    const auto it = rows.find(key);
    return it != rows.end() && it->second.is_number() ? it->second.get<int>() : absent;
}

using Rows = std::map<std::string, nlohmann::json>;

// Gives each test a temporary folder and a way to follow a running game through its preference
// file, without any help from the game itself.
class SaveSafety : public testing::Test {
protected:
    void SetUp() override { dir = makeTempDir("tarvello-save-safety"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Polls the file in `save` (dir/save when empty) until `until` holds for it.
    Rows watch(pid_t pid, const std::function<bool(const Rows&)>& until, std::filesystem::path save = {}) {
        if (save.empty())
            save = dir / "save";
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            // The rows handed back are the very ones the condition was tried on, so a caller can
            // judge that moment even if the file has changed since.
            Rows rows = fileRows(save);
            if (until(rows))
                return rows;
            // Looked at without reaping it, so that the id stays its own.
            siginfo_t ended{};
            // With WNOHANG the call also succeeds when the child is still running, and si_pid then
            // stays 0; hence the zeroed struct and the comparison. WNOWAIT leaves the exit status
            // for waitTarvello to collect later.
            if (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == pid) {
                // A fatal assertion cannot be used in a function that returns a value, so the
                // failure is recorded and the last rows are returned.
                ADD_FAILURE() << "the game ended before the change reached its file";
                return rows;
            }
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
                ADD_FAILURE() << "the change never reached the file";
                return rows;
            }
            // The pause is short so that the kill that follows lands close to the write being
            // tested.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void endEachBySignal(const std::vector<std::string>& modeArgs, const std::vector<std::string>& env);

    std::filesystem::path dir;
};

// A change and what pays for it: kill the game as soon as either shows in
// the file; the file, and the next start, then hold both.
TEST_F(SaveSafety, AKillRightAfterAChangeKeepsTheThingWithItsPrice) {
    // The program works out a winning script for level 0 itself, and the "win" case below plays
    // it.
    const RunResult solved =
        runTarvello({"solve", "--level", "0", "--write-script", (dir / "win.json").string()});
    ASSERT_EQ(solved.exitCode, 0) << solved.output;
    nlohmann::json winSteps = readJson(dir / "win.json");

    // fill prepares the profile, steps play the change, and thing and price each recognise one
    // half of it in the rows. For the garage purchase the halves are UnlockCar1 at 1 and PremMoney
    // down from 5000 to 4250.
    struct Case {
        const char* name;
        int world;
        std::vector<std::string> extra;
        std::function<void(tv::PreferenceStore&)> fill;
        nlohmann::json steps;
        std::function<bool(const Rows&)> thing;
        std::function<bool(const Rows&)> price;
    };
    const auto tap = [](const char* name) { return nlohmann::json{{"tap", name}}; };
    // Played before the first tap in the cases that tap through a menu, giving the screen a second
    // and a half of game time.
    const nlohmann::json settle = {{"wait", 1.5}};
    const Case cases[] = {
        {"garage purchase",
         3,
         {},
         [](tv::PreferenceStore& s) { s.setInt("PremMoney", 5000); },
         nlohmann::json::array({settle, tap("CarCard_1"), tap("BuyCar")}),
         [](const Rows& r) { return intRow(r, "UnlockCar1") == 1; },
         [](const Rows& r) { return intRow(r, "PremMoney") == 4250; }},
        {"win",
         2,
         {"--level", "0"},
         [](tv::PreferenceStore&) {},
         winSteps,
         [](const Rows& r) { return intRow(r, "Lvl") == 1; },
         [](const Rows& r) { return intRow(r, "Money") == 100 && intRow(r, "LevelProgressScore0") == 3; }},
        {"roulette claim",
         0,
         {},
         [](tv::PreferenceStore& s) {
             // The one ticket is the price, so Tickets must read 0 afterwards. Hearts start at 5
             // so that a prize of hearts can be told from the starting amount.
             s.setInt("Tickets", 1);
             s.setInt("Hearts", 5);
         },
         nlohmann::json::array(
             {settle, tap("OpenRoulet"), tap("SpeedTicket"), {{"wait", 11}}, tap("GetReward")}),
         [](const Rows& r) {
             // The prize may be any of three things. Neither kind of money was filled in, so a
             // missing row counts as 0 and not as a prize.
             return intRow(r, "Money", 0) > 0 || intRow(r, "PremMoney", 0) > 0 || intRow(r, "Hearts") > 5;
         },
         [](const Rows& r) { return intRow(r, "Tickets") == 0; }},
        {"heart purchase",
         0,
         {},
         [](tv::PreferenceStore& s) {
             // One heart costs 500: Money must end at 500 and Hearts at 2.
             s.setInt("Money", 1000);
             s.setInt("Hearts", 1);
         },
         nlohmann::json::array({settle, tap("OpenHeartsPanel"), tap("HeartsBuyButton")}),
         [](const Rows& r) { return intRow(r, "Hearts") == 2; },
         [](const Rows& r) { return intRow(r, "Money") == 500; }},
        {"reward video",
         3,
         {"--ads", "watch"},
         [](tv::PreferenceStore& s) { s.setInt("LvlInter", 2); },
         nlohmann::json::array({settle, tap("CarCard_1"), tap("RewardGarrageMoney")}),
         [](const Rows& r) { return intRow(r, "PremMoney") == 100; },
         [](const Rows& r) { return intRow(r, "LvlInter") == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a store of its own, since a row left by the one before could
        // satisfy thing or price at once.
        std::filesystem::remove_all(dir / "save");
        prepareStore(dir / "save", c.fill);
        nlohmann::json steps = c.steps;
        // Keeps the game running until it is killed. 1000000 seconds is the most one wait step
        // accepts, so the time is made up of ten.
        for (int i = 0; i < 10; ++i)
            steps.push_back({{"wait", 1000000}});
        writeFile(dir / "script.json", steps.dump());
        std::vector<std::string> args = {"--headless",
                                         "--world",
                                         std::to_string(c.world),
                                         "--save-dir",
                                         (dir / "save").string(),
                                         "--clock",
                                         std::to_string(kClock),
                                         "--script",
                                         (dir / "script.json").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const pid_t pid = launchTarvello(args);
        ASSERT_GT(pid, 0);
        // Waits for either half and not for both: waiting for both would pass over a moment when
        // the file held only one.
        const Rows seen = watch(pid, [&c](const Rows& r) { return c.thing(r) || c.price(r); });
        ::kill(pid, SIGKILL);
        // An end by signal is reported as 128 plus its number, so 137 shows that the kill ended
        // the game and not the script.
        EXPECT_EQ(waitTarvello(pid), 128 + SIGKILL);
        // Read again now that the game is dead, because more may have been written between the
        // last poll and the kill.
        const Rows after = fileRows(dir / "save");
        EXPECT_TRUE(c.thing(seen) && c.price(seen)) << "one was seen without the other";
        EXPECT_TRUE(c.thing(after) && c.price(after));

        // The next start plays on from both.
        const RunResult next = runTarvello(
            {"--headless", "--world", "1", "--save-dir", (dir / "save").string(), "--clock",
             std::to_string(kClock + 60), "--seconds", "0.1", "--dump-state", (dir / "next.json").string()});
        ASSERT_EQ(next.exitCode, 0) << next.output;
        // The dump shows what the new process loaded. Keys without a row in the file are expected
        // to load as 0.
        const nlohmann::json profile = readJson(dir / "next.json")["profile"];
        for (const char* key : {"Lvl", "Money", "PremMoney", "Tickets", "LvlInter"})
            EXPECT_EQ(profile[key], intRow(after, key, 0)) << key;
    }
}

// A stop signal, headless or in a window: the run ends by itself with 0,
// having left the foreground first (the time stored, the reminder
// scheduled), as quitting does.
void SaveSafety::endEachBySignal(const std::vector<std::string>& modeArgs,
                                 const std::vector<std::string>& env) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(testing::Message() << "signal " << signal);
        std::filesystem::remove_all(dir / "save");
        // LastSessionTime equals the clock the game is started with, so no time away is credited
        // and the heart timer goes on from 300.
        prepareStore(dir / "save", [](tv::PreferenceStore& s) {
            s.setInt("Hearts", 2);
            s.setInt("HeartsTime", 300);
            s.setString("LastSessionTime", tv::formatDateTime(kClock));
        });
        std::vector<std::string> args = {
            "--world", "1", "--save-dir", (dir / "save").string(), "--clock", std::to_string(kClock)};
        args.insert(args.end(), modeArgs.begin(), modeArgs.end());
        // The output goes to a file because the game is still running when the test moves on; it
        // is shown if the exit code is wrong.
        const pid_t pid = launchTarvello(args, env, dir / "output.txt");
        ASSERT_GT(pid, 0);
        // Playing: the heart timer has stored a tick.
        watch(pid, [](const Rows& r) { return intRow(r, "HeartsTime", 300) < 300; });
        ::kill(pid, signal);
        // 0 means the game handled the signal and returned by itself; dying of SIGTERM would give
        // 128 + 15 = 143.
        EXPECT_EQ(waitTarvello(pid), 0) << readFile(dir / "output.txt");
        const nlohmann::json reminders = readJson(dir / "save" / "notifications.json");
        EXPECT_EQ(reminders.size(), 1u) << "leaving schedules the reminder";
        // Neither starting, playing nor leaving may add or take a heart in so short a run.
        EXPECT_EQ(intRow(fileRows(dir / "save"), "Hearts"), 2);
    }
}

TEST_F(SaveSafety, EachStopSignalSavesAndEndsCleanlyHeadless) {
    // The limit is set far off so that the signal, not the clock, ends the run.
    endEachBySignal({"--headless", "--seconds", "100000"}, {});
}

// The window's libraries keep blocks of their own for good: named for the
// offscreen rendering tests, which a sanitizer build checks for memory
// errors but not for leaks.
using OffscreenRenderSaveSafety = SaveSafety;

TEST_F(OffscreenRenderSaveSafety, EachStopSignalSavesAndEndsCleanlyInAWindow) {
    // SDL's offscreen video and dummy audio drivers let the window mode run without a screen or a
    // sound device.
    endEachBySignal({}, {"DISPLAY=:77", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
}

// One running game per save folder: a second start says so and changes
// nothing; a killed game's lock never blocks the next start; tools with
// their own saves run beside it.
TEST_F(SaveSafety, ASecondGameOnTheSameFolderIsRefusedAndAKilledOnesLockIsNot) {
    const auto save = dir / "save";
    prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("PremMoney", 5000); });
    const pid_t first = launchTarvello({"--headless", "--world", "3", "--save-dir", save.string(), "--clock",
                                        std::to_string(kClock), "--seconds", "100000"});
    ASSERT_GT(first, 0);
    // The fill sets only PremMoney, so a Hearts row is taken as the sign that the first game is up
    // and has written to its file.
    const Rows before = watch(first, [](const Rows& r) { return r.count("Hearts") != 0; });

    writeFile(dir / "buy.json", R"([{"wait": 1.5}, {"tap": "CarCard_1"}, {"tap": "BuyCar"}])");
    // The script would buy a car if it were played, so a second game that got past the lock would
    // change PremMoney and UnlockCar1 and fail the comparison below.
    const RunResult second = runTarvello({"--headless", "--world", "3", "--save-dir", save.string(),
                                          "--script", (dir / "buy.json").string(), "--seconds", "1"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("already running with the save folder " + save.string()), std::string::npos)
        << second.output;
    EXPECT_EQ(fileRows(save), before) << "the refused game changed nothing";

    // Started while the first game still holds its folder, and given no save folder of its own on
    // the command line.
    const RunResult monkey = runTarvello({"--seed", "3", "monkey", "--seconds", "1"});
    EXPECT_EQ(monkey.exitCode, 0) << monkey.output;

    ::kill(first, SIGKILL);
    // The next start has to come after the first game is really gone, so the test waits for it
    // here and stops if it ended any other way.
    ASSERT_EQ(waitTarvello(first), 128 + SIGKILL);
    const RunResult after = runTarvello({"--headless", "--world", "3", "--save-dir", save.string(),
                                         "--script", (dir / "buy.json").string(), "--seconds", "1"});
    EXPECT_EQ(after.exitCode, 0) << after.output;
    // The same script that was refused before is now played: 5000 - 750 = 4250.
    EXPECT_EQ(intRow(fileRows(save), "PremMoney"), 4250);
}

// A FIFO, a folder or a device under one of the save folder's names would
// hang the start or take the writes: each is moved aside with one line.
TEST_F(SaveSafety, WhatIsNotARegularFileInTheSaveFolderIsSetAside) {
    const auto save = dir / "save";
    std::filesystem::create_directories(save);
    // Opening a FIFO normally blocks until some process opens its other end, which here would not
    // happen.
    ASSERT_EQ(::mkfifo((save / "analytics.jsonl").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((save / "notifications.json").c_str(), 0644), 0);
    std::filesystem::create_directory(save / "tarvello.lock");
    // Launched in the background, since a call that waits for the end would hang along with the
    // game.
    const pid_t pid =
        launchTarvello({"--headless", "--world", "0", "--save-dir", save.string(), "--seconds", "1"}, {},
                       dir / "output.txt");
    ASSERT_GT(pid, 0);
    const auto start = std::chrono::steady_clock::now();
    // Returns 0 while the game runs. Once it has ended this call also reaps it and drops the
    // status, so waitTarvello is needed only on the path that kills it.
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            ::kill(pid, SIGKILL);
            waitTarvello(pid);
            FAIL() << "the start hung on a file that is not regular";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string output = readFile(dir / "output.txt");
    for (const char* name : {"analytics.jsonl", "notifications.json", "tarvello.lock"}) {
        SCOPED_TRACE(name);
        const auto status = std::filesystem::status(save / name);
        // The name may be free again or hold a newly made regular file; what stood there must now
        // be found under the longer name, such as tarvello.lock.not-a-file.
        EXPECT_TRUE(!std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) << output;
        EXPECT_TRUE(std::filesystem::exists(save / (std::string(name) + ".not-a-file")));
        EXPECT_NE(output.find(std::string(name) + " is not a regular file"), std::string::npos) << output;
    }
}

// A tiny filesystem of its own, filled up: the game starts on it, plays,
// tells the player that progress cannot be saved, keeps trying, and loses
// nothing it had stored before.
class FullDisk : public SaveSafety {
protected:
    void SetUp() override {
        // Must come first, because the mount point is made inside the folder it creates.
        SaveSafety::SetUp();
        disk = dir / "disk";
        std::filesystem::create_directories(disk);
        // The mount is tried only as root. Skipping returns from SetUp before mounted is set, but
        // TearDown still runs.
        if (::geteuid() != 0 || ::mount("tarvello-test", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        mounted = true;
    }
    void TearDown() override {
        // Unmounted before the base class deletes the folder, since a mount point in use cannot be
        // removed.
        if (mounted)
            ::umount(disk.c_str());
        SaveSafety::TearDown();
    }
    // Writes until the disk refuses.
    void fill() {
        const int fd = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        // A last, shorter write still counts as progress; the loop ends when not one more byte
        // fits.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }
    std::filesystem::path disk;
    bool mounted = false;
};

TEST_F(FullDisk, TheGamePlaysOnShowsTheNoticeRetriesAndLosesNothingStored) {
    const auto save = disk / "save";
    // Stored while there is still room, so the database exists before the disk fills and there is
    // something to lose.
    prepareStore(save, [](tv::PreferenceStore& s) {
        s.setInt("PremMoney", 5000);
        s.setInt("LevelProgressScore0", 3);
    });
    // The scripts, dumps and output stay in dir, outside the small disk, so they can still be
    // written when it is full.
    writeFile(dir / "buy.json", R"([{"wait": 1.5}, {"tap": "CarCard_1"}, {"tap": "BuyCar"}, {"wait": 1}])");
    fill();

    // A run that ends on the full disk: played, told, exit 1.
    const RunResult full =
        runTarvello({"--headless", "--world", "3", "--save-dir", save.string(), "--script",
                     (dir / "buy.json").string(), "--dump-state", (dir / "full.json").string()});
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find("could not be saved"), std::string::npos) << full.output;
    const nlohmann::json dump = readJson(dir / "full.json");
    // The dump comes from the running game's memory: 5000 - 750, although the file could not take
    // it.
    EXPECT_EQ(dump["profile"]["PremMoney"], 4250) << "the purchase was played";
    EXPECT_EQ(dump["texts"]["SaveFailedNoticeTxt"], "Progress cannot be saved. Still trying...");

    // A run that goes on while the disk is freed: the kept changes arrive.
    nlohmann::json steps = readJson(dir / "buy.json");
    for (int i = 0; i < 10; ++i)
        steps.push_back({{"wait", 1000000}});
    writeFile(dir / "long.json", steps.dump());
    const pid_t pid = launchTarvello(
        {"--headless", "--world", "3", "--save-dir", save.string(), "--script", (dir / "long.json").string()},
        {}, dir / "output.txt");
    ASSERT_GT(pid, 0);
    // Waits up to 30 seconds for the game to report a refused save. Freeing the disk any earlier
    // could let the first attempt succeed, and the retry would go untested.
    for (int i = 0; i < 3000 && readFile(dir / "output.txt").find("refused") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::filesystem::remove(disk / "filler");
    // The folder is passed because this store lies on the small disk and not in dir/save.
    const Rows saved = watch(
        pid, [](const Rows& r) { return intRow(r, "UnlockCar1") == 1; }, save);
    // The first run's purchase did not reach the file, so this one starts from 5000 again and
    // comes to the same 4250.
    EXPECT_EQ(intRow(saved, "PremMoney"), 4250);
    EXPECT_EQ(intRow(saved, "LevelProgressScore0"), 3) << "what was stored before is still there";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitTarvello(pid), 0) << readFile(dir / "output.txt");
}

} // namespace

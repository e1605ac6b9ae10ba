// What the game writes to the store during a frame is in the file when the
// frame ends, in one transaction per frame, the profile's own save at a
// focus loss included; a kill after that frame loses none of it.

#include "RunTarvello.h"

#include "app/Application.h"
#include "app/StoreFlush.h"
#include "platform/core/Object.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/LocalClock.h"
#include "profile/LoadingSystem.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

using namespace tvtest;

namespace {

// Writes keys and asks for a flush in its frame, as the focus-loss save does.
class Writer final : public tv::ComponentOf<Writer> {
public:
    tv::PreferenceStore* store = nullptr;
    int writes = 0;
    void update(float) override {
        for (int i = 0; i < writes; ++i)
            store->setInt("Key" + std::to_string(i), i);
        if (writes > 0)
            flushAsked = store->flush();
        writes = 0;
    }
    bool flushAsked = false;
};

TEST(FrameFlushedStore, AFrameMakesOneFlushWhateverTheGameAsks) {
    tv::MemoryPreferenceStore disk;
    tv::FrameFlushedStore store(disk, {});
    tv::Engine engine;
    engine.addModule(&store);
    engine.registerWorld(0, [](tv::World&) {});
    engine.loadWorldNow(0);
    Writer* writer = engine.world()->createObject("Writer")->addComponent<Writer>();
    writer->store = &store;

    writer->writes = 3;
    engine.runFrame(1.0 / 60.0);
    EXPECT_TRUE(writer->flushAsked);
    EXPECT_EQ(disk.flushCount(), 1) << "the game's own flush joined the frame's";
    EXPECT_EQ(disk.flushedEntries().size(), 3u) << "everything of the frame is flushed by its end";

    // A refusing disk: reported once, the writes kept, the game told.
    disk.setFlushFails(true);
    ::testing::internal::CaptureStderr();
    writer->writes = 4;
    for (int i = 0; i < 3; ++i)
        engine.runFrame(1.0 / 60.0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.refusing());
    // Tried again once a second while refusing, not every frame.
    const int tries = disk.flushCount();
    disk.setFlushFails(false);
    for (int i = 0; i < 30; ++i)
        engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(disk.flushCount(), tries);
    for (int i = 0; i < 31; ++i)
        engine.runFrame(1.0 / 60.0);
    EXPECT_EQ(disk.flushedEntries().size(), 4u);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.refusing());
    engine.shutdown();
}

// The rows of the file as another program sees them now.
std::map<std::string, tv::PrefValue> fileRows(const std::filesystem::path& file) {
    std::map<std::string, tv::PrefValue> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        if (kind == "int")
            rows[key] = sqlite3_column_int(s, 2);
        else if (kind == "float")
            rows[key] = static_cast<float>(sqlite3_column_double(s, 2));
        else
            rows[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

TEST(FrameFlushedStore, EveryFrameEndsWithTheFileHoldingWhatTheGameWrote) {
    const auto dir = makeTempDir("tarvello-frame-flush");
    const auto save = dir / "save";
    // Two hearts: the timer stores its seconds every second.
    prepareStore(save, [](tv::PreferenceStore& s) {
        s.setInt("Hearts", 2);
        s.setInt("HeartsTime", 300);
        s.setString("LastSessionTime", tv::formatDateTime(1798034709));
    });
    // The menu fades in for its first second; the switch is tapped after it.
    writeFile(dir / "script.json",
              R"([{"frames": 60}, {"tap": "SetHaptic"}, {"frames": 130}, {"focus": false},
        {"frames": 3}])");
    tv::AppOptions options;
    options.headless = true;
    options.world = 0;
    options.saveDir = save.string();
    options.dataDir = TARVELLO_SOURCE_DATA_DIR;
    options.script = (dir / "script.json").string();
    options.clock = 1798034709;
    tv::Profile::ResetToDefaults();
    tv::SaveSystem::SetInit(false);
    tv::LoadingSystem::PushInit = false;
    {
        tv::Application app(options);
        ASSERT_EQ(app.startHeadless(), 0);
        int frame = 0;
        while (!app.scriptDone()) {
            app.runHeadlessFrame();
            ++frame;
            const auto inMemory = app.engine().services().prefs->entries();
            const std::map<std::string, tv::PrefValue> expected(inMemory.begin(), inMemory.end());
            ASSERT_EQ(fileRows(save / tv::SqlitePreferenceStore::kFileName), expected)
                << "after frame " << frame;
            ASSERT_LT(frame, 600);
        }
        ASSERT_EQ(app.scriptError(), "");
        const auto rows = fileRows(save / tv::SqlitePreferenceStore::kFileName);
        EXPECT_EQ(std::get<int32_t>(rows.at("Haptic")), 0) << "the switch was stored in its frame";
        EXPECT_LT(std::get<int32_t>(rows.at("HeartsTime")), 300) << "the timer's ticks were stored";
        EXPECT_EQ(std::get<int32_t>(rows.at("Hearts")), 2) << "the focus loss saved the profile";
    }
    std::filesystem::remove_all(dir);
}

// A headless run leaves without freeing its world, but closes the store as
// any run does: a log grown long over many runs is folded into the file.
TEST(StoreAtExit, AHeadlessRunFoldsALongLogAndKeepsWhatItHeld) {
    const auto dir = makeTempDir("tarvello-exit-fold");
    const auto save = dir / "save";
    const auto file = save / tv::SqlitePreferenceStore::kFileName;
    prepareStore(save, [](tv::PreferenceStore& s) { s.setInt("Hearts", 4); });
    // Many commits, none folded, as earlier runs that ended by a kill leave the log.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string padding(3000, 'x');
    for (int i = 0; std::filesystem::file_size(file.string() + "-wal") <= 2 * 1024 * 1024; ++i) {
        const std::string sql =
            "INSERT OR REPLACE INTO prefs VALUES('Padding', 'text', '" + padding + std::to_string(i) + "')";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('Padding', 'text', 'last')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    const RunResult run = runTarvello({"--headless", "--world", "0", "--seconds", "0.5", "--clock",
                                       "1798034709", "--save-dir", save.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(std::filesystem::file_size(file.string() + "-wal"), 0u) << "the long log was folded at exit";
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    const auto rows = fileRows(file);
    EXPECT_EQ(std::get<std::string>(rows.at("Padding")), "last");
    EXPECT_EQ(std::get<int32_t>(rows.at("Hearts")), 4);
    std::filesystem::remove_all(dir);
}

} // namespace

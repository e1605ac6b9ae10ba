// The record of level files that passed their checks: it vouches for a file
// only while its stamp, the program and the car list are the ones it was
// made with, and only for a file whose last change had settled.

#include "levels/LevelCheckRecord.h"
#include "platform/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace tv {
namespace {

namespace fs = std::filesystem;

// Times are in nanoseconds and need 64 bits: kNow comes to 1.8e18, below the limit of about
// 9.2e18.
constexpr int64_t kSecond = 1'000'000'000;
constexpr int64_t kNow = 1'800'000'000 * kSecond;
constexpr int kCars = 9;
const FileStamp kProgram{1, 2, 3, 4, 5};
// A level file last changed a minute before the run.
const FileStamp kLevel{7, 42, 1500, kNow - 60 * kSecond, kNow - 60 * kSecond};

struct LevelCheckRecordTest : ::testing::Test {
    test::ScratchDir dir;
    // The parent folder is not made by the fixture, so writing the record has to create it.
    fs::path file() const { return dir.path() / "cache" / "checked-levels"; }

    // Reads the record from disk anew on each call, as a new run would, with the clock held at
    // kNow. The defaults are the program and car count that recordLevel uses, so a test overrides
    // just the one it wants to differ.
    LevelCheckRecord open(std::optional<FileStamp> program = kProgram, int cars = kCars) const {
        LevelCheckRecord record(file(), kNow, program);
        record.forCarCount(cars);
        return record;
    }
    // A record that vouches for "a.json" with kLevel.
    void recordLevel() const {
        LevelCheckRecord record = open();
        record.pass("a.json", kLevel);
        ASSERT_TRUE(record.write());
    }
};

// The unchanged question is asked first and must be answered yes. Without that, a record that
// vouched for nothing would pass all the cases below.
TEST_F(LevelCheckRecordTest, VouchesOnlyForTheSameFileProgramAndCarList) {
    recordLevel();
    EXPECT_TRUE(open().passed("a.json", kLevel));
    struct Case {
        const char* what;
        std::function<bool(LevelCheckRecordTest&)> asks;
    };
    // Copies the good stamp and changes it in one place, so each refusal can be traced to a single
    // field.
    const auto changed = [](std::function<void(FileStamp&)> change) {
        FileStamp stamp = kLevel;
        change(stamp);
        return stamp;
    };
    const Case cases[] = {
        {"another file", [](LevelCheckRecordTest& t) { return t.open().passed("b.json", kLevel); }},
        {"another size",
         [&](LevelCheckRecordTest& t) {
             return t.open().passed("a.json", changed([](FileStamp& s) { s.size += 1; }));
         }},
        {"written since",
         [&](LevelCheckRecordTest& t) {
             return t.open().passed("a.json", changed([](FileStamp& s) { s.modifiedNs += 1; }));
         }},
        {"changed since, its time set back",
         [&](LevelCheckRecordTest& t) {
             return t.open().passed("a.json", changed([](FileStamp& s) { s.changedNs += 1; }));
         }},
        {"replaced by another file",
         [&](LevelCheckRecordTest& t) {
             return t.open().passed("a.json", changed([](FileStamp& s) { s.inode += 1; }));
         }},
        {"another car list",
         [](LevelCheckRecordTest& t) { return t.open(kProgram, 8).passed("a.json", kLevel); }},
        {"another program",
         [](LevelCheckRecordTest& t) {
             // One differing field is enough to make it another program.
             return t.open(FileStamp{1, 2, 3, 4, 6}).passed("a.json", kLevel);
         }},
        {"a program without a file",
         [](LevelCheckRecordTest& t) { return t.open(std::nullopt).passed("a.json", kLevel); }},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.asks(*this)) << c.what;
}

TEST_F(LevelCheckRecordTest, AFileChangedJustBeforeTheRunIsNotRecorded) {
    LevelCheckRecord record = open();
    FileStamp fresh = kLevel;
    // One nanosecond too young to count as settled. The modification time is still a minute old,
    // so the change time alone must keep the file out. A file touched so recently could be written
    // again within the clock's resolution and keep the same stamp.
    fresh.changedNs = kNow - LevelCheckRecord::kSettleNs + 1;
    record.pass("fresh.json", fresh);
    record.pass("a.json", kLevel);
    ASSERT_TRUE(record.write());
    LevelCheckRecord again = open();
    EXPECT_FALSE(again.passed("fresh.json", fresh));
    EXPECT_TRUE(again.passed("a.json", kLevel));
}

// Writing replaces the file with what this run passed and does not merge the two. Levels that have
// left the catalogue therefore drop out of the record.
TEST_F(LevelCheckRecordTest, KeepsOnlyTheLevelsOfTheLastRun) {
    recordLevel();
    {
        LevelCheckRecord record = open();
        record.pass("b.json", kLevel);
        ASSERT_TRUE(record.write());
    }
    LevelCheckRecord record = open();
    EXPECT_FALSE(record.passed("a.json", kLevel));
    EXPECT_TRUE(record.passed("b.json", kLevel));
}

TEST_F(LevelCheckRecordTest, ARunThatRecordsNothingWritesNoFile) {
    LevelCheckRecord record = open();
    EXPECT_FALSE(record.passed("a.json", kLevel));
    // Having nothing to write counts as success, and it must not leave an empty file behind.
    EXPECT_TRUE(record.write());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(LevelCheckRecordTest, ABrokenRecordVouchesForNothingItCannotRead) {
    recordLevel();
    std::string text;
    {
        // Read in a block of its own so that the stream is closed before the cases overwrite the
        // file.
        std::ifstream in(file());
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first line is the header that ties the record to its program and car list, and the rest
    // is the single entry. The cases put these two parts together in damaged ways.
    const std::string entry = text.substr(text.find('\n') + 1);
    const std::string header = text.substr(0, text.find('\n') + 1);
    struct Case {
        const char* what;
        std::string text;
    };
    // Losing one character at the end is enough to void an entry, as after a write that was cut
    // off. The third case cuts at the last space, which leaves a whole stamp with no name after
    // it.
    const Case cases[] = {
        {"cut short in its last line", header + entry.substr(0, entry.size() - 1)},
        {"a line of words", header + "7 42 many 1 2 a.json\n"},
        {"a stamp without a file", header + entry.substr(0, entry.rfind(' ')) + " \n"},
        {"no header", entry},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // open() reads it.
        std::ofstream(file(), std::ios::trunc) << c.text;
        EXPECT_FALSE(open().passed("a.json", kLevel)) << c.what;
    }
    // The bad line stands before the good one, so the reader has to skip it and carry on rather
    // than stop there.
    std::ofstream(file(), std::ios::trunc) << header << "junk\n" << entry;
    EXPECT_TRUE(open().passed("a.json", kLevel)) << "a bad line costs only itself";
}

} // namespace
} // namespace tv

// Reading and parsing the data files the game is given: whole regular files
// up to a limit, and JSON that names each key of an object once.

#include "ScratchDir.h"

#include "platform/core/DataFile.h"
#include "platform/services/JsonRemoteVariables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace tv {
namespace {

TEST(StrictJson, RefusesAKeyGivenTwiceAndSaysWhere) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
        const char* pointer;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2})", true, "", ""},
        {R"({"a": 1, "a": 2})", false, "/: the key \"a\" appears twice", ""},
        {R"({"a": {"b": 1}, "c": {"b": 1}})", true, "", ""},
        {R"([{"x": 1}, {"y": 1, "y": 2}])", false, "/1: the key \"y\" appears twice", "/1"},
        {R"({"l": [[], [0, {"k": 1, "k": 1}]]})", false, "/l/1/1: the key \"k\" appears twice", "/l/1/1"},
        {R"({"a/b": {"~": 0, "~": 1}})", false, "/a~1b: the key \"~\" appears twice", "/a~1b"},
        {R"({"": 1, "": 2})", false, "/: the key \"\" appears twice", ""},
        {R"([1e400])", false, "a number too large to hold", ""},
        {R"({"a": )", false, "byte 7: not valid JSON", ""},
        {"", false, "byte 1: not valid JSON", ""},
    };
    for (const Case& c : cases) {
        const StrictJson parsed = parseStrictJson(c.text);
        EXPECT_EQ(parsed.ok, c.ok) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
        if (parsed.repeatedKey) {
            EXPECT_EQ(parsed.pointer, c.pointer) << c.text;
        }
    }
    EXPECT_EQ(parseStrictJson(R"({"a": [1, {"b": true}]})").value,
              nlohmann::json::parse(R"({"a": [1, {"b": true}]})"));
}

TEST(DataFileRead, ReadsRegularFilesUpToTheLimitOnly) {
    test::ScratchDir dir;
    const auto file = dir.path() / "ten.json";
    std::ofstream(file) << "0123456789";
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        size_t limit;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {file, 10, true, ""},
        {file, 9, false, "is larger than the 9-byte limit"},
        {fifo, 100, false, "is not a regular file"},
        {"/dev/zero", 100, false, "is not a regular file"},
        {dir.path(), 100, false, "is not a regular file"},
        {dir.path() / "none", 100, false, "cannot be read"},
    };
    for (const Case& c : cases) {
        std::string text = "untouched", error;
        EXPECT_EQ(readDataFile(c.path, c.limit, text, error), c.ok) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(text, c.ok ? "0123456789" : "untouched") << c.path;
    }
}

TEST(RemoteConfigFile, IsRefusedForARepeatedKeyOrAFileOfTheWrongKind) {
    test::ScratchDir dir;
    const auto twice = dir.path() / "twice.json";
    std::ofstream(twice) << R"({"I_ECONOMY_HEART_COST": 400, "I_ECONOMY_HEART_COST": 5})";
    const auto big = dir.path() / "big.json";
    std::ofstream(big) << "{}" << std::string(JsonRemoteVariables::kMaxFileBytes, ' ');
    const auto fifo = dir.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::string error;
    };
    const Case cases[] = {
        {twice, twice.string() + ": /: the key \"I_ECONOMY_HEART_COST\" appears twice"},
        {big, big.string() + ": is larger than the 262144-byte limit"},
        {fifo, fifo.string() + ": is not a regular file"},
    };
    for (const Case& c : cases) {
        std::ostringstream log;
        JsonRemoteVariables remote(c.file, 0.0, log);
        EXPECT_FALSE(remote.isReady()) << c.file;
        EXPECT_EQ(remote.loadError(), c.error);
        EXPECT_EQ(log.str(), "tarvello: remote config refused, using built-in values: " + c.error + "\n");
    }
}

} // namespace
} // namespace tv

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

// Each text goes through parseStrictJson and its verdict and exact message are compared. A key
// given twice is refused even when both values are equal, as with "k": 1 twice, while the same key
// in two sibling objects is accepted. Messages write the root as "/", where the pointer itself is
// empty.
TEST(StrictJson, RefusesAKeyGivenTwiceAndSaysWhere) {
    struct Case {
        const char* text;
        bool ok;
        const char* error;
        // Compared only when the parser reports a repeated key, so the empty pointer in the syntax
        // and number rows is not itself a check.
        const char* pointer;
    };
    // Array elements count from 0 in a pointer, and a slash inside a key is written ~1, so the key
    // a/b gives /a~1b. Syntax errors count lines and columns from 1: the unfinished {"a": is six
    // characters with its trailing space, so the end of input is met at column 7.
    const Case cases[] = {
        {R"({"a": 1, "b": 2})", true, "", ""},
        {R"({"a": 1, "a": 2})", false, "/: the key \"a\" appears twice", ""},
        {R"({"a": {"b": 1}, "c": {"b": 1}})", true, "", ""},
        {R"([{"x": 1}, {"y": 1, "y": 2}])", false, "/1: the key \"y\" appears twice", "/1"},
        {R"({"l": [[], [0, {"k": 1, "k": 1}]]})", false, "/l/1/1: the key \"k\" appears twice", "/l/1/1"},
        {R"({"a/b": {"~": 0, "~": 1}})", false, "/a~1b: the key \"~\" appears twice", "/a~1b"},
        {R"({"": 1, "": 2})", false, "/: the key \"\" appears twice", ""},
        {R"([1e400])", false, "a number too large to hold", ""},
        {R"({"a": )", false,
         "line 1, column 7: not valid JSON: unexpected end of input; expected '[', '{', or a literal", ""},
        {"{\n  \"a\": 1,\n  \"b\": }", false,
         "line 3, column 8: not valid JSON: unexpected '}'; expected '[', '{', or a literal", ""},
        {"", false,
         "line 1, column 1: not valid JSON: unexpected end of input; expected '[', '{', or a literal", ""},
    };
    for (const Case& c : cases) {
        const StrictJson parsed = parseStrictJson(c.text);
        EXPECT_EQ(parsed.ok, c.ok) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
        if (parsed.repeatedKey) {
            EXPECT_EQ(parsed.pointer, c.pointer) << c.text;
        }
    }
    // A right verdict is not enough: the accepted text must also give the same tree as nlohmann's
    // own parse.
    EXPECT_EQ(parseStrictJson(R"({"a": [1, {"b": true}]})").value,
              nlohmann::json::parse(R"({"a": [1, {"b": true}]})"));
}

// Where the repeated key sits is told by the arrays and objects still open
// when it is met, never by ones already closed.
TEST(StrictJson, NamesThePlaceOfARepeatedKeyThroughNestedValues) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        std::string pointer;
        std::string key;
    };
    // Opens 2000 arrays, each holding 0 and then the next level, so the nested value sits at index
    // 1 and every level adds "/1" to the expected pointer.
    std::string deep, deepPointer;
    for (int i = 0; i < 2000; ++i) {
        deep += "[0, ";
        deepPointer += "/1";
    }
    // The closing brackets match the 2000 openings, so the repeated key is the one thing wrong
    // with this text.
    deep += R"({"k": 1, "k": 2})" + std::string(2000, ']');
    const Case cases[] = {
        {"arrays in arrays", R"([[1, [2, {"a": 0, "a": 1}]]])", "/0/1/1: the key \"a\" appears twice",
         "/0/1/1", "a"},
        {"at the top after closed values", R"({"a": [1, {"b": 2}], "c": {"d": [3]}, "a": 4})",
         "/: the key \"a\" appears twice", "", "a"},
        {"after a finished sibling", R"({"l": [[1, 2, 3], {"x": [], "y": {}}, {"k": 1, "k": 2}]})",
         "/l/2: the key \"k\" appears twice", "/l/2", "k"},
        {"inside an empty key", R"({"": {"x": 1, "x": 2}})", "/: the key \"x\" appears twice", "/", "x"},
        {"escaped spelling of the same key", R"({"a": 1, "\u0061": 2})", "/: the key \"a\" appears twice", "",
         "a"},
        {"before a syntax error", R"({"a": 1, "a": 2, )", "/: the key \"a\" appears twice", "", "a"},
        {"deep nesting", deep, deepPointer + ": the key \"k\" appears twice", deepPointer, "k"},
    };
    for (const Case& c : cases) {
        const StrictJson parsed = parseStrictJson(c.text);
        EXPECT_FALSE(parsed.ok) << c.what;
        EXPECT_TRUE(parsed.repeatedKey) << c.what;
        EXPECT_EQ(parsed.error, c.error) << c.what;
        EXPECT_EQ(parsed.pointer, c.pointer) << c.what;
        EXPECT_EQ(parsed.repeated, c.key) << c.what;
        // Neither of the two competing values may reach the caller, so the whole value is null.
        EXPECT_TRUE(parsed.value.is_null()) << c.what;
    }
}

// Text the plain parser takes gives the plain parser's value; text it refuses
// gives its byte, and no half-built value.
TEST(StrictJson, AgreesWithThePlainParser) {
    std::string deep = std::string(3000, '[') + std::string(3000, ']');
    // The two long integers are the largest unsigned and the smallest signed 64-bit values, which
    // a detour through double would round. A bare string or number counts as a whole text too.
    const std::string accepted[] = {
        R"({"b": [1, -2, 3.5, 18446744073709551615, -9223372036854775808], "a": {"": null, "e": {}}})",
        R"([[], {}, [[{"x": "\u00e9\n"}]], true, false, null, 1e-300, ""])",
        R"(  "a text"  )",
        R"(42)",
        deep,
    };
    for (const std::string& text : accepted) {
        const StrictJson parsed = parseStrictJson(text);
        // The nested text is 6000 characters long, so failure messages show just the first 80.
        EXPECT_TRUE(parsed.ok) << text.substr(0, 80);
        EXPECT_EQ(parsed.error, "") << text.substr(0, 80);
        EXPECT_EQ(parsed.value, nlohmann::json::parse(text)) << text.substr(0, 80);
    }
    struct Refused {
        const char* text;
        const char* error;
    };
    // The column is that of the last character of the offending token: in the first row the second
    // "a" fills columns 9 to 11, and 11 is reported. That row also names a key twice, but the
    // missing comma stops the parse first, so it does not count as a repeated key.
    const Refused refused[] = {
        {R"({"a": 1 "a": 2})", "line 1, column 11: not valid JSON: unexpected string literal; expected '}'"},
        {R"({"a": [1, 2})", "line 1, column 12: not valid JSON: unexpected '}'; expected ']'"},
        {R"([1, 2] [3])", "line 1, column 8: not valid JSON: unexpected '['; expected end of input"},
        {R"({"a": [{"b": 1}, -1e400]})", "a number too large to hold"},
    };
    for (const Refused& r : refused) {
        const StrictJson parsed = parseStrictJson(r.text);
        EXPECT_FALSE(parsed.ok) << r.text;
        EXPECT_FALSE(parsed.repeatedKey) << r.text;
        EXPECT_EQ(parsed.error, r.error) << r.text;
        EXPECT_TRUE(parsed.value.is_null()) << r.text;
    }
}

TEST(DataFileRead, ReadsRegularFilesUpToTheLimitOnly) {
    test::ScratchDir dir;
    const auto file = dir.path() / "ten.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(file) << "0123456789";
    const auto fifo = dir.path() / "fifo";
    // A FIFO without a writer would hold up an ordinary blocking open, so the test can finish only
    // if the reader does not wait on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        size_t limit;
        bool ok;
        const char* error;
    };
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9. /dev/zero has no end, so
    // it has to be refused by its kind rather than by reading it through.
    const Case cases[] = {
        {file, 10, true, ""},
        {file, 9, false, "is larger than the 9-byte limit"},
        {fifo, 100, false, "is not a regular file"},
        {"/dev/zero", 100, false, "is not a regular file"},
        {dir.path(), 100, false, "is not a regular file"},
        {dir.path() / "none", 100, false, "cannot be read"},
    };
    for (const Case& c : cases) {
        // The marker shows that a refused read leaves the caller's string as it was.
        std::string text = "untouched", error;
        EXPECT_EQ(readDataFile(c.path, c.limit, text, error), c.ok) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(text, c.ok ? "0123456789" : "untouched") << c.path;
    }
}

// A file can hold more than its size said when it was opened (a file still
// being written, or one of the kernel's, which all say 0 bytes).
TEST(DataFileRead, ReadsAFileLongerThanItsSizeSaidUpToTheLimit) {
    const std::filesystem::path kernel = "/proc/version";
    std::ostringstream whole;
    whole << std::ifstream(kernel).rdbuf();
    // An empty text would make size() - 1 below wrap round to a huge limit, so the test stops here
    // if nothing was read.
    ASSERT_GT(whole.str().size(), 10u);
    std::string text, error;
    EXPECT_TRUE(readDataFile(kernel, whole.str().size(), text, error)) << error;
    EXPECT_EQ(text, whole.str());
    text = "untouched";
    // One byte under the true length is refused although the reported size is 0, so the limit has
    // to hold for the bytes actually read.
    EXPECT_FALSE(readDataFile(kernel, whole.str().size() - 1, text, error));
    EXPECT_EQ(error, "is larger than the " + std::to_string(whole.str().size() - 1) + "-byte limit");
    EXPECT_EQ(text, "untouched");
}

TEST(RemoteConfigFile, IsRefusedForARepeatedKeyOrAFileOfTheWrongKind) {
    test::ScratchDir dir;
    const auto twice = dir.path() / "twice.json";
    std::ofstream(twice) << R"({"I_ECONOMY_HEART_COST": 400, "I_ECONOMY_HEART_COST": 5})";
    const auto big = dir.path() / "big.json";
    // Valid JSON padded with spaces to two bytes over the limit, so its size is the only ground
    // for refusing it.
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
        // The outcome is checked straight after construction, with no further call: the object is
        // not ready, and the log holds one line that repeats loadError() after a fixed prefix.
        JsonRemoteVariables remote(c.file, 0.0, log);
        EXPECT_FALSE(remote.isReady()) << c.file;
        EXPECT_EQ(remote.loadError(), c.error);
        EXPECT_EQ(log.str(), "remote config refused, using built-in values: " + c.error + "\n");
    }
}

} // namespace
} // namespace tv

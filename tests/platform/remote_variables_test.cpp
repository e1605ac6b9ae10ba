/*
 * Checks remote variables that are read from a JSON file and held back until a given amount of
 * game time has passed. Each test writes a file, builds the object with a delay and a log stream,
 * moves time on with advance, and reads values with a default. Before the values are ready, or
 * when the file is refused, a getter answers the caller's default; problems go to the log, which
 * the tests count line by line.
 */
#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ScratchDir.h"
#include "platform/services/JsonRemoteVariables.h"

namespace tv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class JsonRemoteVariablesTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& text) {
        const auto file = dir.path() / "remote.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Each call overwrites the same file.
        std::ofstream(file) << text;
        return file;
    }

    ScratchDir dir;
    std::ostringstream log;
};

TEST_F(JsonRemoteVariablesTest, WithoutAFileNeverBecomesReady) {
    JsonRemoteVariables remote;
    int calls = 0;
    remote.addReadyListener([&] { ++calls; });
    remote.advance(1e6);
    EXPECT_FALSE(remote.isReady());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(remote.getInt("I_ECONOMY_HEART_COST", 500), 500);
}

TEST_F(JsonRemoteVariablesTest, ValuesArriveAfterTheGivenGameTime) {
    JsonRemoteVariables remote(write(R"({"I_X": 7, "F_X": 1.5, "B_X": true, "S_X": "1, 2"})"), 2.0, log);
    // Records the state seen inside the callback: one true means the object was ready before it
    // called, and that it called once.
    std::vector<bool> readyWhenCalled;
    remote.addReadyListener([&] { readyWhenCalled.push_back(remote.isReady()); });

    EXPECT_FALSE(remote.isReady());
    EXPECT_EQ(remote.getInt("I_X", 3), 3) << "not fetched yet";

    remote.advance(1.5);
    EXPECT_FALSE(remote.isReady());
    remote.advance(-10.0);
    remote.advance(std::numeric_limits<double>::quiet_NaN());
    // 1.5 + 0.25 = 1.75, still short of 2.0. Had the -10 counted, the next step would not reach
    // the delay; had the NaN, the sum would stay NaN.
    remote.advance(0.25);
    EXPECT_FALSE(remote.isReady()) << "negative and non-finite time does not count";
    remote.advance(0.25);
    EXPECT_TRUE(remote.isReady());
    remote.advance(5.0);

    EXPECT_THAT(readyWhenCalled, ElementsAre(true));
    EXPECT_EQ(remote.getInt("I_X", 3), 7);
    EXPECT_FLOAT_EQ(remote.getFloat("F_X", 0.0f), 1.5f);
    // A whole number also answers as a float, with nothing logged.
    EXPECT_FLOAT_EQ(remote.getFloat("I_X", 0.0f), 7.0f);
    EXPECT_TRUE(remote.getBool("B_X", false));
    EXPECT_EQ(remote.getString("S_X", ""), "1, 2");
    EXPECT_THAT(log.str(), IsEmpty());
}

TEST_F(JsonRemoteVariablesTest, ZeroDelayIsReadyAtOnce) {
    JsonRemoteVariables remote(write(R"({"I_X": 7})"), 0.0, log);
    EXPECT_TRUE(remote.isReady());
    EXPECT_EQ(remote.getInt("I_X", 3), 7);
}

TEST_F(JsonRemoteVariablesTest, UnknownKeyIsCreatedWithItsFirstDefault) {
    JsonRemoteVariables remote(write("{}"), 0.0, log);
    EXPECT_EQ(remote.getInt("I_NEW", 600), 600);
    // The first default, 600, was stored under the key, so the 10 given here is ignored.
    EXPECT_EQ(remote.getInt("I_NEW", 10), 600);
    EXPECT_EQ(remote.getString("S_NEW", "0,1"), "0,1");
    EXPECT_EQ(remote.getString("S_NEW", "9"), "0,1");
}

TEST_F(JsonRemoteVariablesTest, ValueOfAnotherKindAnswersTheDefaultAndIsReportedOnce) {
    JsonRemoteVariables remote(
        write(R"({"I_TEXT": "500", "I_FRACTION": 2.5, "I_HUGE": 3000000000, "B_NUMBER": 1, "S_NUMBER": 5})"),
        0.0, log);
    EXPECT_EQ(remote.getInt("I_TEXT", 500), 500);
    EXPECT_EQ(remote.getInt("I_TEXT", 500), 500);
    EXPECT_EQ(remote.getInt("I_FRACTION", 4), 4);
    EXPECT_EQ(remote.getInt("I_HUGE", 4), 4);
    // 3000000000 is above 2147483647 and so no 32-bit integer, yet it is a valid float.
    EXPECT_FLOAT_EQ(remote.getFloat("I_HUGE", 0.0f), 3e9f);
    EXPECT_FALSE(remote.getBool("B_NUMBER", false));
    EXPECT_EQ(remote.getString("S_NUMBER", "x"), "x");

    const std::string lines = log.str();
    // One line for each of the five keys, although I_TEXT was asked for twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5);
    EXPECT_THAT(lines, HasSubstr("\"I_TEXT\" is not a 32-bit integer"));
}

TEST_F(JsonRemoteVariablesTest, AWholeNumberWrittenWithAnExponentIsAnInteger) {
    JsonRemoteVariables remote(
        write(R"({"I_E6": 1e6, "I_END": 2.147483647e9, "I_PAST": 2.147483648e9, "I_PART": 1.5e0})"), 0.0,
        log);
    EXPECT_EQ(remote.getInt("I_E6", 4), 1000000);
    // The largest 32-bit integer; I_PAST is one more and gets the default.
    EXPECT_EQ(remote.getInt("I_END", 4), 2147483647);
    EXPECT_EQ(remote.getInt("I_PAST", 4), 4);
    EXPECT_EQ(remote.getInt("I_PART", 4), 4);
    const std::string lines = log.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
}

TEST_F(JsonRemoteVariablesTest, UnusableFileIsRefusedWithItsPlaceAndNeverReady) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The expected text follows the file's path. Syntax errors give line and column, where 11 is
    // just past the ten characters written; other errors give a JSON Pointer, in which the slash
    // of "a/b" is escaped as ~1.
    const Case cases[] = {
        {R"({"I_X": 1,)",
         ": line 1, column 11: not valid JSON: unexpected end of input; expected string literal"},
        {R"([1, 2])", ": /: expected an object"},
        {R"({"I_X": 1, "S_LIST": [0, 750]})",
         ": /S_LIST: expected an integer, number, boolean or text, found an array"},
        {R"({"a/b": null})", ": /a~1b: expected"},
    };
    for (const Case& c : cases) {
        // Emptied so that a message from the case before cannot satisfy the check.
        log.str("");
        const auto file = write(c.text);
        JsonRemoteVariables remote(file, 0.0, log);
        remote.advance(100.0);
        EXPECT_FALSE(remote.isReady()) << c.text;
        EXPECT_THAT(remote.loadError(), HasSubstr(file.string() + c.error)) << c.text;
        EXPECT_THAT(log.str(), HasSubstr(remote.loadError())) << c.text;
        EXPECT_EQ(remote.getInt("I_X", 9), 9) << c.text;
    }

    JsonRemoteVariables missing(dir.path() / "none.json", 0.0, log);
    EXPECT_FALSE(missing.isReady());
    EXPECT_THAT(missing.loadError(), HasSubstr("none.json: cannot be read"));
}

TEST_F(JsonRemoteVariablesTest, RemovedListenersAreNotCalled) {
    JsonRemoteVariables remote(write("{}"), 1.0, log);
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference before the id is known.
    int second = 0;
    const int first = remote.addReadyListener([&] {
        calls.push_back(1);
        remote.removeReadyListener(second);
    });
    second = remote.addReadyListener([&] { calls.push_back(2); });
    const int third = remote.addReadyListener([&] { calls.push_back(3); });
    remote.addReadyListener([&] {
        calls.push_back(4);
        remote.removeReadyListener(first);
    });
    remote.removeReadyListener(third);

    remote.advance(1.0);
    // The first listener removes the second while the calls are under way, so 2 must be missing.
    // The fourth removes the first, which has already run, and that must not upset the round.
    EXPECT_THAT(calls, ElementsAre(1, 4));
}

} // namespace
} // namespace tv::test

// The shipped tuning record is read only from a regular file of a sensible
// size that names each field once; anything else gives the compiled-in values.

#include "platform/ScratchDir.h"
#include "tuning/MetaData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace tv::test {
namespace {

TEST(MetaDataFile, RefusesRepeatedFieldsAndFilesOfTheWrongKindWithOneLine) {
    ScratchDir dir;
    const std::string record = MetaData::BuiltIn().toJson().dump();
    const auto twice = dir.path() / "twice.json";
    // The repeated value is a valid one: only the repetition is wrong.
    std::ofstream(twice) << "{\"HeartsCost\": 10, " << record.substr(1);
    const auto big = dir.path() / "big.json";
    std::ofstream(big) << record << std::string(MetaData::kMaxFileBytes, ' ');
    const auto fifo = dir.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {twice, "/: the key \"HeartsCost\" appears twice"},
        {big, "is larger than the 65536-byte limit"},
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const Case& c : cases) {
        std::ostringstream log;
        EXPECT_EQ(MetaData::LoadOrBuiltIn(c.file, log), MetaData::BuiltIn()) << c.file;
        EXPECT_EQ(log.str(), "built-in tuning refused, using the compiled-in values: " + c.file.string() +
                                 ": " + c.reason + "\n");
    }
}

} // namespace
} // namespace tv::test

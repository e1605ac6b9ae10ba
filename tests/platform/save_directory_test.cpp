/*
 * Checks how the save and cache directories are picked, first as a pure choice and then on a real
 * disk. The choice tests hand made-up paths to the choosing functions and only compare the
 * results, so those paths need not exist. One test shows environment variables filling the same
 * struct of sources. The last two resolve paths inside a scratch directory, covering creation,
 * repeated use and refusal.
 */
#include "EnvGuard.h"
#include "ScratchDir.h"

#include "platform/services/SaveDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::EnvGuard;
using test::ScratchDir;
using ::testing::HasSubstr;

struct Choice {
    SaveDirectorySources sources;
    const char* expected; // nullptr: no directory can be chosen
};

TEST(SaveDirectory, ChoosesCommandLineThenXdgThenHome) {
    // A command line path is used exactly as given, even a relative one, and gets no subfolder.
    // The other sources have theirs appended, and a relative XDG path is passed over:
    // "not/absolute" with home "/home/p" gives "/home/p/.local/share/tarvello".
    const Choice choices[] = {
        {{"/saves/mine", "/xdg", "/home/p"}, "/saves/mine"},
        {{"relative/dir", "/xdg", "/home/p"}, "relative/dir"},
        {{"", "/xdg", "/home/p"}, "/xdg/tarvello"},
        {{"", "", "/home/p"}, "/home/p/.local/share/tarvello"},
        {{"", "not/absolute", "/home/p"}, "/home/p/.local/share/tarvello"},
        {{"", "/xdg", ""}, "/xdg/tarvello"},
        {{"", "", ""}, nullptr},
        {{"", "relative", ""}, nullptr},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE("cli '" + c.sources.commandLine + "' xdg '" + c.sources.xdgDataHome + "' home '" +
                     c.sources.home + "'");
        const SaveDirectory chosen = chooseSaveDirectory(c.sources);
        if (c.expected) {
            EXPECT_TRUE(chosen.ok()) << chosen.error;
            EXPECT_EQ(chosen.path, fs::path(c.expected));
        } else {
            EXPECT_FALSE(chosen.ok());
            EXPECT_TRUE(chosen.path.empty());
            EXPECT_THAT(chosen.error, HasSubstr("--save-dir"));
        }
    }
}

TEST(SaveDirectory, CachesGoUnderXdgCacheHomeElseHomeAndNeverIntoTheSaves) {
    struct Case {
        SaveDirectorySources sources;
        const char* expected;
    };
    // The save sources must not steer the cache: "/saves/mine" and "/xdg" are both set in the
    // second case, yet the result comes from home. With only a command line path the answer is an
    // empty path, not a folder among the saves.
    const Case cases[] = {
        {{"/saves/mine", "/xdg", "/home/p", "/cache"}, "/cache/tarvello"},
        {{"/saves/mine", "/xdg", "/home/p", ""}, "/home/p/.cache/tarvello"},
        {{"", "", "/home/p", "relative"}, "/home/p/.cache/tarvello"},
        {{"", "", "", "/cache"}, "/cache/tarvello"},
        {{"/saves/mine", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cache '" + c.sources.xdgCacheHome + "' home '" + c.sources.home + "'");
        EXPECT_EQ(chooseCacheDirectory(c.sources), fs::path(c.expected));
    }
}

TEST(SaveDirectory, ReadsTheEnvironment) {
    EnvGuard xdg("XDG_DATA_HOME", "/data/xdg");
    EnvGuard home("HOME", "/home/player");
    EnvGuard cache("XDG_CACHE_HOME", "/cache/xdg");
    const SaveDirectorySources sources = SaveDirectorySources::fromEnvironment("--given");
    EXPECT_EQ(sources.xdgCacheHome, "/cache/xdg");
    EXPECT_EQ(sources.commandLine, "--given");
    EXPECT_EQ(sources.xdgDataHome, "/data/xdg");
    EXPECT_EQ(sources.home, "/home/player");

    // This guard overlaps the earlier one on the same variable; locals are destroyed in reverse
    // order, so it ends first.
    EnvGuard noXdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(SaveDirectorySources::fromEnvironment("").xdgDataHome, "");
}

TEST(SaveDirectory, CreatesMissingDirectoriesWithParents) {
    ScratchDir scratch;
    const fs::path wanted = scratch.path() / "a" / "b" / "tarvello";
    const SaveDirectory made = resolveSaveDirectory({wanted.string(), "", ""});
    ASSERT_TRUE(made.ok()) << made.error;
    EXPECT_EQ(made.path, wanted);
    EXPECT_TRUE(fs::is_directory(wanted));
    EXPECT_TRUE(fs::is_empty(wanted)) << "the writability probe is cleaned up";

    // The directory exists by now, and resolving it again must succeed just as creating it did.
    const SaveDirectory again = resolveSaveDirectory({wanted.string(), "", ""});
    EXPECT_TRUE(again.ok()) << again.error;

    const SaveDirectory fromHome = resolveSaveDirectory({"", "", scratch.path().string()});
    ASSERT_TRUE(fromHome.ok()) << fromHome.error;
    EXPECT_TRUE(fs::is_directory(scratch.path() / ".local" / "share" / "tarvello"));
}

TEST(SaveDirectory, RefusesPathsThatCannotHoldSaves) {
    ScratchDir scratch;
    const fs::path file = scratch.path() / "file";
    // The temporary stream closes at the end of this statement, so the text is on disk before any
    // path is resolved.
    std::ofstream(file) << "player data";
    struct Bad {
        fs::path path;
        const char* says;
    };
    // A regular file cannot be a parent, so both paths below it fail at creation, whatever their
    // depth.
    const Bad bad[] = {
        {file, "not a directory"},
        {file / "sub", "cannot create"},
        {file / "sub" / "deeper", "cannot create"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.path);
        const SaveDirectory result = resolveSaveDirectory({b.path.string(), "", ""});
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.path.empty());
        EXPECT_THAT(result.error, HasSubstr(b.says));
        EXPECT_THAT(result.error, HasSubstr(b.path.string()));
    }
    // Refusing a path must leave the file that stands there untouched.
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "player data");

    EXPECT_FALSE(resolveSaveDirectory({"", "", ""}).ok());
}

} // namespace
} // namespace tv

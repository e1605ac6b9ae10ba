// The level generator and the curve: candidates are valid level files made
// the same way for the same seed, one per hazard kind when asked; the kept
// levels are written byte for byte alike; the curve prints its table and
// draws its picture from a check's report.

#include "RunTarvello.h"
#include "app/LevelGenerator.h"
#include "levels/HazardKinds.h"
#include "levels/LevelFile.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

using namespace tvtest;

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that no byte is translated before a comparison. A file that cannot be
// opened gives an empty string rather than an error, so two absent files would compare equal;
// callers need another check that the file exists.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Walks the registry instead of a fixed list, so a newly registered kind is looked for without a
// change here. Only the presence of the key counts, not what is stored under it.
std::set<std::string> hazardsIn(const nlohmann::json& level) {
    std::set<std::string> keys;
    for (const tv::HazardKind* kind : tv::hazardKinds())
        if (level.contains(kind->fileKey))
            keys.insert(kind->fileKey);
    return keys;
}

} // namespace

TEST(LevelGenerator, CandidatesAreValidLevelsMadeAlikeForTheSameSeed) {
    std::set<std::string> seen;
    for (int c = 0; c < 60; ++c) {
        SCOPED_TRACE(c);
        // The first number cycles from 0 to 15 over the 60 candidates. Candidates 1 and 17 both
        // get 1.0, so only their index can make them differ.
        const tv::CandidateAim aim{static_cast<double>(c % 16), "", 0};
        const nlohmann::json level = tv::assembleLevel(7, c, aim);
        // A second assembly from the same three inputs must give the same text, which fails if a
        // call leaves state behind that the next one picks up.
        EXPECT_EQ(level.dump(), tv::assembleLevel(7, c, aim).dump());
        seen.insert(level.dump());
        // The level goes through text because that is what the parser takes. The ASSERT has to
        // come before the move counts, which dereference the parsed level.
        const tv::LevelParse parsed = tv::parseLevel(level.dump(2), "candidate");
        ASSERT_TRUE(parsed.level) << parsed.error;
        EXPECT_GE(parsed.level->moves.size(), 1u);
        EXPECT_LE(parsed.level->moves.size(), 8u);
    }
    EXPECT_EQ(seen.size(), 60u) << "every candidate is a level of its own";
    // Index and aim are equal on both sides, so the difference can only come from the seed.
    EXPECT_NE(tv::assembleLevel(7, 0, {4.0, "", 0}).dump(), tv::assembleLevel(8, 0, {4.0, "", 0}).dump());
}

TEST(LevelGenerator, EveryRegisteredHazardKindHasABlockThatPlacesItAlone) {
    std::set<std::string> registered, blocks;
    for (const tv::HazardKind* kind : tv::hazardKinds())
        registered.insert(kind->fileKey);
    for (const tv::HazardBlock& block : tv::hazardBlocks())
        blocks.insert(block.key);
    // Equality checks both directions: a registered kind without a block fails, and so does a
    // block whose key no kind has.
    EXPECT_EQ(blocks, registered);
    for (const std::string& key : blocks) {
        SCOPED_TRACE(key);
        for (int c = 0; c < 5; ++c) {
            const nlohmann::json level = tv::assembleLevel(3, c, {6.0, key, 2});
            // The whole set is compared, so a second hazard slipping in fails just as a missing
            // one does.
            EXPECT_EQ(hazardsIn(level), std::set<std::string>{key});
            EXPECT_EQ(level["moves"].size(), 2u);
            const tv::LevelParse parsed = tv::parseLevel(level.dump(2), "candidate");
            EXPECT_TRUE(parsed.level) << parsed.error;
        }
    }
}

TEST(LevelGenerator, KeepsProvenLevelsByteForByteAlikeForASeed) {
    const auto dir = makeTempDir("tarvello-generate");
    // Both runs share every argument except the output folder, so any difference between the files
    // comes from the run itself, such as the order in which the two jobs finish. With a first
    // number of 7 and a count of 1, the file is level_007.json.
    auto generate = [&](const std::string& out) {
        return runTarvello({"--seed", "3", "levels", "generate", "--count", "1", "--moves", "1", "--jobs",
                            "2", "--first", "7", "--out", (dir / out).string()});
    };
    const RunResult first = generate("a");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("level_007.json  difficulty "), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("candidate 0:"), std::string::npos) << "progress goes to the error stream";
    ASSERT_EQ(generate("b").exitCode, 0);
    const std::string text = fileText(dir / "a" / "level_007.json");
    EXPECT_EQ(text, fileText(dir / "b" / "level_007.json"));
    // Loading also proves that the text compared above was a real level and not two empty reads.
    const tv::LevelParse level = tv::loadLevelFile(dir / "a" / "level_007.json");
    ASSERT_TRUE(level.level) << level.error;
    EXPECT_EQ(level.level->moves.size(), 1u);
    EXPECT_LT(level.level->BeatTime, 3600) << "the solver's own time gives the target times";

    EXPECT_EQ(runTarvello({"levels", "generate", "--count", "1", "--kind", "rollingBall", "--out",
                           (dir / "c").string()})
                  .exitCode,
              2);
    fs::remove_all(dir);
}

// It draws its plot through the offscreen renderer, whose GL driver keeps
// blocks for good: checked for memory errors, not leaks.
TEST(OffscreenRenderLevelsCurve, PrintsTheSequenceWithItsDifficultyAndDrawsIt) {
    const auto dir = makeTempDir("tarvello-curve");
    // The catalogue is rewritten below, so the test works on its own copy and leaves the source
    // data untouched.
    fs::copy(TARVELLO_SOURCE_DATA_DIR, dir / "data", fs::copy_options::recursive);
    nlohmann::json catalogue = readJson(dir / "data" / "catalogue.json");
    // Needs at least six entries, or the iterator would pass the end. The sequence is cut to
    // match, since an index above 5 would name an erased level; its six entries are the "6 points"
    // expected from the curve.
    catalogue["levels"].erase(catalogue["levels"].begin() + 6, catalogue["levels"].end());
    catalogue["LevelsSequence"] = {0, 1, 2, 3, 4, 5};
    writeFile(dir / "data" / "catalogue.json", catalogue.dump(2));
    const std::string data = (dir / "data").string();
    const RunResult check = runTarvello({"--data-dir", data, "levels", "check", "--json"});
    ASSERT_EQ(check.exitCode, 0) << check.output;
    // Skips whatever is printed ahead of the JSON. With no brace in the output, substr throws and
    // the test fails here.
    writeFile(dir / "report.json", check.output.substr(check.output.find('{')));

    const fs::path plot = dir / "curve.png";
    const RunResult curve = runTarvello({"--data-dir", data, "levels", "curve", "--report",
                                         (dir / "report.json").string(), "--plot", plot.string()});
    ASSERT_EQ(curve.exitCode, 0) << curve.output;
    EXPECT_NE(curve.output.find("6 points"), std::string::npos) << curve.output;
    EXPECT_NE(curve.output.find("First bend"), std::string::npos) << curve.output;
    int width = 0, height = 0, channels = 0;
    // A missing picture is accepted only if the output mentions the renderer, as on a machine that
    // cannot start one; otherwise it is a failure.
    if (unsigned char* png = stbi_load(plot.c_str(), &width, &height, &channels, 4)) {
        stbi_image_free(png);
        EXPECT_EQ(width, 1920);
        EXPECT_EQ(height, 1080);
    } else if (curve.output.find("renderer") == std::string::npos) {
        ADD_FAILURE() << "no picture: " << curve.output;
    }
    // This report was never written, and the command must answer with exit code 2.
    EXPECT_EQ(runTarvello({"--data-dir", data, "levels", "curve", "--report", (dir / "none.json").string()})
                  .exitCode,
              2);
    fs::remove_all(dir);
}

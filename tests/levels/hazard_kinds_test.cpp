// Every registered hazard kind, from a level file with one entry of it to the
// built lot: read, written back, built, dumped under its key, drawn by the
// level picture and, for a kind that moves, followed by the solver.

#include "hazards/HazardLotFixture.h"

#include "levels/GameData.h"
#include "levels/HazardKinds.h"
#include "levels/LevelFile.h"
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tv::test {
namespace {

using nlohmann::json;

// One entry of each kind with every field given, none at its default; the
// keys of a kind beside its list come along. A new kind needs its entry here.
const std::map<std::string, json>& samples() {
    // Built on the first call and shared by the tests after it. The per-move lists of the traffic
    // entry have one element because the bare level has one move. The turn of -2.25 for the
    // circling car differs from the default, which for radius 4 and speed 8 is about 2.29, and is
    // still close enough to fit that circle.
    static const std::map<std::string, json> kSamples{
        {"traffic",
         {{"traffic",
           {{{"path",
              {{"position", {0, 0, -5}},
               {"yaw", 90},
               {"points", {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 9}}}}},
             {"model", 1},
             {"color", 2},
             {"speed", 0.25},
             {"brakes", 0.125},
             {"gain", 40},
             {"startPosition", 1.5}}}},
          {"trafficStarts", {0}},
          {"trafficStops", {nullptr}}}},
        {"barriers", {{"barriers", {{{"position", {5, 0, 0}}, {"yaw", 90}, {"length", 4}, {"timer", 1.5}}}}}},
        {"trains",
         {{"trains",
           {{{"position", {-20, 0, 8}}, {"yaw", 90}, {"length", 40}, {"speed", 6}, {"wagons", 1}}}}}},
        {"cones", {{"cones", {{{"position", {3, 0, 4}}}}}}},
        {"barricades", {{"barricades", {{{"position", {-4, 0, 2}}, {"yaw", 45}, {"width", 3}}}}}},
        {"pedestrians", {{"pedestrians", {{{"from", {-5, 0, -4}}, {"to", {5, 0, -4}}, {"speed", 0.05}}}}}},
        {"lanes",
         {{"lanes",
           {{{"position", {-12, 0, 12}},
             {"yaw", 90},
             {"length", 20},
             {"speed", 5},
             {"cars", {{{"model", 0}, {"color", 1}}, {{"model", 2}, {"color", 3}}}}}}}}},
        {"circlingCars",
         {{"circlingCars",
           {{{"position", {8, 0, 10}},
             {"yaw", 30},
             {"model", 3},
             {"color", 1},
             {"radius", 4},
             {"speed", 8},
             {"rotateSpeed", -2.25}}}}}},
    };
    return kSamples;
}

// One move straight into a bay, and nothing else.
json bareLevel() {
    // The route starts at z = -15 and runs 20 m straight ahead, so it ends at z = 5, the centre of
    // the bay. No hazard key is set here, so whatever a test counts, draws or dumps as a hazard
    // comes from the sample merged in.
    return {{"name", "kind"},
            {"lot", {{"size", {30, 40}}}},
            {"BeatTime", 10},
            {"TimeForLevel", 30},
            {"markings", {{{"kind", "bay"}, {"position", {0, 0, 5}}, {"size", {2.8, 5.4}}}}},
            {"moves",
             {{{"path",
                {{"position", {0, 0, -15}},
                 {"yaw", 0},
                 {"points",
                  {{0, 0, 0}, {0, 0, 3}, {0, 0, 5}, {0, 0, 10}, {0, 0, 15}, {0, 0, 17}, {0, 0, 20}}}}}}}}};
}

// Runs each test once per registered kind, on the real engine of the lot fixture. The parameter is
// a pointer to the registry's own entry, so comparing pointers tells whether another kind is the
// one under test.
class HazardKindTest : public HazardLotFixture, public ::testing::WithParamInterface<const HazardKind*> {
protected:
    const HazardKind& kind() const { return *GetParam(); }
    // A kind without a sample makes at() throw, so a missing entry fails the test and is not
    // passed over.
    const json& sample() const { return samples().at(kind().fileKey); }

    // Merges the sample's top-level keys into the bare level and parses the text. ASSERT macros
    // need a function returning void, so a parse failure is added as a failure and an empty level
    // is returned, which lets the caller go on without dereferencing nothing.
    LevelDesc read() const {
        json file = bareLevel();
        file.update(sample());
        const LevelParse parse = parseLevel(file.dump(), "kind.json");
        if (!parse.level)
            ADD_FAILURE() << parse.error;
        return parse.level.value_or(LevelDesc{});
    }
};

// Looks a kind up by the key of its list in the dump, which may differ from its key in the level
// file. The result is null for a key that belongs to no kind, and callers have to check for that.
const HazardKind* findHazardKindByDumpKey(const std::string& key) {
    for (const HazardKind* kind : hazardKinds())
        if (key == kind->dumpKey)
            return kind;
    return nullptr;
}

TEST_P(HazardKindTest, ReadsAndWritesBackEveryFieldOfItsEntry) {
    const LevelDesc level = read();
    EXPECT_EQ(kind().count(level), 1u);
    // The other kinds must count zero, which catches a reader that files an entry under the wrong
    // kind.
    for (const HazardKind* other : hazardKinds()) {
        if (other != GetParam()) {
            EXPECT_EQ(other->count(level), 0u) << other->fileKey;
        }
    }
    // The writer fills an ordered object. Dumping and parsing it again gives the plain type of the
    // sample, where the order of the keys does not matter.
    nlohmann::ordered_json written = nlohmann::ordered_json::object();
    kind().write(level, written);
    EXPECT_EQ(json::parse(written.dump()), sample());
    // A level without the hazard must get no key at all, not even an empty list.
    nlohmann::ordered_json none = nlohmann::ordered_json::object();
    kind().write(LevelDesc{}, none);
    EXPECT_TRUE(none.empty()) << none.dump();
}

TEST_P(HazardKindTest, IsBuiltAndDumpedUnderItsKey) {
    build(read());
    // The dump is taken after ten physics steps, so it shows hazards that have been running and
    // not just placed.
    for (int i = 0; i < 10; ++i)
        step();
    const json hazards = hazardsJson(world());
    ASSERT_TRUE(hazards.contains(kind().dumpKey)) << hazards.dump();
    const json& list = hazards[kind().dumpKey];
    ASSERT_EQ(list.size(), 1u) << list.dump();
    EXPECT_TRUE(list[0]["name"].is_string());
    EXPECT_EQ(list[0]["position"].size(), 3u);
    for (const HazardKind* other : hazardKinds()) {
        if (other != GetParam()) {
            EXPECT_TRUE(hazards[other->dumpKey].empty()) << other->dumpKey;
        }
    }
    // What the solver follows: the places of a moving hazard that a car must not touch.
    if (kind().moves) {
        // These two are fatal checks because the loop below walks the list, and an empty one would
        // pass without testing anything.
        ASSERT_TRUE(list[0]["points"].is_array());
        ASSERT_FALSE(list[0]["points"].empty());
        for (const json& p : list[0]["points"])
            EXPECT_EQ(p.size(), 3u);
    }
    // The moving-only dump is the full one's lists of the kinds that move.
    const json moving = hazardsJson(world(), true);
    // Filters the full dump by hand to get what the moving-only dump should hold. The list of
    // pedestrians who are down has a key of its own that is tied to no kind, so it is let through
    // by name.
    json expected = json::object();
    for (const auto& [key, value] : hazards.items())
        if (const HazardKind* k = findHazardKindByDumpKey(key); (k && k->moves) || key == "pedestrians_down")
            expected[key] = value;
    EXPECT_EQ(moving, expected);
}

TEST_P(HazardKindTest, IsDrawnOnTheLevelPicture) {
    MeshBuilder marks;
    kind().draw(read(), marks);
    EXPECT_GT(marks.build().indexCount(), 0u);
    // Drawing an empty level must give no geometry, which shows that what was drawn above came
    // from the entry and not from a fixed background.
    MeshBuilder bare;
    kind().draw(LevelDesc{}, bare);
    EXPECT_EQ(bare.build().indexCount(), 0u);
}

// The level's car looks are the kind's own: a kind with cars names each by its pointer.
TEST_P(HazardKindTest, NamesItsCarsForTheCatalogueCheck) {
    const LevelDesc level = read();
    std::vector<std::pair<std::string, CarLook>> looks;
    // The function is optional, and a kind without cars leaves it null. The list then stays empty,
    // and the count at the end must be zero as well.
    if (kind().carLooks) {
        kind().carLooks(level, looks);
        EXPECT_FALSE(looks.empty());
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // For lanes, a pointer has to begin with "/lanes/0".
    for (const auto& [pointer, look] : looks)
        EXPECT_EQ(pointer.rfind(std::string("/") + kind().fileKey + "/0", 0), 0u) << pointer;
    // The bare level has no parked cars, so the level's full list must be as long as the kind's
    // own.
    EXPECT_EQ(level.carLooks().size(), looks.size());
}

INSTANTIATE_TEST_SUITE_P(Registered, HazardKindTest,
                         ::testing::ValuesIn(hazardKinds().begin(), hazardKinds().end()),
                         [](const ::testing::TestParamInfo<const HazardKind*>& info) {
                             // The file key becomes the test's suffix. The test library accepts
                             // only letters, digits and underscores there and needs each name to
                             // be unique, so a key with a dash or a dot would not do.
                             return std::string(info.param->fileKey);
                         });

TEST(HazardKinds, EachHasItsOwnKeysAndASampleEntry) {
    // Counts how often each key is claimed. The prefixes keep file keys and dump keys apart, so
    // one word may serve as both, but two kinds cannot share a file key or a dump key.
    std::map<std::string, int> keys;
    for (const HazardKind* kind : hazardKinds()) {
        EXPECT_TRUE(samples().contains(kind->fileKey)) << kind->fileKey;
        EXPECT_EQ(findHazardKind(kind->fileKey), kind);
        ++keys[std::string("file ") + kind->fileKey];
        ++keys[std::string("dump ") + kind->dumpKey];
        for (const char* more : kind->moreFileKeys)
            ++keys[std::string("file ") + more];
    }
    for (const auto& [key, count] : keys)
        EXPECT_EQ(count, 1) << key;
    // Each kind was found among the samples above, so equal sizes also rule out a sample left over
    // from a kind that is no longer registered.
    EXPECT_EQ(samples().size(), hazardKinds().size());
    EXPECT_EQ(findHazardKind("parkedCars"), nullptr);
}

// Each shipped level's hazards, written back in place of the file's own,
// read back to the same entries.
TEST(HazardKinds, WriteBackEveryShippedLevelsHazardsAsTheyWereRead) {
    const CatalogueRead read = readCatalogue(TARVELLO_SOURCE_DATA_DIR);
    ASSERT_TRUE(read.catalogue) << read.error;
    const CatalogueFiles& files = *read.catalogue;
    // The parsed levels and their file paths are parallel lists, and one index serves both.
    for (size_t l = 0; l < files.levels.size(); ++l) {
        std::ifstream in(files.levelFiles[l]);
        std::stringstream text;
        text << in.rdbuf();
        json file = json::parse(text.str());
        nlohmann::ordered_json written = nlohmann::ordered_json::object();
        for (const HazardKind* kind : hazardKinds()) {
            // The file's own entries go first. If they stayed, a writer that dropped a list would
            // go unnoticed, because the old one would still be read back.
            file.erase(kind->fileKey);
            for (const char* more : kind->moreFileKeys)
                file.erase(more);
            kind->write(files.levels[l], written);
        }
        file.update(json::parse(written.dump()));
        const LevelParse again = parseLevel(file.dump(), files.levelFiles[l].string());
        ASSERT_TRUE(again.level) << again.error;
        for (const HazardKind* kind : hazardKinds()) {
            // Both start as empty objects. Comparing what the writer makes of each level compares
            // the entries field by field without needing equality on the description types.
            nlohmann::ordered_json before = nlohmann::ordered_json::object(), after = before;
            kind->write(files.levels[l], before);
            kind->write(*again.level, after);
            EXPECT_EQ(before, after) << files.levelFiles[l] << " " << kind->fileKey;
        }
    }
}

} // namespace
} // namespace tv::test

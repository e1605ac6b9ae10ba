#pragma once
// The kinds of hazard a level may hold, each registered once in one table.
// A kind's row names its list in a level file and in the state dump, says
// whether it moves, and reads, writes, builds, dumps and draws it. The level
// reader and builder, the play dump, `levels render`, the solver and
// `levels check` walk the table and know no kind by name;
// docs/architecture.md gives the steps to add one.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

class LevelTemplate;
class MeshBuilder;
class Object;
class World;
struct CarLook;
struct LevelDesc;

namespace json_read {
class Value;
}

struct HazardKind {
    // The kind's list in a level file (docs/levels.md), e.g. "circlingCars".
    const char* fileKey;
    // Its list in the dump's "hazards" entry (docs/automation.md), e.g. "circling_cars".
    const char* dumpKey;
    // Level-file keys the kind reads beside its list (the traffic's "trafficStarts").
    std::span<const char* const> moreFileKeys = {};
    // Moves by itself: the solver follows the "points" of its dump entries, and
    // `levels check` reports one that never comes near a driven car.
    bool moves;

    // The number of the kind's entries in `level`.
    size_t (*count)(const LevelDesc& level);
    // Reads the kind's keys from a level file's root into `level`, after the
    // moves; throws json_read::FormatError at the first bad value.
    void (*read)(const json_read::Value& root, LevelDesc& level);
    // Writes the kind's keys of `level` into a level file's root as `read`
    // reads them back; nothing when the level has none of the kind.
    void (*write)(const LevelDesc& level, nlohmann::ordered_json& root);
    // Lays the level's entries out in the template being built, under a group
    // of their own; nothing when the level has none. Throws std::runtime_error
    // for an entry that the file's checks would refuse.
    void (*build)(LevelTemplate& level);
    // The dump entry of `o` when it is one of the kind's hazards, else null.
    nlohmann::json (*dump)(const Object& o);
    // Adds the kind's marks, in metres on the lot, to the picture that
    // `levels render` draws over the built level.
    void (*draw)(const LevelDesc& level, MeshBuilder& marks);
    // Optional: adds the car looks the entries use, by JSON pointer, for the
    // catalogue's check of car models.
    void (*carLooks)(const LevelDesc& level, std::vector<std::pair<std::string, CarLook>>& out) = nullptr;
    // Optional: adds figures over the kind's whole dump list to the "hazards" entry.
    void (*dumpTotals)(nlohmann::json& hazards) = nullptr;
};

// Every kind, in the order a level reads, builds and dumps them.
std::span<const HazardKind* const> hazardKinds();
// The kind whose level-file list is `fileKey`, or null.
const HazardKind* findHazardKind(std::string_view fileKey);

// The hazards of the level in play, as the dump's "game" section shows them:
// every obstacle car, one list per kind (entries named "<parent>/<object>",
// in creation order) and the bonus pickups. Moving only: just the lists of
// the kinds that move, entry for entry the same.
nlohmann::json hazardsJson(const World& world, bool movingOnly = false);

} // namespace tv

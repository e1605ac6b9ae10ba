#pragma once
// The catalogue shared by every world: level templates, the built-in level
// sequence, leaderboard names and the car list. Loaded all or nothing from
// data/catalogue.json and the level files it names (docs/levels.md).
// Every file is checked at load, except those a LevelCheckRecord knows
// unchanged since they passed: those are read when first asked for.

#include "levels/LevelFile.h"
#include "platform/core/ObjectStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class CarVisualController;
class LevelCheckRecord;

// One entry of the car list; the car templates themselves come with the cars.
struct CarInfo {
    std::string name;
    std::string kind;
    int32_t DefaultColorIndex = 0;
};

// Everything the catalogue files say, checked, before any template is built.
struct CatalogueFiles {
    std::vector<std::filesystem::path> levelFiles;
    std::vector<LevelDesc> levels;
    std::vector<int32_t> levelsSequence;
    std::vector<std::string> userNames;
    std::vector<CarInfo> cars;
};

struct CatalogueRead {
    std::optional<CatalogueFiles> catalogue;
    std::string error;
};

// Largest catalogue.json read (docs/levels.md).
inline constexpr size_t kMaxCatalogueBytes = 256 * 1024;

// Reads data/catalogue.json under dataDir and every level it lists.
CatalogueRead readCatalogue(const std::filesystem::path& dataDir);
// The same for a catalogue's text; `source` names it in errors, the levels
// it lists are read from dataDir.
CatalogueRead parseCatalogue(const std::string& text, const std::string& source,
                             const std::filesystem::path& dataDir);
// data/catalogue.json alone: levelFiles filled, levels left empty.
CatalogueRead readCatalogueList(const std::filesystem::path& dataDir);
// One level file the catalogue lists, read and checked, also against the
// catalogue's car list of carCount cars.
LevelParse readCatalogueLevel(const std::filesystem::path& file, int carCount);

class GameData {
public:
    // Random levels need at least two candidates past the first four.
    static constexpr size_t kMinLevels = 6;

    std::vector<int32_t> LevelsSequence;
    std::vector<std::string> UserNames;
    // Filled with the car templates.
    std::vector<CarVisualController*> CarVisualControllers;
    std::vector<std::shared_ptr<Prefab>> Cars;
    // The car list as the catalogue names it, index for index with Cars.
    std::vector<CarInfo> CarList;

    size_t levelCount() const { return levels_.size(); }
    // The checked description of catalogue level `index`; null past the end.
    // A level the load left unread is read now; null when it no longer
    // passes, with the reason written to the error stream once and kept in
    // levelError.
    const LevelDesc* levelDesc(size_t index) const;
    // The template of catalogue level `index`, built the first time it is
    // asked for. Null past the end, or when it cannot be built: then the
    // reason is written to the error stream once and kept in levelError.
    const Prefab* levelTemplate(size_t index) const;
    std::string levelError(size_t index) const;
    // Puts `level` at catalogue index `index`, growing the list, without the
    // catalogue's checks: for tests and tools that make their levels in code.
    void putLevel(size_t index, LevelDesc level, std::string rootName);

    const std::vector<int32_t>& levelsSequence() const { return LevelsSequence; }
    const std::vector<std::string>& userNames() const { return UserNames; }
    const std::vector<CarVisualController*>& carVisualControllers() const { return CarVisualControllers; }
    const std::vector<std::shared_ptr<Prefab>>& cars() const { return Cars; }

    // The template of catalogue car `index` and the root of its bare body
    // (what menus and parked cars show); null for an index the list lacks.
    const Object* carTemplate(int32_t index) const;
    const Object* carBody(int32_t index) const;

    // Loads and checks the catalogue and every level it lists; the level
    // templates follow when asked for. Returns the first problem found ("" on
    // success); on failure nothing here is replaced. With a record, the
    // levels it knows unchanged are left to levelDesc, and the record learns
    // the levels checked now.
    std::string Load(const std::filesystem::path& dataDir, LevelCheckRecord* record = nullptr);

    // The record every world shares; it lives for the whole run.
    static GameData& Shared();

private:
    struct Level {
        // Unread until first asked for when the record vouched for the file.
        mutable std::optional<LevelDesc> desc;
        std::string file;
        std::string rootName;
        // Filled on first request; a failed build keeps its reason instead.
        mutable std::shared_ptr<const Prefab> prefab;
        mutable std::string error;
    };
    std::vector<Level> levels_;
    int carCount_ = 0;
};

} // namespace tv

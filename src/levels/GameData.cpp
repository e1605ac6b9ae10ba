/*
 * Turns the catalogue's JSON and its level files into checked data, then hands out levels by
 * index. Text passes through readCatalogueFile to readCatalogueJson, and problems come back as
 * strings that begin with the source's name. readCatalogue and parseCatalogue read every level at
 * once, while Load may skip files its record vouches for and leave them to levelDesc.
 * levelTemplate builds on levelDesc, and both keep their result or error in mutable fields of the
 * level entry, so a repeated call does no further work.
 */
#include "levels/GameData.h"

#include "driving/CarVisualController.h"

#include "levels/JsonReader.h"
#include "levels/LevelCheckRecord.h"
#include "levels/LevelPrefab.h"
#include "platform/core/DataFile.h"
#include "platform/core/Diagnostics.h"

#include <exception>

namespace tv {

namespace {

using json_read::Value;

// A kind missing from this list makes the whole catalogue fail to load.
constexpr const char* kCarKinds[] = {"sedan", "hatchback", "pickup", "suv",  "sports",
                                     "van",   "taxi",      "police", "truck"};

// Level names stay as written in the JSON here; withLevelFiles joins them to the data folder,
// while Load builds its own strings from them.
struct Read {
    CatalogueFiles files;
    std::vector<std::string> levelPaths;
};

// Throws FormatError at the first bad value, so a returned Read has passed all of these checks.
// Levels are read before LevelsSequence because the sequence holds indexes into them.
Read readCatalogueJson(const Value& root) {
    root.expectObject({"levels", "LevelsSequence", "UserNames", "cars"});
    Read out;
    for (const Value& v : root.at("levels").items()) {
        out.levelPaths.push_back(v.text());
        if (out.levelPaths.back().empty())
            v.fail("the file name must not be empty");
        // Levels live in the data folder: no name leads out of it.
        const std::filesystem::path name(out.levelPaths.back());
        bool climbs = false;
        // Any ".." part is refused, wherever it stands: "a/../b.json" fails although it would end
        // up inside the folder.
        for (const std::filesystem::path& part : name)
            climbs = climbs || part == "..";
        if (name.is_absolute() || climbs)
            v.fail("a level file is named relative to the data folder, without \"..\"");
    }
    if (out.levelPaths.size() < GameData::kMinLevels)
        root.at("levels").fail("expected at least " + std::to_string(GameData::kMinLevels) + " levels, got " +
                               std::to_string(out.levelPaths.size()));
    // The minimum checked above keeps the index range from being empty; with 6 levels, a sequence
    // entry may be 0 to 5.
    const int levelCount = static_cast<int>(out.levelPaths.size());
    for (const Value& v : root.at("LevelsSequence").items())
        out.files.levelsSequence.push_back(v.integer(0, levelCount - 1));
    for (const Value& v : root.at("UserNames").items()) {
        out.files.userNames.push_back(v.text());
        if (out.files.userNames.back().empty())
            v.fail("a name must not be empty");
    }
    if (out.files.userNames.empty())
        root.at("UserNames").fail("expected at least one name");
    for (const Value& v : root.at("cars").items()) {
        v.expectObject({"name", "kind", "defaultColorIndex"});
        CarInfo car;
        car.name = v.at("name").text();
        // Kept as a Value, not just its text, so that the failure below is reported at the kind's
        // own place in the JSON.
        const Value kind = v.at("kind");
        car.kind = kind.text();
        bool known = false;
        for (const char* k : kCarKinds)
            known = known || car.kind == k;
        if (!known)
            kind.fail("unknown car kind \"" + car.kind + "\"");
        car.DefaultColorIndex = v.at("defaultColorIndex").integer(0, 99);
        out.files.cars.push_back(car);
    }
    if (out.files.cars.empty())
        root.at("cars").fail("expected at least one car");
    return out;
}

} // namespace

namespace {

// What std::filesystem::path(name).stem() gives, without making a path.
std::string fileStem(const std::string& name) {
    // For example, "city/night.v2.json" loses its folder and last extension and gives "night.v2".
    // A dot at position 0 is no extension, so ".json" stays whole.
    const size_t slash = name.rfind('/');
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = file.rfind('.');
    if (dot != std::string::npos && dot != 0 && file != "..")
        file.resize(dot);
    return file;
}

// The catalogue's own file; its level files named, not yet read.
std::optional<Read> readCatalogueFile(const std::string& text, const std::string& source,
                                      std::string& error) {
    const StrictJson json = parseStrictJson(text);
    if (!json.ok) {
        error = source + ": " + json.error;
        return std::nullopt;
    }
    // Format errors end here: the exception becomes a message made of source, JSON pointer and
    // reason, and callers see only an empty optional.
    try {
        return readCatalogueJson(Value(json.value, ""));
    } catch (const json_read::FormatError& e) {
        error = source + ": " + e.pointer + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<Read> readCatalogueFile(const std::filesystem::path& dataDir, std::string& error) {
    const std::filesystem::path file = dataDir / "catalogue.json";
    std::string text;
    if (!readDataFile(file, kMaxCatalogueBytes, text, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return readCatalogueFile(text, file.string(), error);
}

CatalogueRead withLevelFiles(std::optional<Read> read, std::string error,
                             const std::filesystem::path& dataDir) {
    // The error is passed on untouched, which lets callers hand over the result of
    // readCatalogueFile without testing it first.
    if (!read)
        return {std::nullopt, std::move(error)};
    for (const std::string& name : read->levelPaths)
        read->files.levelFiles.push_back(dataDir / name);
    return {std::move(read->files), {}};
}

// The catalogue with every level it lists read and checked.
CatalogueRead withEveryLevel(CatalogueRead read) {
    if (!read.catalogue)
        return read;
    CatalogueFiles& files = *read.catalogue;
    const int carCount = static_cast<int>(files.cars.size());
    // The first level that fails drops the whole catalogue, including levels already read; only
    // its error is returned.
    for (const std::filesystem::path& path : files.levelFiles) {
        LevelParse level = readCatalogueLevel(path, carCount);
        if (!level.level)
            return {std::nullopt, level.error};
        files.levels.push_back(std::move(*level.level));
    }
    return read;
}

} // namespace

CatalogueRead readCatalogueList(const std::filesystem::path& dataDir) {
    std::string error;
    std::optional<Read> read = readCatalogueFile(dataDir, error);
    return withLevelFiles(std::move(read), std::move(error), dataDir);
}

CatalogueRead readCatalogue(const std::filesystem::path& dataDir) {
    return withEveryLevel(readCatalogueList(dataDir));
}

CatalogueRead parseCatalogue(const std::string& text, const std::string& source,
                             const std::filesystem::path& dataDir) {
    std::string error;
    std::optional<Read> read = readCatalogueFile(text, source, error);
    return withEveryLevel(withLevelFiles(std::move(read), std::move(error), dataDir));
}

LevelParse readCatalogueLevel(const std::filesystem::path& file, int carCount) {
    LevelParse level = loadLevelFile(file);
    if (!level.level)
        return level;
    // The level file cannot know the length of the car list, so the upper bound is checked here.
    // With 9 cars, model 8 passes and model 9 is refused.
    for (const auto& [pointer, look] : level.level->carLooks())
        if (look.model >= carCount)
            return {std::nullopt, file.string() + ": " + pointer + "/model: car model " +
                                      std::to_string(look.model) + " is not in the car list (" +
                                      std::to_string(carCount) + " cars)"};
    return level;
}

// Everything is gathered in locals and moved into the members only after the last level has
// passed, so each early return leaves the earlier data as it was.
std::string GameData::Load(const std::filesystem::path& dataDir, LevelCheckRecord* record) {
    std::string error;
    std::optional<Read> read = readCatalogueFile(dataDir, error);
    if (!read)
        return error;
    CatalogueFiles& files = read->files;
    const int carCount = static_cast<int>(files.cars.size());
    std::optional<FolderStamps> stamps;
    if (record) {
        // Whether a level passes depends on the number of cars, so the record is given the count
        // before it is asked about any file.
        record->forCarCount(carCount);
        stamps.emplace(dataDir);
    }
    // Named as dataDir / name would name them, without making a path of each.
    const std::string folder = (dataDir / "").string();
    std::vector<Level> levels;
    levels.reserve(read->levelPaths.size());
    for (const std::string& name : read->levelPaths) {
        Level& level = levels.emplace_back();
        level.file = folder + name;
        level.rootName = fileStem(name);
        // The stamp is taken before the file is read. If the file changes during the check, the
        // record then holds the older stamp and not one for content that was never checked.
        const std::optional<FileStamp> stamp = stamps ? stamps->of(name) : std::nullopt;
        // The entry stays in the list with an empty desc, which keeps indexes aligned; levelDesc
        // reads the file on first request.
        if (stamp && record->passed(level.file, *stamp))
            continue;
        LevelParse parsed = readCatalogueLevel(level.file, carCount);
        if (!parsed.level)
            return parsed.error;
        level.desc = std::move(parsed.level);
        if (stamp)
            record->pass(level.file, *stamp);
    }
    // Reached only when no level failed, so a failed load does not write the record.
    if (record)
        record->write();
    levels_ = std::move(levels);
    carCount_ = carCount;
    LevelsSequence = std::move(files.levelsSequence);
    UserNames = std::move(files.userNames);
    CarList = std::move(files.cars);
    return {};
}

namespace {

// Gives a pointer to the list's slot, or null for a negative or too large index. The slot may
// itself hold a null pointer, so callers test both.
template <class T> const T* entry(const std::vector<T>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)]
                                                                  : nullptr;
}

} // namespace

const LevelDesc* GameData::levelDesc(size_t index) const {
    if (index >= levels_.size())
        return nullptr;
    const Level& level = levels_[index];
    // A stored error blocks another attempt, so a failing file is read and reported once, not on
    // every call.
    if (!level.desc && level.error.empty()) {
        LevelParse parsed = readCatalogueLevel(level.file, carCount_);
        level.desc = std::move(parsed.level);
        if (!level.desc) {
            level.error = "level " + std::to_string(index) + " (" + level.rootName +
                          ") changed since it was checked and cannot be read: " + parsed.error;
            reportError("%s", level.error.c_str());
        }
    }
    return level.desc ? &*level.desc : nullptr;
}

const Prefab* GameData::levelTemplate(size_t index) const {
    if (index >= levels_.size())
        return nullptr;
    // Must come before the tests below, since it may fill in the level's desc or error. After a
    // failed build desc stays set, so levelDesc still answers while this method returns null.
    const LevelDesc* desc = levelDesc(index);
    const Level& level = levels_[index];
    if (desc && !level.prefab && level.error.empty()) {
        try {
            level.prefab = buildLevelPrefab(*desc, level.rootName);
        } catch (const std::exception& e) {
            level.error =
                "level " + std::to_string(index) + " (" + level.rootName + ") cannot be built: " + e.what();
            reportError("%s", level.error.c_str());
        }
    }
    return level.prefab.get();
}

std::string GameData::levelError(size_t index) const {
    return index < levels_.size() ? levels_[index].error : std::string();
}

void GameData::putLevel(size_t index, LevelDesc level, std::string rootName) {
    // The levels it skips over are empty ones.
    while (levels_.size() <= index)
        levels_.emplace_back().desc.emplace();
    // The file name is left empty, which is harmless because desc is set and levelDesc reads a
    // file only without one. Growing the list can move its entries, so pointers got earlier from
    // levelDesc must not be kept across this call.
    levels_[index] = {std::move(level), {}, std::move(rootName), nullptr, {}};
}

const Object* GameData::carTemplate(int32_t index) const {
    const std::shared_ptr<Prefab>* car = entry(Cars, index);
    return car && *car ? &(*car)->root() : nullptr;
}

const Object* GameData::carBody(int32_t index) const {
    CarVisualController* const* body = entry(CarVisualControllers, index);
    return body && *body ? &(*body)->object() : nullptr;
}

// Created on the first call and empty until something loads or fills it.
GameData& GameData::Shared() {
    static GameData data;
    return data;
}

} // namespace tv

// What the start-up pays for the catalogue, and what it leaves for later:
// reading and checking every level file with the car templates (paid by
// every run, or with a record of the files that passed, only the changed
// ones), building one level's template (paid when it is played), and
// making the car meshes' vertices (paid on the first frame drawn). The
// catalogue's read is also split: its files' text, the strict parse of it
// (beside nlohmann's plain parse, the floor), and turning it into levels.

#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "levels/LevelCheckRecord.h"
#include "levels/LevelFile.h"
#include "levels/LevelPrefab.h"
#include "platform/core/DataFile.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tv;

constexpr size_t kLevel = 9;

void BM_LoadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        GameData data;
        if (!data.Load(TARVELLO_SOURCE_DATA_DIR).empty())
            throw std::runtime_error("the shipped catalogue was refused");
        fillCarTemplates(data);
        benchmark::DoNotOptimize(data.levelCount());
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

// The same with a record of the files that passed: what a start pays when
// no level file changed since the last run (the played one is read later).
void BM_LoadCatalogueWithRecord(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tarvello-record-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("no scratch folder");
    const std::filesystem::path file = std::filesystem::path(folder) / "record";
    // A run a minute on: the shipped files have settled.
    const int64_t now = wallClockNs() + int64_t{60} * 1'000'000'000;
    {
        GameData data;
        LevelCheckRecord record(file, now);
        if (!data.Load(TARVELLO_SOURCE_DATA_DIR, &record).empty())
            throw std::runtime_error("the shipped catalogue was refused");
    }
    for (auto _ : state) {
        GameData data;
        LevelCheckRecord record(file, now);
        if (!data.Load(TARVELLO_SOURCE_DATA_DIR, &record).empty())
            throw std::runtime_error("the shipped catalogue was refused");
        fillCarTemplates(data);
        benchmark::DoNotOptimize(data.levelCount());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadCatalogueWithRecord)->Unit(benchmark::kMillisecond);

void BM_ReadCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        const CatalogueRead read = readCatalogue(TARVELLO_SOURCE_DATA_DIR);
        if (!read.catalogue)
            throw std::runtime_error(read.error);
        benchmark::DoNotOptimize(read.catalogue->levels.data());
    }
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

// The text of the catalogue and of every level file it names.
std::vector<std::string> catalogueTexts() {
    const std::filesystem::path dir = TARVELLO_SOURCE_DATA_DIR;
    std::vector<std::string> texts(1);
    std::string error;
    if (!readDataFile(dir / "catalogue.json", kMaxCatalogueBytes, texts[0], error))
        throw std::runtime_error(error);
    const nlohmann::json catalogue = nlohmann::json::parse(texts[0]);
    for (const auto& name : catalogue.at("levels")) {
        std::string& text = texts.emplace_back();
        if (!readDataFile(dir / name.get<std::string>(), kMaxLevelFileBytes, text, error))
            throw std::runtime_error(error);
    }
    return texts;
}

void setBytes(benchmark::State& state, const std::vector<std::string>& texts) {
    size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ParseCatalogueStrict(benchmark::State& state) {
    const std::vector<std::string> texts = catalogueTexts();
    for (auto _ : state)
        for (const std::string& text : texts) {
            const StrictJson parsed = parseStrictJson(text);
            if (!parsed.ok)
                throw std::runtime_error(parsed.error);
            benchmark::DoNotOptimize(parsed.value.size());
        }
    setBytes(state, texts);
}
BENCHMARK(BM_ParseCatalogueStrict)->Unit(benchmark::kMillisecond);

void BM_ParseCataloguePlain(benchmark::State& state) {
    const std::vector<std::string> texts = catalogueTexts();
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
    setBytes(state, texts);
}
BENCHMARK(BM_ParseCataloguePlain)->Unit(benchmark::kMillisecond);

// The level files' text to levels: the strict parse and the reading of it
// (less BM_ParseCatalogueStrict, what the reading costs).
void BM_ReadLevelsFromText(benchmark::State& state) {
    std::vector<std::string> texts = catalogueTexts();
    texts.erase(texts.begin());
    for (auto _ : state)
        for (const std::string& text : texts) {
            const LevelParse level = parseLevel(text, "level");
            if (!level.level)
                throw std::runtime_error(level.error);
            benchmark::DoNotOptimize(level.level->moves.data());
        }
    setBytes(state, texts);
}
BENCHMARK(BM_ReadLevelsFromText)->Unit(benchmark::kMillisecond);

void BM_BuildLevelTemplate(benchmark::State& state) {
    GameData data;
    if (!data.Load(TARVELLO_SOURCE_DATA_DIR).empty())
        throw std::runtime_error("the shipped catalogue was refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(buildLevelPrefab(*data.levelDesc(kLevel), "level"));
}
BENCHMARK(BM_BuildLevelTemplate)->Unit(benchmark::kMicrosecond);

void BM_MakeCarMeshes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        GameData data;
        fillCarTemplates(data);
        state.ResumeTiming();
        for (const auto& car : data.cars())
            for (const MeshRenderer* r : car->root().getComponentsInChildren<MeshRenderer>(true))
                benchmark::DoNotOptimize(r->mesh->vertices().data());
    }
}
BENCHMARK(BM_MakeCarMeshes)->Unit(benchmark::kMillisecond);

} // namespace

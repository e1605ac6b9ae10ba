// What the save store costs a run: opening a new store (a first start, and
// every run of the level table, which plays in fresh save folders), opening
// the store a run left, a frame's commit, and a flush with nothing to write
// (every other frame). The commits wait for the disk of the temporary folder.

#include "platform/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using tv::SqlitePreferenceStore;

struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tarvello-store-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::unique_ptr<SqlitePreferenceStore> open(const fs::path& dir) {
    auto opened = SqlitePreferenceStore::open(dir);
    if (!opened.store)
        throw std::runtime_error(opened.error);
    return std::move(opened.store);
}

// A profile's worth of keys, as the first frame of a run writes them.
void writeProfile(SqlitePreferenceStore& store, int round) {
    for (int i = 0; i < 40; ++i)
        store.setInt("Key" + std::to_string(i), round + i);
}

void BM_OpenNewStore(benchmark::State& state) {
    Folder folder;
    const fs::path dir = folder.path / "save";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directory(dir);
        state.ResumeTiming();
        benchmark::DoNotOptimize(open(dir).get());
    }
}
BENCHMARK(BM_OpenNewStore)->Unit(benchmark::kMicrosecond);

// The store a run left, its log holding that run's commit or (Arg) grown to
// just under the size at which a run's end folds it: the longest a start
// has to read.
void BM_OpenStoreLeftByARun(benchmark::State& state) {
    Folder folder;
    {
        auto store = open(folder.path);
        int round = 0;
        do {
            writeProfile(*store, round++);
            store->flush();
        } while (fs::file_size(folder.path / "prefs.sqlite-wal") < static_cast<uintmax_t>(state.range(0)));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(open(folder.path).get());
}
BENCHMARK(BM_OpenStoreLeftByARun)->Arg(0)->Arg(900 * 1024)->Unit(benchmark::kMicrosecond);

void BM_FrameCommit(benchmark::State& state) {
    Folder folder;
    auto store = open(folder.path);
    int round = 0;
    for (auto _ : state) {
        store->setInt("Money", ++round);
        store->setInt("Hearts", round % 5);
        if (!store->flush())
            throw std::runtime_error(store->lastError());
    }
}
BENCHMARK(BM_FrameCommit)->Unit(benchmark::kMicrosecond);

void BM_FlushWithNothingChanged(benchmark::State& state) {
    Folder folder;
    auto store = open(folder.path);
    writeProfile(*store, 0);
    store->flush();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->flush());
    if (store->commits() != 1)
        throw std::runtime_error("a flush with nothing changed committed");
}
BENCHMARK(BM_FlushWithNothingChanged)->Unit(benchmark::kNanosecond);

} // namespace

// The interface font's atlas kept in a cache folder: read back as baked,
// baked anew when the file is damaged, and never in the way of loading.

#include "platform/render/Font.h"
#include "platform/render/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace tv;

namespace {

namespace fs = std::filesystem;

// The folder is named after the running test, so tests of this fixture do not share cache files
// even when run side by side.
struct FontCacheTest : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / (std::string("tarvello-font-cache-") +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Clears what an interrupted run may have left, then loads the reference font without a cache
    // folder, so that the comparisons do not rest on the cache being tested.
    void SetUp() override {
        fs::remove_all(dir);
        baked = Font::load(findFontFile());
        ASSERT_TRUE(baked);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the first .atlas file the folder yields, in no fixed order, so it relies on there
    // being one font's cache in it. An empty path means there is none.
    fs::path cacheFile() const {
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".atlas")
                return entry.path();
        return {};
    }
    // The same atlas and the same text layout as a fresh bake.
    void expectLikeBaked(const Font& font) const {
        EXPECT_EQ(font.atlasSize(), baked->atlasSize());
        EXPECT_TRUE(font.atlas() == baked->atlas());
        const std::string text = "Level 12 — Ouch! €5 ×2 ★ wrap me please";
        const auto a = font.layout(text, 30.0f, {0, 0}, {200, 300}, TextAlign::Center);
        const auto b = baked->layout(text, 30.0f, {0, 0}, {200, 300}, TextAlign::Center);
        // Stops this helper before the loop would index past the shorter of the two layouts.
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].min, b[i].min);
            EXPECT_EQ(a[i].max, b[i].max);
            EXPECT_EQ(a[i].uvMin, b[i].uvMin);
            EXPECT_EQ(a[i].uvMax, b[i].uvMax);
        }
    }
    std::unique_ptr<Font> baked;
};

} // namespace

TEST_F(FontCacheTest, FirstLoadWritesTheAtlasLaterLoadsReadItBack) {
    auto first = Font::load(findFontFile(), nullptr, dir.string());
    ASSERT_TRUE(first);
    expectLikeBaked(*first);
    const fs::path file = cacheFile();
    ASSERT_FALSE(file.empty()) << "the atlas is kept";
    const auto written = fs::last_write_time(file);

    auto second = Font::load(findFontFile(), nullptr, dir.string());
    ASSERT_TRUE(second);
    expectLikeBaked(*second);
    // The write time stands in for a trace of baking: a second write would normally move it.
    EXPECT_EQ(fs::last_write_time(file), written) << "read back, not baked and written again";
}

TEST_F(FontCacheTest, DamagedCacheFilesAreBakedAnew) {
    ASSERT_TRUE(Font::load(findFontFile(), nullptr, dir.string()));
    const fs::path file = cacheFile();
    ASSERT_FALSE(file.empty());
    const auto size = fs::file_size(file);
    // Reads the file afresh on each call and closes it on return, so the next damage can reopen
    // it.
    auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string good = bytes();

    struct Damage {
        const char* what;
        std::function<void()> apply;
    };
    // The "another format" row keeps the original length, so a check of the size alone would not
    // catch it.
    const Damage damages[] = {
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
        {"cut short", [&] { fs::resize_file(file, size / 2); }},
        {"longer", [&] { std::ofstream(file, std::ios::app) << "extra"; }},
        {"another format", [&] { std::ofstream(file, std::ios::trunc) << std::string(size, 'x'); }},
        {"bad glyph table",
         [&] {
             // Opened for both reading and writing, the file is not truncated: four bytes change
             // in place and the length stays right. Used unchecked, a count of 4294967295 would
             // ask for an enormous table.
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(8);
             const uint32_t count = 0xffffffffu;
             f.write(reinterpret_cast<const char*>(&count), sizeof count);
         }},
        {"a glyph out of the font",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             // The first glyph's font index, after the header and its code point and floats.
             f.seekp(8 + 4 + 8 + 4 + 8 * 4 + 4);
             // 1 << 30 is 1073741824, far beyond the 65535 glyphs a TrueType font can hold, while
             // the rest of the file stays plausible.
             const int32_t index = 1 << 30;
             f.write(reinterpret_cast<const char*>(&index), sizeof index);
         }},
    };
    // Each pass leaves a whole file behind for the next damage to work on. Comparing it with the
    // first bytes also requires that baking the same font twice gives identical output.
    for (const Damage& d : damages) {
        d.apply();
        auto font = Font::load(findFontFile(), nullptr, dir.string());
        ASSERT_TRUE(font) << d.what;
        expectLikeBaked(*font);
        EXPECT_TRUE(bytes() == good) << d.what << ": written again whole";
    }
}

TEST_F(FontCacheTest, AnUnwritableCacheOnlyCostsABake) {
    fs::create_directories(dir.parent_path());
    // With a plain file at this path, the folder "cache" below it cannot be created. The cleanup's
    // remove_all takes a plain file away as well.
    std::ofstream(dir) << "a file where the cache folder should be";
    auto font = Font::load(findFontFile(), nullptr, (dir / "cache").string());
    ASSERT_TRUE(font);
    expectLikeBaked(*font);
    std::string error;
    // A font that cannot be opened is still an error when a cache folder is given.
    EXPECT_FALSE(Font::load("/nonexistent/font.ttf", &error, dir.string()));
    EXPECT_NE(error.find("cannot open font"), std::string::npos);
}

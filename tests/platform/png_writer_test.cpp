/*
 * Checks the PNG writer against stb from both ends. Each sample picture is computed pixel by pixel
 * into two places at once, a packed RGBA buffer and the rows of a PngScanlines. The buffer goes
 * through stb's writer and the rows through write(), and the two files must be identical; decoding
 * ours must then give the buffer back. A second test covers the failure path, where write()
 * returns false and fills in the error text.
 */
#include "platform/render/PngWriter.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

using namespace tv;

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators skip no whitespace, so bytes such as 0x0A survive. A file that can't
    // be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
    const char* name;
    glm::ivec2 size;
    // The RGBA of pixel (x, y), top row first.
    std::function<glm::u8vec4(int x, int y)> pixel;
};

// Pictures on which each of PNG's row filters wins somewhere: flat rows,
// gradients across, down and diagonally, noise, and partly transparent pixels.
const Picture kPictures[] = {
    {"one pixel", {1, 1}, [](int, int) { return glm::u8vec4(200, 10, 30, 255); }},
    {"flat", {16, 8}, [](int, int) { return glm::u8vec4(40, 90, 200, 255); }},
    {"across", {33, 7}, [](int x, int) { return glm::u8vec4(x * 7, 255 - x * 5, x, 255); }},
    {"down", {9, 40}, [](int, int y) { return glm::u8vec4(y * 6, y * 3, 250 - y * 6, 255); }},
    {"diagonal", {31, 29}, [](int x, int y) { return glm::u8vec4(x * 4 + y * 3, x * y, 128 + x - y, 255); }},
    {"noise",
     {37, 11},
     [](int x, int y) {
         const unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
         // Setting the top bit keeps alpha within 128 to 255.
         return glm::u8vec4(h & 255u, (h >> 8) & 255u, (h >> 16) & 255u, (h >> 24) | 128u);
     }},
    {"transparent", {12, 12}, [](int x, int y) { return glm::u8vec4(x * 20, y * 20, 0, (x + y) * 10); }},
};

TEST(PngScanlines, FilesMatchStbsWriterByteForByteAndDecodeToThePixels) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        test::ScratchDir dir;
        std::vector<uint8_t> rgba;
        PngScanlines picture(p.size);
        for (int y = 0; y < p.size.y; ++y)
            for (int x = 0; x < p.size.x; ++x) {
                const glm::u8vec4 c = p.pixel(x, y);
                // Appending relies on the loops running top row first, left to right: in the
                // 33-wide picture, pixel (2, 1) starts at byte (33 + 2) * 4 = 140.
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
                std::copy_n(&c.r, 4, picture.row(y) + x * 4);
            }
        const auto ours = dir.path() / "ours.png", theirs = dir.path() / "stb.png";
        std::string error;
        ASSERT_TRUE(picture.write(ours.string(), &error)) << error;
        ASSERT_TRUE(stbi_write_png(theirs.c_str(), p.size.x, p.size.y, 4, rgba.data(), p.size.x * 4));
        EXPECT_EQ(readBytes(ours), readBytes(theirs));

        int w = 0, h = 0, channels = 0;
        // The 4 forces RGBA output, while channels still reports what the file itself stores.
        uint8_t* decoded = stbi_load(ours.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(glm::ivec2(w, h), p.size);
        EXPECT_EQ(channels, 4);
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), decoded));
        stbi_image_free(decoded);
    }
}

TEST(PngScanlines, AnUnwritablePathIsAnErrorNamingIt) {
    PngScanlines picture({4, 4});
    std::string error;
    EXPECT_FALSE(picture.write("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

} // namespace

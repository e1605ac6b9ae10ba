/*
 * Turns a buffer of RGBA scanlines into a PNG file. write() filters the rows in place, compresses
 * the whole buffer into one zlib stream and wraps it in checksummed chunks. The buffer already has
 * the layout PNG expects, a filter byte before each row, so it goes to the compressor as it is.
 * Because filtering overwrites the pixels, they must be filled in again before another write().
 */
#include "platform/render/PngWriter.h"

#include <stb_image_write.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// stb_image_write's deflate, which its header does not declare; the
// returned stream is released with free().
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace tv {
namespace {

// Entry n is the CRC-32 remainder of the single byte n, worked out at compile time, so that
// crcUpdate() takes one lookup per byte instead of eight shifts.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Takes and returns the raw register, so a checksum can run over several blocks. The caller
// supplies the starting 0xFFFFFFFF and does the final inversion.
uint32_t crcUpdate(uint32_t crc, const uint8_t* data, size_t length) {
    for (size_t i = 0; i < length; ++i)
        crc = kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

// The length field counts the data alone, while the CRC covers the tag and the data. data may be
// null when length is 0.
bool writeChunk(std::FILE* file, const char tag[4], const uint8_t* data, size_t length) {
    uint8_t head[8];
    putBigEndian(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, tag, 4);
    uint32_t crc = crcUpdate(0xFFFFFFFFu, head + 4, 4);
    crc = crcUpdate(crc, data, length) ^ 0xFFFFFFFFu;
    uint8_t tail[4];
    putBigEndian(tail, crc);
    return std::fwrite(head, 1, 8, file) == 8 &&
           (length == 0 || std::fwrite(data, 1, length, file) == length) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 12 the estimate is 18, the distances are 8, 2 and 6, and b wins.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// One row through one filter; above is null on the top row, where PNG
// reads the row above as zeros.
void applyFilter(int type, const uint8_t* row, const uint8_t* above, size_t length, uint8_t* out) {
    constexpr size_t kPixel = 4;
    for (size_t i = 0; i < length; ++i) {
        // Neighbours are taken four bytes back, so each channel is predicted from the same
        // channel; the first pixel has zeros to its left.
        const int a = i >= kPixel ? row[i - kPixel] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= kPixel ? above[i - kPixel] : 0;
        int predicted = 0;
        switch (type) {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            predicted = (a + b) >> 1;
            break;
        case 4:
            predicted = paeth(a, b, c);
            break;
        default:
            break;
        }
        // The difference wraps modulo 256, which a reader undoes by adding: 5 predicted as 10 is
        // stored as 251, or -5 when read as signed.
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
}

} // namespace

// A negative size becomes an empty picture. size_ must stay declared before data_, because
// stride() reads it while data_ is being sized.
PngScanlines::PngScanlines(glm::ivec2 size)
    : size_(glm::max(size, glm::ivec2(0))), data_(stride() * static_cast<size_t>(size_.y)) {}

void PngScanlines::filterRow(int y, uint8_t* scratch) {
    // The filter whose bytes, read as signed, sum smallest usually
    // compresses best; the row above must still hold its pixels.
    const size_t length = stride() - 1;
    // scratch holds two rows of pixel bytes: one for the filter being tried, one for the best so
    // far.
    uint8_t* trial = scratch;
    uint8_t* best = scratch + length;
    const uint8_t* above = y > 0 ? row(y - 1) : nullptr;
    int bestType = 0;
    long bestCost = -1;
    for (int type = 0; type < 5; ++type) {
        applyFilter(type, row(y), above, length, trial);
        long cost = 0;
        for (size_t i = 0; i < length; ++i)
            cost += std::abs(static_cast<int>(static_cast<int8_t>(trial[i])));
        if (bestCost < 0 || cost < bestCost) {
            bestCost = cost;
            bestType = type;
            // Swapping the pointers keeps the winner without a copy; the next trial overwrites the
            // loser.
            std::swap(trial, best);
        }
    }
    std::memcpy(row(y), best, length);
    // The byte just before the pixels is the row's filter type, which a reader needs to undo the
    // filter.
    row(y)[-1] = static_cast<uint8_t>(bestType);
}

bool PngScanlines::write(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (size_.x <= 0 || size_.y <= 0)
        return fail("empty picture");
    // Bottom up, so each row is filtered against the unfiltered row above.
    std::vector<uint8_t> scratch(2 * (stride() - 1));
    for (int y = size_.y - 1; y >= 0; --y)
        filterRow(y, scratch.data());
    scratch = {};
    int zlibLength = 0;
    const std::unique_ptr<uint8_t, decltype(&std::free)> zlib(
        stbi_zlib_compress(data_.data(), static_cast<int>(data_.size()), &zlibLength,
                           stbi_write_png_compression_level),
        &std::free);
    if (!zlib)
        return fail("cannot compress the picture");

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return fail("cannot write " + path);
    static constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    uint8_t header[13] = {};
    putBigEndian(header, static_cast<uint32_t>(size_.x));
    putBigEndian(header + 4, static_cast<uint32_t>(size_.y));
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    const bool written = std::fwrite(kSignature, 1, 8, file) == 8 &&
                         writeChunk(file, "IHDR", header, sizeof header) &&
                         writeChunk(file, "IDAT", zlib.get(), static_cast<size_t>(zlibLength)) &&
                         writeChunk(file, "IEND", nullptr, 0);
    // fclose() comes first in the test so that the file is closed even after a failed write, and
    // so that an error while flushing buffered bytes counts as a failure too.
    if (std::fclose(file) != 0 || !written)
        return fail("cannot write " + path);
    return true;
}

} // namespace tv

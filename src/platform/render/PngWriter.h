#pragma once
// Writes opaque RGBA pictures as PNG files with the least memory: the rows
// are filtered in place in the buffer that holds them, so a large frame
// costs one copy and its compressed stream, not three copies.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// A picture of PNG scanlines: each row is one filter byte followed by its
// RGBA pixels, top row first.
class PngScanlines {
public:
    explicit PngScanlines(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }
    size_t bytes() const { return data_.size(); }
    // The pixels of row y (top first), size().x * 4 bytes.
    uint8_t* row(int y) { return data_.data() + static_cast<size_t>(y) * stride() + 1; }
    // Filters every row, as the best of PNG's five filters for that row, and
    // writes the file. The rows hold filtered bytes afterwards.
    bool write(const std::string& path, std::string* error = nullptr);

private:
    size_t stride() const { return static_cast<size_t>(size_.x) * 4 + 1; }
    void filterRow(int y, uint8_t* scratch);
    glm::ivec2 size_;
    std::vector<uint8_t> data_;
};

} // namespace tv

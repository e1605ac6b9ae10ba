#pragma once
// A TrueType font baked once into a signed-distance glyph atlas, so one
// atlas draws crisp text at any size. Layout is CPU only: the interface can
// measure text without a GL context.

#include "platform/render/DrawList2D.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tv {

struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};     // pixels
    glm::vec2 uvMin{0.0f}, uvMax{0.0f}; // atlas coordinates
    size_t byteOffset = 0;              // where the glyph's character starts in the text
};

class Font {
public:
    // Null, with the reason in error, when the file is missing or no font.
    // The atlas is read from prebuiltAtlas when that file was made from these
    // very font bytes (the build makes one, see writeAtlasFile); else with a
    // cache folder the baked atlas is kept there, and later loads of the same
    // font file read it back instead of baking again. A missing, damaged or
    // foreign atlas file is baked anew.
    static std::unique_ptr<Font> load(const std::string& path, std::string* error = nullptr,
                                      const std::string& cacheDir = {},
                                      const std::string& prebuiltAtlas = {});
    // Bakes the font's atlas into file, in the format load reads; false with
    // the reason in error.
    static bool writeAtlasFile(const std::string& fontPath, const std::string& file, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Single-channel distance atlas; the glyph edge sits at edgeValue().
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    glm::ivec2 atlasSize() const { return atlasSize_; }
    // Once the GL holds the atlas, layout needs only the glyph table.
    void releaseAtlas() { atlas_ = {}; }
    static float edgeValue() { return 180.0f / 255.0f; }

    float lineHeight(float fontSize) const;
    // Width of the widest line and height of all lines; no wrapping.
    glm::vec2 measure(const std::string& text, float fontSize) const;
    // Glyph quads for text laid out in the rect [min, max] with the given
    // alignment. Lines break at '\n' and, when wrap is set, between words
    // that would pass the rect's width.
    std::vector<PlacedGlyph> layout(const std::string& text, float fontSize, glm::vec2 min, glm::vec2 max,
                                    TextAlign align, bool wrap = true) const;

private:
    struct Glyph {
        glm::vec2 offset{0.0f}; // bitmap top-left from the pen, base-size pixels
        glm::vec2 size{0.0f};   // bitmap size, base-size pixels
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
        int index = 0; // font glyph index, for kerning
    };
    Font() = default;
    void bake();
    bool readCache(const std::string& file);
    bool writeCache(const std::string& file) const;
    const Glyph& glyph(uint32_t codepoint) const;
    float kern(const Glyph& a, const Glyph& b) const;
    struct Line {
        size_t begin, end; // byte range
        float width;
    };
    std::vector<Line> breakLines(const std::string& text, float scale, float maxWidth) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    // Of the font file's bytes: an atlas file names the font it was baked from.
    uint64_t fontHash_ = 0;
    std::vector<uint8_t> atlas_;
    glm::ivec2 atlasSize_{0};
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float baseSize_ = 48.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f; // base-size pixels
};

// Decodes one UTF-8 character at text[i], advancing i; bad bytes read as '?'.
uint32_t decodeUtf8(const std::string& text, size_t& i);

} // namespace tv

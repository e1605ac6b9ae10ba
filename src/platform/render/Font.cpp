/*
 * Turns a TrueType font into an atlas of signed distance glyphs and lays text out as textured
 * rectangles over it. Loading parses the font, hashes its bytes and then takes glyph table and
 * atlas from a prebuilt file, a cached file or a fresh bake, in that order. Glyph sizes, offsets
 * and advances are stored in pixels at one base size, so text at another size is only a
 * multiplication by fontSize / baseSize_. Measuring and layout share one line breaker, which works
 * in byte offsets into the UTF-8 text. The font data stays loaded beside the atlas because kerning
 * is still looked up in it.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tv {

// stb_truetype keeps a pointer into the font bytes, so data must live as long as info and must not
// be resized or reassigned once info is set up. scale converts font units to pixels at the base
// size.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Defaulted here, where Impl is a complete type, so that impl_ can be destroyed.
Font::~Font() = default;

// Reads one code point at i and moves i past it; i must be below text.size(). At least one byte is
// consumed, so a loop over the text ends even on malformed input, which yields '?'.
uint32_t decodeUtf8(const std::string& text, size_t& i) {
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80)
        return c;
    int extra = 0;
    uint32_t cp = 0;
    // The lead byte's high bits give the number of continuation bytes, its low bits the top of the
    // code point. For E2 82 AC the lead gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364,
    // which is 0x20AC.
    if ((c & 0xe0) == 0xc0) {
        extra = 1;
        cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
        extra = 2;
        cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return '?';
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is left unread: it may start the next character, which the next call
        // then decodes normally.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)
            return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3f);
    }
    return cp;
}

namespace {

// Bumped whenever the baking below changes what it makes.
constexpr char kCacheMagic[8] = {'T', 'V', 'F', 'O', 'N', 'T', '0', '2'};
constexpr int kAtlasWidth = 1024;
constexpr int kMaxAtlasHeight = 4096;

// The result both names the cache file and is checked inside it, so a change to this function
// makes existing atlas files unusable.
uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Floats read from a file can hold any bit pattern; NaN or infinity would spread through every
// position computed after it.
bool finite(const glm::vec4& v) {
    return !glm::any(glm::isnan(v)) && !glm::any(glm::isinf(v));
}

// Copies the value's raw bytes, so a file is readable only where byte order and type layout match
// those of the writer.
template <class T> void put(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> bool get(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

} // namespace

// Returns null, with the reason in error if given, when the font itself cannot be used. Atlas
// trouble is no failure: each unusable file just leads to the next source, and at the end to a
// bake.
std::unique_ptr<Font> Font::load(const std::string& path, std::string* error, const std::string& cacheDir,
                                 const std::string& prebuiltAtlas) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::unique_ptr<Font>();
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open font " + path);
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& impl = *font->impl_;
    impl.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl.data.empty() ||
        !stbtt_InitFont(&impl.info, impl.data.data(), stbtt_GetFontOffsetForIndex(impl.data.data(), 0)))
        return fail("not a TrueType font: " + path);
    // baseSize_ is pixels per em here. The metrics below, the glyphs and the kerning all use this
    // scale, so they can be rescaled together.
    impl.scale = stbtt_ScaleForMappingEmToPixels(&impl.info, font->baseSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * impl.scale;
    font->descent_ = static_cast<float>(descent) * impl.scale;
    font->lineGap_ = static_cast<float>(gap) * impl.scale;

    // Must precede any readCache or writeCache call, since both use the hash.
    font->fontHash_ = fnv1a(impl.data);
    if (!prebuiltAtlas.empty() && font->readCache(prebuiltAtlas))
        return font;
    if (cacheDir.empty()) {
        font->bake();
        return font;
    }
    // Named after the font's bytes too, so that fonts never share a file.
    char name[40];
    std::snprintf(name, sizeof name, "font-%016llx.atlas", static_cast<unsigned long long>(font->fontHash_));
    const std::string file = (std::filesystem::path(cacheDir) / name).string();
    // The result of writing is ignored on purpose: the baked atlas is already in memory and the
    // font works without the file.
    if (!font->readCache(file)) {
        font->bake();
        font->writeCache(file);
    }
    return font;
}

bool Font::writeAtlasFile(const std::string& fontPath, const std::string& file, std::string* error) {
    const std::unique_ptr<Font> font = load(fontPath, error);
    if (!font)
        return false;
    if (font->writeCache(file))
        return true;
    if (error)
        *error = "cannot write " + file;
    return false;
}

// Fills glyphs_ and atlas_ from the font in two passes: all glyphs are rendered first, then
// packed, because the texture coordinates depend on the final atlas height.
void Font::bake() {
    Impl& impl = *impl_;
    // ASCII and Latin-1, plus a few signs the interface uses.
    std::vector<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c)
        codepoints.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        codepoints.push_back(c);
    for (uint32_t c :
         {0x2026u, 0x2013u, 0x2014u, 0x2019u, 0x201cu, 0x201du, 0x20acu, 0x2022u, 0x00d7u, 0x2605u})
        codepoints.push_back(c);

    constexpr int kPadding = 5;
    struct Baked {
        uint32_t cp;
        unsigned char* pixels;
        int w, h, xoff, yoff;
    };
    std::vector<Baked> baked;
    for (uint32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. Such characters are left out so that glyph()
        // shows '?' instead; '?' itself is kept regardless, as it is that fallback and readCache
        // insists on it.
        if (index == 0 && cp != '?')
            continue;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline gets the value 180 and each pixel of distance changes it by 180 / 5 = 36, so
        // the field falls to 0 exactly at the 5 pixel padding and saturates at 255 about 2 pixels
        // inside. A glyph without an outline, such as the space, gives null and leaves the sizes
        // 0, but its advance still counts.
        unsigned char* px = stbtt_GetGlyphSDF(&impl.info, impl.scale, index, kPadding, 180, 180.0f / kPadding,
                                              &w, &h, &xoff, &yoff);
        baked.push_back({cp, px, w, h, xoff, yoff});
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl.info, index, &adv, &lsb);
        Glyph g;
        g.advance = static_cast<float>(adv) * impl.scale;
        g.index = index;
        g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        glyphs_[cp] = g;
    }
    // Shelf packing, one pixel apart.
    int x = 0, y = 0, rowHeight = 0;
    std::vector<glm::ivec2> placed(baked.size());
    for (size_t i = 0; i < baked.size(); ++i) {
        // With x at 1000, a glyph 30 wide needs 1031 columns of 1024, so it opens a new shelf
        // below the tallest glyph of the current one.
        if (x + baked[i].w + 1 > kAtlasWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        placed[i] = {x, y};
        x += baked[i].w + 1;
        rowHeight = std::max(rowHeight, baked[i].h);
    }
    // The height is the next power of two that fits: shelves ending at y 200 with a row 40 high
    // need 241 rows and get 256.
    int height = 1;
    while (height < y + rowHeight + 1)
        height *= 2;
    atlasSize_ = {kAtlasWidth, height};
    atlas_.assign(static_cast<size_t>(kAtlasWidth) * height, 0);
    for (size_t i = 0; i < baked.size(); ++i) {
        const Baked& b = baked[i];
        for (int r = 0; r < b.h; ++r)
            std::copy_n(b.pixels + static_cast<size_t>(r) * b.w, b.w,
                        atlas_.begin() + static_cast<long>((placed[i].y + r) * kAtlasWidth + placed[i].x));
        Glyph& g = glyphs_[b.cp];
        g.uvMin = glm::vec2(placed[i]) / glm::vec2(atlasSize_);
        g.uvMax = glm::vec2(placed[i] + glm::ivec2(b.w, b.h)) / glm::vec2(atlasSize_);
        // stb allocated the bitmap; the copy above was its last use.
        if (b.pixels)
            stbtt_FreeSDF(b.pixels, nullptr);
    }
}

// The glyph table and the atlas exactly as baked; anything short, oversized
// or out of range refuses the whole file.
bool Font::readCache(const std::string& file) {
    // The reads must follow writeCache's order field by field. A missing file fails here like a
    // damaged one.
    std::ifstream in(file, std::ios::binary);
    char magic[sizeof kCacheMagic];
    uint64_t hash = 0;
    uint32_t count = 0;
    glm::ivec2 size{0};
    if (!in || !in.read(magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, kCacheMagic) ||
        !get(in, hash) || hash != fontHash_ || !get(in, count) || !get(in, size) || count > 0x10000 ||
        size.x != kAtlasWidth || size.y <= 0 || size.y > kMaxAtlasHeight)
        return false;
    // Everything is read into locals and moved into the font only after the last check, so a
    // refused file leaves the font unchanged for the next source.
    std::unordered_map<uint32_t, Glyph> glyphs;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t cp = 0;
        Glyph g;
        // The index is later handed to stb for kerning, so it must lie within this font's glyph
        // count.
        if (!get(in, cp) || !get(in, g.offset) || !get(in, g.size) || !get(in, g.uvMin) ||
            !get(in, g.uvMax) || !get(in, g.advance) || !get(in, g.index) || g.index < 0 ||
            g.index >= impl_->info.numGlyphs || !finite(glm::vec4(g.offset, g.size)) ||
            !finite(glm::vec4(g.uvMin, g.uvMax)) || !finite(glm::vec4(g.advance)))
            return false;
        glyphs[cp] = g;
    }
    std::vector<uint8_t> atlas(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    if (!in.read(reinterpret_cast<char*>(atlas.data()), static_cast<std::streamsize>(atlas.size())) ||
        in.peek() != std::ifstream::traits_type::eof() || glyphs.find('?') == glyphs.end())
        return false;
    glyphs_ = std::move(glyphs);
    atlas_ = std::move(atlas);
    atlasSize_ = size;
    return true;
}

// Written beside its final name and renamed over it, so a reader never sees
// half a file; a cache that cannot be written only costs the next start a bake.
bool Font::writeCache(const std::string& file) const {
    std::error_code ec;
    // An error here needs no check: if the directory is unusable, opening and writing the file
    // fail and the flush below notices.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    const std::string partial = file + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(kCacheMagic, sizeof kCacheMagic);
        put(out, fontHash_);
        put(out, static_cast<uint32_t>(glyphs_.size()));
        put(out, atlasSize_);
        for (const auto& [cp, g] : glyphs_) {
            put(out, cp);
            put(out, g.offset);
            put(out, g.size);
            put(out, g.uvMin);
            put(out, g.uvMax);
            put(out, g.advance);
            put(out, g.index);
        }
        out.write(reinterpret_cast<const char*>(atlas_.data()), static_cast<std::streamsize>(atlas_.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec)
        std::filesystem::remove(partial, ec);
    return !ec;
}

// Falls back to '?' and then to an empty glyph. The references stay valid while glyphs_ is
// unchanged, which lets the layout code keep a pointer to the previous glyph.
const Font::Glyph& Font::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end())
        it = glyphs_.find('?');
    static const Glyph kNone{};
    return it == glyphs_.end() ? kNone : it->second;
}

// The result is in pixels at the base size; callers still multiply by their own text scale.
float Font::kern(const Glyph& a, const Glyph& b) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, a.index, b.index)) * impl_->scale;
}

float Font::lineHeight(float fontSize) const {
    // descent_ is negative for a font reaching below the baseline, so subtracting it adds: ascent
    // 38, descent -10 and gap 2 make 50 pixels at the base size, 25 at half of it.
    return (ascent_ - descent_ + lineGap_) * fontSize / baseSize_;
}

// Splits at newlines and, if maxWidth is above 0, at spaces. Lines are half-open byte ranges
// without the newline or space they broke at. There is always at least one line, even for empty
// text, and a final newline adds an empty one.
std::vector<Font::Line> Font::breakLines(const std::string& text, float scale, float maxWidth) const {
    std::vector<Line> lines;
    size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    const Glyph* prev = nullptr;
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        const uint32_t cp = decodeUtf8(text, i);
        if (cp == '\n') {
            lines.push_back({lineStart, at, width});
            lineStart = i;
            width = 0.0f;
            prev = nullptr;
            lastSpace = std::string::npos;
            continue;
        }
        const Glyph& g = glyph(cp);
        const float step = (g.advance + (prev ? kern(*prev, g) : 0.0f)) * scale;
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (maxWidth > 0.0f && width + step > maxWidth && lastSpace != std::string::npos) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
            i = lineStart;
            width = 0.0f;
            prev = nullptr;
            continue;
        }
        width += step;
        prev = &g;
    }
    lines.push_back({lineStart, text.size(), width});
    // Trailing spaces do not count towards alignment.
    for (Line& l : lines) {
        // Only the width shrinks; the line keeps its end, and layout still steps over the spaces
        // without drawing them.
        size_t e = l.end;
        while (e > l.begin && text[e - 1] == ' ') {
            l.width -= glyph(' ').advance * scale;
            --e;
        }
    }
    return lines;
}

// Passing 0 turns wrapping off, so only newlines split the text. Empty text measures 0 wide and
// one line high.
glm::vec2 Font::measure(const std::string& text, float fontSize) const {
    const auto lines = breakLines(text, fontSize / baseSize_, 0.0f);
    float w = 0.0f;
    for (const Line& l : lines)
        w = std::max(w, l.width);
    return {w, lineHeight(fontSize) * static_cast<float>(lines.size())};
}

std::vector<PlacedGlyph> Font::layout(const std::string& text, float fontSize, glm::vec2 min, glm::vec2 max,
                                      TextAlign align, bool wrap) const {
    std::vector<PlacedGlyph> out;
    if (fontSize <= 0.0f)
        return out;
    const float scale = fontSize / baseSize_;
    const auto lines = breakLines(text, scale, wrap ? max.x - min.x : 0.0f);
    const float lh = lineHeight(fontSize);
    const float total = lh * static_cast<float>(lines.size());
    // Relies on TextAlign listing its values row by row, three to a row: Right is 5, giving column
    // 2 and row 1. Reordering the enum would misplace text.
    const int col = static_cast<int>(align) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(align) / 3; // 0 top, 1 middle, 2 bottom
    float y = min.y;
    // Text taller than the box is not cut: centred it sticks out equally above and below,
    // bottom-aligned it sticks out at the top.
    if (row == 1)
        y = (min.y + max.y - total) * 0.5f;
    else if (row == 2)
        y = max.y - total;
    for (const Line& line : lines) {
        float x = min.x;
        if (col == 1)
            x = (min.x + max.x - line.width) * 0.5f;
        else if (col == 2)
            x = max.x - line.width;
        // y grows downwards and glyph offsets are relative to the baseline, mostly negative, so
        // the baseline lies one ascent below the line's top.
        const float baseline = y + ascent_ * scale;
        const Glyph* prev = nullptr;
        size_t i = line.begin;
        while (i < line.end) {
            const size_t at = i;
            const Glyph& g = glyph(decodeUtf8(text, i));
            if (prev)
                x += kern(*prev, g) * scale;
            if (g.size.x > 0.0f) {
                PlacedGlyph pg;
                pg.min = {x + g.offset.x * scale, baseline + g.offset.y * scale};
                pg.max = pg.min + g.size * scale;
                pg.uvMin = g.uvMin;
                pg.uvMax = g.uvMax;
                // Offset of the character's first byte in text, the same unit as
                // DrawItem2D::ColorRun::start.
                pg.byteOffset = at;
                out.push_back(pg);
            }
            x += g.advance * scale;
            prev = &g;
        }
        y += lh;
    }
    return out;
}

} // namespace tv

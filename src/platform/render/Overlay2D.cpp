/*
 * Turns a list of 2D items into as few GL draw calls as their overlaps allow. Each item becomes
 * triangles in a scratch vector with a state of program, texture and clip, and is then appended to
 * a batch of equal state. Once the items are added, the batches go up in one vertex buffer and are
 * drawn in order, with bindings changed only where the state differs. Program, texture and clip
 * are cached in members, so the draw sets both the GL and the cache to a known start first. Setup,
 * drawing and destruction need the GL context current.
 */
#include "platform/render/Overlay2D.h"

#include "platform/render/GlProgram.h"
#include "platform/render/RenderTarget.h"

#include "platform/render/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string>
#include <utility>

namespace tv {
namespace {

// Positions arrive in pixels with y down and leave in clip space with y up: on an 800 by 600
// screen, (200, 150) becomes (-0.5, 0.5). The version line has to be the very first text of the
// shader, so nothing may precede it in the string.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in float a_radial;
uniform vec2 u_screen;
out vec2 v_uv;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_shape;
out float v_radial;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_color = a_color;
    v_shape = a_shape;
    v_radial = a_radial;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of item, and another for its radial fills, so each
// pixel runs only its own few instructions (a software rasteriser pays for
// every branch, taken or not, and for every value it interpolates).
const char* kFragment = R"(
precision highp float;
uniform sampler2D u_texture;
uniform float u_fontEdge;
in vec2 v_uv;
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_shape;
in float v_radial;
out vec4 o_color;
float cover(float v, float edge) {
    float w = max(fwidth(v) * 0.75, 1e-3);
    return smoothstep(edge - w, edge + w, v);
}
void main() {
    vec4 c = v_color;
#if MODE == 0
    vec2 q = abs(v_local) - v_shape.yz + v_shape.w;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.w;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#elif MODE == 1
    vec3 s = texture(u_texture, v_uv).rgb;
    c.rgb *= mix(1.0, 0.74, cover(s.g, 0.5));
    c.rgb = mix(c.rgb, vec3(1.0), 0.45 * cover(s.b, 0.5));
    c.a *= cover(s.r, 0.5);
#elif MODE == 2
    c *= texture(u_texture, v_uv);
#else
    c.a *= cover(texture(u_texture, v_uv).r, u_fontEdge);
#endif
#if RADIAL
    // Clockwise from twelve o'clock.
    float a = atan(v_local.x, -v_local.y);
    if (a < 0.0) a += 6.2831853;
    if (a > v_radial * 6.2831853) discard;
#endif
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";

// Rows are uploaded tightly packed, hence the alignment of 1: a row of three RGB pixels is 9
// bytes, and the default alignment of 4 would make GL step 12. The minifying filter must be set
// because the default one expects mipmaps, which are not made here. The new texture stays bound on
// return.
unsigned makeTexture(GLenum format, glm::ivec2 size, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = format == GL_RED ? GL_R8 : format == GL_RGB ? GL_RGB8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), size.x, size.y, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

// The font is kept as a plain pointer, so it must outlive the overlay. It may be null, in which
// case text items draw nothing. The icon atlas is moved in and owned.
std::unique_ptr<Overlay2D> Overlay2D::create(const Font* font, IconAtlas icons, std::string* error) {
    std::unique_ptr<Overlay2D> o(new Overlay2D(std::move(icons)));
    o->font_ = font;
    for (int program = 0; program < kPrograms; ++program) {
        // The index encodes both choices: program 6 gives mode 6 % 4 = 2 and radial 6 / 4 = 1, a
        // texture with a radial fill. use() builds the same index, so the two must change
        // together.
        const std::string source = "#version 300 es\n#define MODE " + std::to_string(program % kModes) +
                                   "\n#define RADIAL " + std::to_string(program / kModes) + "\n" + kFragment;
        const unsigned p = compileProgram(kVertex, source.c_str(), error);
        // Dropping the half-built object runs its destructor, which deletes the programs made so
        // far; GL ignores the names that are still zero.
        if (!p)
            return nullptr;
        o->programs_[program] = p;
        glUseProgram(p);
        // Uniform values belong to the program and persist, so these two are set once here, while
        // the program is in use. The screen size can change and is set by each draw that has
        // something to show.
        glUniform1i(glGetUniformLocation(p, "u_texture"), 0);
        glUniform1f(glGetUniformLocation(p, "u_fontEdge"), Font::edgeValue());
        o->screenLocs_[program] = glGetUniformLocation(p, "u_screen");
    }

    o->iconTexture_ = makeTexture(GL_RGB, o->icons_.size(), o->icons_.pixels().data());
    // The pixels may go only after the upload above has copied them. The atlas object itself
    // stays, as its size and uv rectangles are still needed.
    o->icons_.releasePixels();
    const uint8_t white[4] = {255, 255, 255, 255};
    o->whiteTexture_ = makeTexture(GL_RGBA, {1, 1}, white);
    const glm::ivec2 fontSize = font ? font->atlasSize() : glm::ivec2(1);
    if (font)
        o->fontTexture_ = makeTexture(GL_RED, fontSize, font->atlas().data());
    else
        o->fontTexture_ = makeTexture(GL_RGBA, fontSize, white);
    o->textureBytes_ = pixelBytes(o->icons_.size()) + pixelBytes({1, 1}) + pixelBytes(fontSize);

    glGenVertexArrays(1, &o->vao_);
    glGenBuffers(1, &o->vbo_);
    glBindVertexArray(o->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, o->vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attrib = [&](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // The locations must match the layout numbers in the vertex shader. Each pointer call records
    // the buffer bound at that moment into the vertex array, so both have to be bound before this
    // point.
    attrib(0, 2, offsetof(Vertex, pos));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 2, offsetof(Vertex, local));
    attrib(3, 4, offsetof(Vertex, color));
    attrib(4, 4, offsetof(Vertex, shape));
    attrib(5, 1, offsetof(Vertex, radial));
    glBindVertexArray(0);
    return o;
}

Overlay2D::~Overlay2D() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    const GLuint textures[3] = {iconTexture_, fontTexture_, whiteTexture_};
    glDeleteTextures(3, textures);
    for (unsigned p : programs_)
        glDeleteProgram(p);
}

// Batches are built before any GL state is touched, so a draw with nothing to show leaves the GL
// as it was. The counters are reset ahead of the early returns, so such a draw reports zero calls
// and triangles.
void Overlay2D::draw(const DrawList2D& list, glm::ivec2 size, size_t firstItem) {
    drawCalls_ = triangles_ = 0;
    if (list.items().empty() || size.x <= 0 || size.y <= 0)
        return;
    size_ = size;
    batchesUsed_ = 0;
    for (size_t i = firstItem; i < list.items().size(); ++i)
        addItem(list.items()[i]);
    if (batchesUsed_ == 0)
        return;

    // Items are layered by drawing order alone, so depth plays no part. The depth, culling and
    // blend settings made here remain in force after the draw; only the scissor test and the
    // vertex array are reset at the end.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target gathers coverage: 0.5 over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75. The colour factors used for alpha too would give 0.5 * 0.5 + 0.25 = 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int program = 0; program < kPrograms; ++program) {
        glUseProgram(programs_[program]);
        glUniform2f(screenLocs_[program], static_cast<float>(size.x), static_cast<float>(size.y));
    }
    // The loop above left the last program in use. The cache must say so, or applyState() could
    // skip a switch that is needed; the texture, clip and scissor below are brought into step for
    // the same reason.
    program_ = kPrograms - 1;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    boundTexture_ = whiteTexture_;
    clip_ = glm::vec4(0.0f);
    glDisable(GL_SCISSOR_TEST);

    // The whole list goes up at once; each batch is one draw of its range.
    vertices_.clear();
    // Joined in batch order, which is the order the drawing loop relies on when it advances first
    // by each batch's vertex count.
    for (size_t b = 0; b < batchesUsed_; ++b)
        vertices_.insert(vertices_.end(), batches_[b].vertices.begin(), batches_[b].vertices.end());
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    streamBytes_ = std::max(streamBytes_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STREAM_DRAW);
    GLint first = 0;
    for (size_t b = 0; b < batchesUsed_; ++b) {
        const Batch& batch = batches_[b];
        const auto count = static_cast<GLsizei>(batch.vertices.size());
        applyState(batch.state);
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++drawCalls_;
        triangles_ += count / 3;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Only records the state; commitItem() reads it. An item that returns before calling this leaves
// the previous item's state behind, which does no harm because it also leaves no vertices to
// commit.
void Overlay2D::use(int mode, bool radial, unsigned texture, const glm::vec4& clip) {
    itemState_ = {mode + (radial ? kModes : 0), texture, clip};
}

void Overlay2D::applyState(const State& state) {
    if (state.program != program_) {
        glUseProgram(programs_[state.program]);
        program_ = state.program;
    }
    if (state.texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, state.texture);
        boundTexture_ = state.texture;
    }
    if (state.clip != clip_) {
        const glm::vec4& clip = state.clip;
        clip_ = clip;
        // An empty rectangle, such as the default of all zeros, means no clipping rather than
        // nothing visible.
        if (clip.z > clip.x && clip.w > clip.y) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that partly covered pixels are kept: 10.2 to 20.5 becomes 10 to
            // 21, a width of 11.
            const int x0 = static_cast<int>(std::floor(clip.x)), x1 = static_cast<int>(std::ceil(clip.z));
            const int y0 = static_cast<int>(std::floor(clip.y)), y1 = static_cast<int>(std::ceil(clip.w));
            // GL counts scissor rows from the bottom: in a 600 pixel high target, a clip from y
            // 100 to 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(x0, size_.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
}

// Chooses the batch for the finished item. The box is taken from the rotated positions, so it
// bounds what really lands on screen.
void Overlay2D::commitItem() {
    if (itemVertices_.empty())
        return;
    Box box{itemVertices_[0].pos, itemVertices_[0].pos};
    for (const Vertex& v : itemVertices_) {
        box.min = glm::min(box.min, v.pos);
        box.max = glm::max(box.max, v.pos);
    }
    // The item may join an earlier batch of its state when nothing drawn
    // after that batch covers any of its pixels: blending then gives every
    // pixel the same colour as the list's own order does.
    constexpr size_t kLookBack = 32;
    Batch* target = nullptr;
    // Walks back from the newest batch, over at most 32: with 40 in use it can reach index 8. For
    // a rect, then text, then a rect clear of the text, the second rect joins the first; if it
    // overlapped the text, the walk would stop there and a new batch would open. The state is
    // tested before the overlap, since appending to a batch still draws after everything already
    // in it.
    for (size_t b = batchesUsed_; b-- > 0 && batchesUsed_ - b <= kLookBack;) {
        Batch& batch = batches_[b];
        if (batch.state == itemState_) {
            target = &batch;
            break;
        }
        const bool covered = std::any_of(batch.boxes.begin(), batch.boxes.end(), [&box](const Box& o) {
            // The comparisons are strict, so boxes that merely share an edge, such as 0 to 10 and
            // 10 to 20, do not block each other.
            return box.min.x < o.max.x && o.min.x < box.max.x && box.min.y < o.max.y && o.min.y < box.max.y;
        });
        if (covered)
            break;
    }
    if (!target) {
        if (batchesUsed_ == batches_.size())
            batches_.emplace_back();
        target = &batches_[batchesUsed_++];
        target->state = itemState_;
        target->vertices.clear();
        target->boxes.clear();
    }
    target->vertices.insert(target->vertices.end(), itemVertices_.begin(), itemVertices_.end());
    target->boxes.push_back(box);
}

// Centre and half describe the whole shape, while q may be only the filled part of it. A partly
// filled bar therefore keeps the rounding of the full bar and ends in a straight cut.
void Overlay2D::addQuad(const DrawItem2D& item, const Quad& q, float mode, glm::vec2 center, glm::vec2 half,
                        float radius, float radial) {
    const glm::vec2 pivot = item.min + item.pivot * (item.max - item.min);
    const float a = glm::radians(item.rotationDegrees);
    const float c = std::cos(a), s = std::sin(a);
    // Clockwise on screen: y points down, so the usual rotation turns that way.
    auto place = [&](glm::vec2 p) {
        // At 90 degrees an offset of (1, 0) becomes (0, 1), so a point right of the pivot moves
        // below it.
        const glm::vec2 d = p - pivot;
        return pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    const glm::vec4 shape(mode, half.x, half.y, radius);
    auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
        // Only the position is rotated. The local coordinate stays unrotated, so the shader's
        // corner rounding and its twelve o'clock turn with the item.
        return Vertex{place(p), uv, p - center, q.color, shape, radial};
    };
    if (addWedge(q, center, radial, vertex))
        return;
    const Vertex v00 = vertex(q.min, q.uvMin);
    const Vertex v10 = vertex({q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y});
    const Vertex v01 = vertex({q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y});
    const Vertex v11 = vertex(q.max, q.uvMax);
    itemVertices_.insert(itemVertices_.end(), {v00, v10, v11, v00, v11, v01});
}

// Builds a fan of triangles from an apex near the centre to points on the quad's border, ordered
// by angle. Returning false adds nothing, and the caller then emits the full quad.
template <class MakeVertex>
bool Overlay2D::addWedge(const Quad& q, glm::vec2 center, float radial, const MakeVertex& vertex) {
    // A radial fill of less than half a turn shows a wedge from the centre:
    // the quad is cut down to a polygon round that wedge, a little wider
    // each side and from just behind the centre, so the pixels the shader
    // would discard anyway (the wheel's sectors: eleven twelfths) are not
    // shaded at all. Every attribute is affine in the position, so the
    // pixels left are the quad's own.
    constexpr float kSpare = 0.05f;
    const float turn = radial * glm::two_pi<float>();
    const glm::vec2 size = q.max - q.min;
    // A radial of 2 marks no radial fill and is refused here. The angle limit admits fills up to
    // about 0.484. With sides of at least 16 pixels, an apex two pixels from the middle stays
    // inside the quad.
    if (radial > 1.0f || turn + 2.0f * kSpare > glm::pi<float>() || std::min(size.x, size.y) < 16.0f)
        return false;
    // Zero points up and a quarter turn points right, the same convention as the shader's angle
    // test; the two must agree or the polygon would miss visible pixels.
    const auto direction = [](float angle) { return glm::vec2(std::sin(angle), -std::cos(angle)); };
    const auto onEdge = [&](float angle) {
        // The nearer of the vertical and horizontal border lines is where the ray leaves the quad.
        // A zero component never reaches its line and is skipped, which also avoids dividing by
        // zero.
        const glm::vec2 d = direction(angle);
        float t = std::numeric_limits<float>::max();
        for (int k = 0; k < 2; ++k)
            if (d[k] != 0.0f)
                t = std::min(t, ((d[k] > 0.0f ? q.max[k] : q.min[k]) - center[k]) / d[k]);
        return center + t * d;
    };
    const float from = -kSpare, to = turn + kSpare;
    std::vector<std::pair<float, glm::vec2>> path{{from, onEdge(from)}, {to, onEdge(to)}};
    // The corners the wedge sweeps past, clockwise from twelve like the fill.
    for (const glm::vec2 corner : {q.min, glm::vec2(q.max.x, q.min.y), q.max, glm::vec2(q.min.x, q.max.y)}) {
        // For a 100 pixel square with a fill of 0.25, the range is -0.05 to 1.62 radians. The top
        // right corner at 0.785 falls inside and the other three do not, so the path has three
        // points and the fan two triangles.
        const float angle = std::atan2(corner.x - center.x, center.y - corner.y);
        if (angle > from && angle < to)
            path.emplace_back(angle, corner);
    }
    // Both ends were put in first and the corners follow in a fixed order, so the path needs
    // sorting before neighbours can form triangles. The upper end stays below pi, so no angle
    // wraps round.
    std::sort(path.begin(), path.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto uvAt = [&](glm::vec2 p) { return q.uvMin + (p - q.min) / size * (q.uvMax - q.uvMin); };
    const glm::vec2 apex = center - 2.0f * direction(turn * 0.5f);
    for (size_t i = 0; i + 1 < path.size(); ++i)
        itemVertices_.insert(itemVertices_.end(),
                             {vertex(apex, uvAt(apex)), vertex(path[i].second, uvAt(path[i].second)),
                              vertex(path[i + 1].second, uvAt(path[i + 1].second))});
    return true;
}

// The scratch vertices must be cleared first, and the commit must come last, once the state and
// all the item's quads are known. All glyphs of a text thus go into one batch.
void Overlay2D::addItem(const DrawItem2D& item) {
    itemVertices_.clear();
    addQuads(item);
    commitItem();
}

void Overlay2D::addQuads(const DrawItem2D& item) {
    glm::vec2 min = glm::min(item.min, item.max), max = glm::max(item.min, item.max);
    if (item.color.a <= 0.0f)
        return;
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    // The value 2 stands for no radial fill: it picks the plain program below and makes addWedge()
    // decline.
    const float radial = item.fill == FillMethod::Radial ? fill : 2.0f;
    if (item.fill != FillMethod::None && fill <= 0.0f)
        return;
    const glm::vec2 center = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // A horizontal fill cuts the quad from the right; uv is cut with it.
    auto horizontal = [&](Quad q) {
        // With x from 100 to 300 and a fill of 0.25, the right edge moves to 150 and u ends a
        // quarter of the way along, so the picture is cut and not squeezed.
        if (item.fill == FillMethod::Horizontal) {
            const float t = fill;
            q.max.x = q.min.x + (q.max.x - q.min.x) * t;
            q.uvMax.x = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * t;
        }
        return q;
    };
    switch (item.kind) {
    case DrawItem2D::Kind::Rect: {
        use(0, radial <= 1.0f, whiteTexture_, item.clip);
        // A radius above half the shorter side is cut to it: a 100 by 20 rect asking for 30 gets
        // 10 and has fully round ends.
        const float r = std::clamp(item.cornerRadius, 0.0f, std::min(half.x, half.y));
        addQuad(item, horizontal({min, max, {0, 0}, {1, 1}, item.color}), 0.0f, center, half, r, radial);
        break;
    }
    case DrawItem2D::Kind::Icon: {
        if (item.icon == Icon::None)
            return;
        use(1, radial <= 1.0f, iconTexture_, item.clip);
        // Icons keep their square shape, centred in the rect.
        const float side = std::min(max.x - min.x, max.y - min.y);
        // A 100 by 40 rect gives a side of 40, so the icon spans x 30 to 70 within it.
        const glm::vec2 qmin = center - side * 0.5f, qmax = center + side * 0.5f;
        const glm::vec4 uv = icons_.uvRect(item.icon);
        addQuad(item, horizontal({qmin, qmax, {uv.x, uv.y}, {uv.z, uv.w}, item.color}), 1.0f, center,
                glm::vec2(side * 0.5f), 0.0f, radial);
        break;
    }
    case DrawItem2D::Kind::Texture: {
        if (item.texture == 0)
            return;
        use(2, radial <= 1.0f, item.texture, item.clip);
        // Render targets are stored bottom row first.
        addQuad(item, horizontal({min, max, {0, 1}, {1, 0}, item.color}), 2.0f, center, half, 0.0f, radial);
        break;
    }
    case DrawItem2D::Kind::Text: {
        if (!font_ || item.text.empty())
            return;
        use(3, false, fontTexture_, item.clip);
        const auto glyphs = font_->layout(item.text, item.fontSize, min, max, item.align);
        for (const PlacedGlyph& g : glyphs) {
            // The last run that starts at or before the glyph's byte wins, so runs need ascending
            // starts: with runs at 0 and 5, byte 3 takes the first and byte 7 the second. The
            // item's alpha still multiplies in, so fading the item fades coloured runs too.
            glm::vec4 color = item.color;
            for (const auto& run : item.colorRuns)
                if (run.start <= g.byteOffset)
                    color = glm::vec4(glm::vec3(run.color), run.color.a * item.color.a);
            // The rotation pivot comes from the item and not the glyph, so the text turns as one
            // piece.
            addQuad(item, {g.min, g.max, g.uvMin, g.uvMax, color}, 3.0f, center, half, 0.0f, 2.0f);
        }
        break;
    }
    }
}

} // namespace tv

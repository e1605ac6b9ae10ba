#pragma once
// The renderer's 2D pass: draws a DrawList2D in window pixels over the 3D
// view. Needs a current GL context.

#include "platform/render/DrawList2D.h"
#include "platform/render/Font.h"
#include "platform/render/IconAtlas.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class Overlay2D {
public:
    // Null, with the reason in error, when the shaders do not build.
    static std::unique_ptr<Overlay2D> create(const Font* font, IconAtlas icons, std::string* error);
    ~Overlay2D();
    Overlay2D(const Overlay2D&) = delete;
    Overlay2D& operator=(const Overlay2D&) = delete;

    // Draws the list's items from firstItem on into the bound framebuffer of
    // the given pixel size.
    void draw(const DrawList2D& list, glm::ivec2 size, size_t firstItem = 0);
    // Bytes of the atlases held by the GL, and of the streamed vertex buffer at its largest.
    size_t textureBytes() const { return textureBytes_; }
    size_t streamBytes() const { return streamBytes_; }
    // The last draw's calls and triangles.
    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }

private:
    struct Vertex {
        glm::vec2 pos, uv, local;
        glm::vec4 color;
        glm::vec4 shape; // mode, half width, half height, corner radius
        float radial;    // radial fill amount; above 1 means none
    };
    struct Quad {
        glm::vec2 min, max;     // unrotated pixels
        glm::vec2 uvMin, uvMax; // uv at min and max
        glm::vec4 color;
    };
    // What one draw call binds: the program, the texture and the clip rect.
    struct State {
        int program = 0;
        unsigned texture = 0;
        glm::vec4 clip{0.0f};
        bool operator==(const State&) const = default;
    };
    struct Box {
        glm::vec2 min, max;
    };
    // Items drawn with one state, and the boxes of the pixels they touch.
    struct Batch {
        State state;
        std::vector<Vertex> vertices;
        std::vector<Box> boxes;
    };
    explicit Overlay2D(IconAtlas icons) : icons_(std::move(icons)) {}
    void addItem(const DrawItem2D& item);
    void addQuads(const DrawItem2D& item);
    void addQuad(const DrawItem2D& item, const Quad& q, float mode, glm::vec2 center, glm::vec2 half,
                 float radius, float radial);
    // Adds a radial fill's quad as the polygon round its wedge; false when
    // the fill is not one that can be cut down so.
    template <class MakeVertex>
    bool addWedge(const Quad& q, glm::vec2 center, float radial, const MakeVertex& vertex);
    // The state of the item being added.
    void use(int mode, bool radial, unsigned texture, const glm::vec4& clip);
    // Puts the item's quads into the earliest batch they may join.
    void commitItem();
    void applyState(const State& state);

    const Font* font_ = nullptr;
    IconAtlas icons_;
    size_t textureBytes_ = 0, streamBytes_ = 0;
    // Rounded rect, icon, texture, text; then the same with a radial fill.
    static constexpr int kModes = 4;
    static constexpr int kPrograms = 2 * kModes;
    unsigned programs_[kPrograms] = {};
    int screenLocs_[kPrograms] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int program_ = 0;
    int drawCalls_ = 0, triangles_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned iconTexture_ = 0, fontTexture_ = 0, whiteTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Vertex> itemVertices_;
    State itemState_;
    // Batches [0, batchesUsed_) are this frame's; the rest keep their storage.
    std::vector<Batch> batches_;
    size_t batchesUsed_ = 0;
    unsigned boundTexture_ = 0;
    glm::vec4 clip_{0.0f};
    glm::ivec2 size_{0};
};

} // namespace tv

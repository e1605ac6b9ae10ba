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

    // Draws into the bound framebuffer of the given pixel size.
    void draw(const DrawList2D& list, glm::ivec2 size);
    // Bytes of the atlases held by the GL, and of the streamed vertex buffer at its largest.
    size_t textureBytes() const { return textureBytes_; }
    size_t streamBytes() const { return streamBytes_; }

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
    explicit Overlay2D(IconAtlas icons) : icons_(std::move(icons)) {}
    void addItem(const DrawItem2D& item);
    void addQuad(const DrawItem2D& item, const Quad& q, float mode, glm::vec2 center, glm::vec2 half,
                 float radius, float radial);
    void setState(int mode, unsigned texture, const glm::vec4& clip);
    void flush();

    const Font* font_ = nullptr;
    IconAtlas icons_;
    size_t textureBytes_ = 0, streamBytes_ = 0;
    // Rounded rect, icon, texture, text.
    static constexpr int kModes = 4;
    unsigned programs_[kModes] = {};
    int screenLocs_[kModes] = {-1, -1, -1, -1};
    int mode_ = 0;
    unsigned vao_ = 0, vbo_ = 0;
    unsigned iconTexture_ = 0, fontTexture_ = 0, whiteTexture_ = 0;
    std::vector<Vertex> vertices_;
    unsigned boundTexture_ = 0;
    glm::vec4 clip_{0.0f};
    glm::ivec2 size_{0};
};

} // namespace tv

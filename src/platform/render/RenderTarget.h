#pragma once
// An offscreen colour texture with a depth buffer. A camera whose
// targetTexture is set draws into it every frame; a 2D texture item can then
// show it (DrawItem2D::texture = texture()). Needs a current GL context for
// its whole life.

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace tv {

class RenderTarget {
public:
    // Null, with the reason in error, when no framebuffer can be made.
    static std::shared_ptr<RenderTarget> create(glm::ivec2 size, std::string* error = nullptr);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }

private:
    RenderTarget() = default;
    glm::ivec2 size_{0};
    unsigned texture_ = 0;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
};

} // namespace tv

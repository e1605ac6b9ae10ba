#pragma once
// An offscreen colour texture with a depth buffer. A camera whose
// targetTexture is set draws into it every frame; a 2D texture item can then
// show it (DrawItem2D::texture = texture()). Needs a current GL context for
// its whole life. Its pixels take memory only from the first time something
// is drawn into it, so pictures that are never shown cost nothing.

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <string>

namespace tv {

class RenderTarget {
public:
    // Own: the target keeps a depth buffer of its own. Borrowed: the renderer
    // lends it a depth buffer shared by every borrowing target of that size
    // while it draws into it, and clears it first; many pictures then cost
    // one depth buffer.
    enum class Depth { Own, Borrowed };

    // Null, with the reason in error, when the size is out of range or no
    // GL context is current.
    static std::shared_ptr<RenderTarget> create(glm::ivec2 size, std::string* error = nullptr,
                                                Depth depth = Depth::Own);
    // Makes the pixels (and an own depth buffer) on the first call; false,
    // with the reason in error, when the framebuffer cannot be made.
    bool prepare(std::string* error = nullptr);
    bool prepared() const { return prepared_; }
    // Bytes of the pixels and the own depth buffer made so far.
    size_t bytes() const;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    unsigned texture() const { return texture_; }
    unsigned framebuffer() const { return framebuffer_; }
    bool borrowsDepth() const { return depthKind_ == Depth::Borrowed; }

private:
    RenderTarget() = default;
    glm::ivec2 size_{0};
    unsigned texture_ = 0;
    unsigned depth_ = 0;
    unsigned framebuffer_ = 0;
    Depth depthKind_ = Depth::Own;
    bool prepared_ = false;
    bool complete_ = false;
};

// A depth renderbuffer of that size, in the format render targets use.
unsigned createDepthBuffer(glm::ivec2 size);
// What the GL holds for a picture of that size: four bytes a pixel, for RGBA
// colour, for 24-bit depth (held in 32 bits), and for the RGB and
// single-channel textures the driver widens to RGBA.
size_t pixelBytes(glm::ivec2 size);

} // namespace tv

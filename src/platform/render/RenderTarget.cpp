/*
 * Makes offscreen framebuffers in two stages. create() only checks the size and reserves GL names,
 * so texture() can be handed out at once; prepare() later allocates the storage, attaches it and
 * remembers whether the framebuffer is complete. bytes() follows the same split, and the
 * destructor deletes whatever was made.
 */
#include "platform/render/RenderTarget.h"

#include "platform/render/GlApi.h"

namespace tv {

unsigned createDepthBuffer(glm::ivec2 size) {
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    return depth;
}

size_t pixelBytes(glm::ivec2 size) {
    return static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4;
}

std::shared_ptr<RenderTarget> RenderTarget::create(glm::ivec2 size, std::string* error, Depth depth) {
    if (size.x <= 0 || size.y <= 0 || size.x > 8192 || size.y > 8192) {
        if (error)
            *error = "render target size out of range";
        return nullptr;
    }
    // From here an early return destroys rt, whose destructor gives back any name that was
    // created.
    std::shared_ptr<RenderTarget> rt(new RenderTarget());
    rt->size_ = size;
    rt->depthKind_ = depth;
    glGenTextures(1, &rt->texture_);
    glGenFramebuffers(1, &rt->framebuffer_);
    // Without a current context the GL hands out no names.
    if (!rt->texture_ || !rt->framebuffer_) {
        if (error)
            *error = "no GL context for a render target";
        return nullptr;
    }
    return rt;
}

bool RenderTarget::prepare(std::string* error) {
    if (!prepared_) {
        // Set before the attempt, so a failure is not retried: later calls return the stored
        // result.
        prepared_ = true;
        // The caller's framebuffer is put back at the end, so a target can be prepared in the
        // middle of a frame.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter needs mipmaps, and without them this single-level texture
        // could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (depthKind_ == Depth::Own) {
            depth_ = createDepthBuffer(size_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
        // A borrowing target is checked with its colour attachment alone, as no depth buffer is
        // attached here.
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
    if (!complete_ && error)
        *error = "render target framebuffer incomplete";
    return complete_;
}

size_t RenderTarget::bytes() const {
    if (!prepared_)
        return 0;
    // A 256 x 256 target counts 262144 bytes, or 524288 with its own depth buffer.
    return pixelBytes(size_) + (depth_ ? pixelBytes(size_) : 0);
}

RenderTarget::~RenderTarget() {
    // The GL ignores the name 0, so a target without a depth buffer needs no test.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &texture_);
}

} // namespace tv

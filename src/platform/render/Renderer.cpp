/*
 * Draws one frame of a world with OpenGL ES. render() decides whether a frame is needed, waits for
 * the previous one, and hands over to drawFrame(), which picks the cameras, draws texture cameras
 * before screen cameras, stretches a reduced scene up to full size if one was used, and lays the
 * 2D interface on top. drawCamera() draws one camera's view in a fixed order: opaque meshes,
 * trails, contact shadows, transparent meshes, particles. GL objects live in Impl, where meshes
 * are uploaded on demand and dropped once their owners are gone. Creation, drawing, reading back
 * and destruction all need the GL context to be current.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/TrailRenderer.h"

#include "platform/render/GlApi.h"
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <unordered_map>

namespace tv {
namespace {

// Faces are flat (each has its own vertices and one normal), so lighting
// per vertex gives the same picture as per pixel at a fraction of the fill
// cost, which is what a software rasteriser is short of.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
// Per instance: the placement, its normal matrix and the material's paint.
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normalMatrix;
layout(location = 10) in vec4 a_tint;
layout(location = 11) in float a_unlit;
uniform mat4 u_viewProj;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
out vec4 v_color;
out vec4 v_backColor;
vec3 shade(vec3 albedo, vec3 n) {
    // Sky/ground hemisphere fill plus a sun, with a little wrap so that
    // faces turned from the sun are shaded, never black.
    vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
    float sun = clamp((dot(n, u_toLight) + 0.15) / 1.15, 0.0, 1.0);
    return mix(albedo * (ambient + u_lightColor * sun), albedo, a_unlit);
}
void main() {
    vec3 n = normalize(a_normalMatrix * a_normal);
    vec4 albedo = a_color * a_tint;
    v_color = vec4(shade(albedo.rgb, n), albedo.a);
    v_backColor = vec4(shade(albedo.rgb, -n), albedo.a);
    gl_Position = u_viewProj * (a_model * vec4(a_pos, 1.0));
}
)";

// The vertex shader lights each face twice, once with its normal and once with the normal
// reversed. Picking by facing here lets a double-sided material show a correctly lit back without
// a second draw.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
in vec4 v_backColor;
out vec4 o_color;
void main() {
    o_color = gl_FrontFacing ? v_color : v_backColor;
}
)";

// Particles (soft discs), skid ribbons and contact shadows share one shader.
const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// u_mode picks the shape of the soft edge: 0 a disc, 1 a ribbon faded across its width, 2 a
// rounded box. In mode 2 a point at uv (0.8, 0) gives q = (0.5, 0), so half the colour's alpha is
// left. Pixels with next to no alpha are discarded, as blending them would change nothing visible.
const char* kEffectFragment = R"(#version 300 es
precision mediump float;
uniform int u_mode;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    float a;
    if (u_mode == 0) {
        a = 1.0 - smoothstep(0.25, 1.0, length(v_uv));
    } else if (u_mode == 1) {
        a = 1.0 - smoothstep(0.6, 1.0, abs(v_uv.x));
    } else {
        vec2 q = max(abs(v_uv) - vec2(0.6), 0.0) / 0.4;
        a = 1.0 - smoothstep(0.0, 1.0, length(q));
    }
    a *= v_color.a;
    if (a <= 0.002) discard;
    o_color = vec4(v_color.rgb, a);
}
)";

// One corner of an effect triangle, already in world space. The field types must match the
// attribute pointers set up in Renderer::create and locations 0 to 2 of kEffectVertex. The uv runs
// from -1 to 1 across a shape, with 0 at its middle, except along a trail, where nothing reads it.
struct EffectVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// One drawn copy of a mesh slot, read by the mesh shader per instance.
struct Instance {
    // A matrix attribute takes one location per column, so this fills locations 3 to 6 and the
    // normal matrix 7 to 9.
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 tint;
    // A float, not a flag, because the shader uses it as a blend factor: 0 gives the lit colour, 1
    // the plain albedo.
    float unlit;
};

// The GL copy of one mesh, with what is needed to tell whether it is still current.
struct GpuMesh {
    // Weak, so that the cache does not keep a mesh alive. It also tells a new mesh from a dead one
    // whose address it happens to reuse.
    std::weak_ptr<const Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ebo = 0;
    // Vertex and index bytes as last uploaded, summed by gpuMemory().
    size_t bytes = 0;
};

// True when a box, placed by clipFromLocal, lies wholly beyond one side of
// the view volume: nothing of it can reach a pixel.
bool outsideView(const glm::mat4& clipFromLocal, const Bounds& box) {
    // The test is done on clip coordinates without dividing by w, so corners behind the camera,
    // where w is negative, need no special case.
    glm::vec4 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis: i = 5 (binary 101) gives max x, min
        // y, max z.
        const glm::vec3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                               i & 4 ? box.max.z : box.min.z);
        corners[i] = clipFromLocal * glm::vec4(corner, 1.0f);
    }
    // All eight corners must be beyond the same plane. With w = 2, a corner at x = 3 is past the
    // right side, since 3 > 2. A box lying off a corner of the view can pass every plane test and
    // still be drawn, which costs time but loses nothing.
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-1.0f, 1.0f}) {
            bool allBeyond = true;
            for (const glm::vec4& c : corners)
                allBeyond = allBeyond && side * c[axis] > c.w;
            if (allBeyond)
                return true;
        }
    return false;
}

// True when the item paints every pixel of a frame of that size opaque: an
// unturned, unfilled rect of full alpha reaching past each edge by its
// corner radius, unclipped or clipped to no less than the frame.
bool coversFrame(const DrawItem2D& item, glm::vec2 size) {
    if (item.kind != DrawItem2D::Kind::Rect || item.color.a < 1.0f || item.fill != FillMethod::None ||
        item.rotationDegrees != 0.0f)
        return false;
    // The corners may be given in either order, so they are sorted before being compared with the
    // frame.
    const glm::vec2 lo = glm::min(item.min, item.max), hi = glm::max(item.min, item.max);
    const float r = std::max(item.cornerRadius, 0.0f);
    const glm::vec4& clip = item.clip;
    // A clip rectangle without positive width and height counts as no clipping.
    const bool clipped = clip.z > clip.x && clip.w > clip.y;
    if (clipped && (clip.x > 0.0f || clip.y > 0.0f || clip.z < size.x || clip.w < size.y))
        return false;
    // The rounded corners must fall outside the frame too. With a radius of 8 on an 800 by 600
    // frame, the rect has to reach from (-8, -8) to (808, 608).
    return lo.x <= -r && lo.y <= -r && hi.x >= size.x + r && hi.y >= size.y + r;
}

} // namespace

// Owns the GL objects made directly by the renderer. Its destructor deletes them by name, so it
// has to run while the context is still current.
struct Renderer::Impl {
    GLuint meshProgram = 0, effectProgram = 0;
    // -1 is what GL returns for a uniform that is not active, and setting location -1 is silently
    // ignored.
    GLint uViewProj = -1, uToLight = -1, uLightColor = -1, uAmbientSky = -1, uAmbientGround = -1;
    GLint uEffectViewProj = -1, uEffectMode = -1;
    GLuint effectVao = 0, effectVbo = 0;
    // Each camera's instances, uploaded at once before its meshes are drawn.
    GLuint instanceVbo = 0;
    // Refilled for each camera; the vector keeps its capacity, so steady scenes stop allocating
    // here.
    std::vector<Instance> instances;
    // The largest upload so far, not the present size of the buffer; effectBufferBytes works the
    // same way.
    size_t instanceBufferBytes = 0;
    // Keyed by address only. gpu() compares the entry's source with the mesh before trusting the
    // key, and purge() removes entries whose mesh has died.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unique_ptr<Overlay2D> overlay;
    // Null when drawing to the window, whose framebuffer is 0.
    std::shared_ptr<RenderTarget> frame; // own framebuffer (headless)
    std::shared_ptr<RenderTarget> scene; // the smaller scene of a large frame
    // Where the last finished frame lies, for readPixel() and saveFrame().
    GLuint boundFramebuffer = 0;
    // Triangles waiting for the next drawEffects(), which empties the list.
    std::vector<EffectVertex> effectVertices;
    // The last presented frame, until the GL has finished it.
    GLsync presented = nullptr;
    // Depth buffers lent to render targets that borrow one, by size.
    std::vector<std::pair<glm::ivec2, GLuint>> lentDepth;
    // Targets given their pixels here, for the memory count.
    std::vector<std::weak_ptr<RenderTarget>> prepared;
    size_t effectBufferBytes = 0;

    // Gives a target its pixels before its first picture.
    bool prepare(const std::shared_ptr<RenderTarget>& target, std::string* error = nullptr) {
        // Asked before preparing, since afterwards the answer is yes for every target that
        // succeeded. It keeps a target from being listed, and so counted, twice.
        const bool fresh = !target->prepared();
        if (!target->prepare(error))
            return false;
        if (fresh) {
            // Dropping dead entries whenever one is added keeps the list from growing as targets
            // come and go.
            std::erase_if(prepared, [](const std::weak_ptr<RenderTarget>& t) { return t.expired(); });
            prepared.push_back(target);
        }
        return true;
    }

    // Finds or makes the depth buffer for exactly this size. Borrowers of one size share it, so
    // its contents belong to whichever drew last.
    GLuint depthFor(glm::ivec2 size) {
        for (const auto& [s, id] : lentDepth)
            if (s == size)
                return id;
        lentDepth.emplace_back(size, createDepthBuffer(size));
        return lentDepth.back().second;
    }

    // Deleting the GL name 0 is ignored, so this also works when create() gives up halfway and
    // some objects were not yet made.
    ~Impl() {
        waitForPresented();
        for (const auto& [size, id] : lentDepth)
            glDeleteRenderbuffers(1, &id);
        for (auto& [key, m] : meshes)
            release(m);
        glDeleteBuffers(1, &effectVbo);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &effectVao);
        glDeleteProgram(meshProgram);
        glDeleteProgram(effectProgram);
    }

    // At most one frame in flight: the GL never queues frames faster than
    // it draws them, whatever the swap interval does.
    void waitForPresented() {
        if (!presented)
            return;
#ifdef __EMSCRIPTEN__
        // WebGL refuses any wait longer than its small maximum, and the
        // browser presents each frame as the animation frame returns: a poll.
        constexpr GLuint64 kWait = 0;
#else
        // Nanoseconds, so one second: a stalled GPU delays the frame but cannot hang the program
        // here.
        constexpr GLuint64 kWait = 1000000000;
#endif
        // The flush bit makes sure the fence has been sent to the GPU; waiting on one still
        // sitting in the command queue might last until the timeout.
        glClientWaitSync(presented, GL_SYNC_FLUSH_COMMANDS_BIT, kWait);
        // The fence is deleted whether it was reached or the wait timed out, so each fence is
        // waited for once.
        glDeleteSync(presented);
        presented = nullptr;
    }

    // Deletes the buffers and zeroes the names, which is how gpu() recognises an entry that has
    // none.
    static void release(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
        m.vao = m.vbo = m.ebo = 0;
    }

    // Uploads a mesh on first use and again whenever it changed.
    GpuMesh& gpu(const std::shared_ptr<Mesh>& mesh) {
        // A mesh not seen before gets an empty entry here, with vao 0 and no source, so it falls
        // through to the full upload.
        GpuMesh& g = meshes[mesh.get()];
        // An entry left by a dead mesh at the same address fails this test, as its source has
        // expired. Its buffers are then reused, but filled afresh.
        const bool same = g.vao && g.source.lock() == mesh;
        if (same && g.version == mesh->version())
            return g;
        // Colours edited in place (the fog) go up as the ranges that changed.
        if (same)
            if (const auto changes = mesh->colorChangesSince(g.version)) {
                // The vertex array must be bound before the index buffer is touched, because the
                // index buffer binding is part of its state.
                glBindVertexArray(g.vao);
                glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
                const std::vector<Vertex>& vertices = mesh->vertices();
                // Ranges are half open: first 10 and end 14 replace four vertices starting at the
                // eleventh. glBufferSubData cannot enlarge a buffer, so the ranges have to lie
                // within the vertices last uploaded in full.
                for (const auto& [first, end] : *changes)
                    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(Vertex)),
                                    static_cast<GLsizeiptr>((end - first) * sizeof(Vertex)),
                                    vertices.data() + first);
                // The indices have no partial path: when they changed as well, the whole list is
                // sent again.
                if (mesh->indicesChangedSince(g.version)) {
                    const std::vector<uint32_t>& indices = mesh->indices();
                    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
                    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                                 GL_STREAM_DRAW);
                    g.bytes = vertices.size() * sizeof(Vertex) + indices.size() * sizeof(uint32_t);
                }
                // Set only after both uploads, since each of them compares against the version the
                // GPU held before.
                g.version = mesh->version();
                return g;
            }
        if (!g.vao) {
            // Made once per entry. The layout stays with the vertex array, so later uploads only
            // replace the contents of the buffers.
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
            const auto stride = static_cast<GLsizei>(sizeof(Vertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
            // The instance attributes; each draw points them at its instances.
            for (GLuint a = kFirstInstanceAttribute; a < kInstanceAttributeEnd; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
        // Needed for reused entries as well: the index upload below goes to the buffer attached to
        // the bound vertex array, and with another one bound it would overwrite that mesh's
        // indices.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                     mesh->vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
                     mesh->indices().data(), GL_STATIC_DRAW);
        g.source = mesh;
        g.version = mesh->version();
        // Measured before the geometry is released below, while the vectors still hold what was
        // uploaded.
        g.bytes = mesh->vertices().size() * sizeof(Vertex) + mesh->indices().size() * sizeof(uint32_t);
        // The GPU holds them now; a mesh made from a recipe can make them again.
        mesh->releaseGeometry();
        return g;
    }

    // Half open: locations 3 to 11, matching the per-instance inputs of kMeshVertex.
    static constexpr GLuint kFirstInstanceAttribute = 3, kInstanceAttributeEnd = 12;

    // Draws count instances from instances[first] of a slot of the mesh whose
    // buffers g holds; the instance buffer holds this camera's instances.
    void drawInstances(const GpuMesh& g, const SubMesh& sub, size_t first, size_t count, RenderStats& stats) {
        // The element buffer comes with the vertex array, but each attribute pointer takes its
        // buffer from the GL_ARRAY_BUFFER bound when it is set, so instanceVbo is bound before the
        // pointers.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        // OpenGL ES 3.0 has no draw call with a starting instance, so the attribute pointers are
        // moved instead: first = 5 starts reading five Instance records into the buffer.
        const size_t base = first * sizeof(Instance);
        auto attribute = [&](GLuint a, GLint n, size_t offset) {
            glVertexAttribPointer(a, n, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + offset));
        };
        // A mat4 goes in as four vec4 columns and a mat3 as three vec3 columns, each at its own
        // location.
        for (GLuint c = 0; c < 4; ++c)
            attribute(3 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
        for (GLuint c = 0; c < 3; ++c)
            attribute(7 + c, 3, offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3));
        attribute(10, 4, offsetof(Instance, tint));
        attribute(11, 1, offsetof(Instance, unlit));
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)),
            static_cast<GLsizei>(count));
        ++stats.drawCalls;
        // 36 indices drawn for 10 instances count as 12 * 10 = 120 triangles.
        stats.triangles += static_cast<int>(sub.indexCount / 3 * count);
    }

    void uploadInstances() {
        // With nothing to draw, the old contents stay in the buffer; no draw follows that would
        // read them.
        if (instances.empty())
            return;
        const size_t bytes = instances.size() * sizeof(Instance);
        instanceBufferBytes = std::max(instanceBufferBytes, bytes);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Replacing the whole store lets the driver keep the previous camera's data for draws
        // still under way, where overwriting it in place could force a wait.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), instances.data(), GL_STREAM_DRAW);
    }

    // Frees the buffers of meshes nobody holds any more.
    void purge() {
        // Entries are erased while walking, so the iterator comes either from erase() or from the
        // increment, not both. It runs before any camera is drawn, because drawCamera() holds
        // pointers to entries.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Draws the collected triangles in one call and empties the list for the next kind of effect.
    // The caller must already have the effect program, effectVao and effectVbo bound; nothing here
    // binds them.
    void drawEffects(int mode, int& drawCalls) {
        if (effectVertices.empty())
            return;
        glUniform1i(uEffectMode, mode);
        const size_t bytes = effectVertices.size() * sizeof(EffectVertex);
        effectBufferBytes = std::max(effectBufferBytes, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), effectVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectVertices.size()));
        ++drawCalls;
        effectVertices.clear();
    }

    // Adds the quad as triangles a, b, c and a, c, d. The corners must go round the outline in
    // order, or the two halves would overlap and leave a gap. Nothing is drawn until
    // drawEffects().
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 uvA,
              glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD, const glm::vec4& ca, const glm::vec4& cb) {
        // a-b is one edge, d-c the opposite one; a, d take colour ca, b, c take cb.
        effectVertices.insert(
            effectVertices.end(),
            {{a, uvA, ca}, {b, uvB, cb}, {c, uvC, cb}, {a, uvA, ca}, {c, uvC, cb}, {d, uvD, ca}});
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(glm::ivec2 framebufferSize, std::string* error,
                                           const std::string& fontCacheDir,
                                           const std::string& fontAtlasFile) {
    // Checked before the interface art is made, so a missing context is reported without that
    // work. The other overload checks again because it can be called directly.
    if (!glGetString(GL_VERSION)) {
        if (error)
            *error = "no current GL context";
        return nullptr;
    }
    return create(framebufferSize, error, InterfaceArt::make(fontCacheDir, fontAtlasFile));
}

std::unique_ptr<Renderer> Renderer::create(glm::ivec2 framebufferSize, std::string* error, InterfaceArt art) {
    if (!glGetString(GL_VERSION)) {
        if (error)
            *error = "no current GL context";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& impl = *r->impl_;
    impl.meshProgram = compileProgram(kMeshVertex, kMeshFragment, error);
    impl.effectProgram = compileProgram(kEffectVertex, kEffectFragment, error);
    // Both programs are needed. Returning destroys r, which also deletes the one that did compile.
    if (!impl.meshProgram || !impl.effectProgram)
        return nullptr;
    auto loc = [&](const char* name) { return glGetUniformLocation(impl.meshProgram, name); };
    impl.uViewProj = loc("u_viewProj");
    impl.uToLight = loc("u_toLight");
    impl.uLightColor = loc("u_lightColor");
    impl.uAmbientSky = loc("u_ambientSky");
    impl.uAmbientGround = loc("u_ambientGround");
    impl.uEffectViewProj = glGetUniformLocation(impl.effectProgram, "u_viewProj");
    impl.uEffectMode = glGetUniformLocation(impl.effectProgram, "u_mode");

    glGenBuffers(1, &impl.instanceVbo);
    glGenVertexArrays(1, &impl.effectVao);
    glGenBuffers(1, &impl.effectVbo);
    // The pointers set below are remembered by effectVao together with effectVbo. drawEffects()
    // replaces that buffer's contents under the same name, so the layout is set only here.
    glBindVertexArray(impl.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl.effectVbo);
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);

    // A missing font is not fatal: it is reported, the overlay is given a null font, and creation
    // goes on.
    r->font_ = std::move(art.font);
    if (!r->font_)
        reportWarning("%s; text will not be drawn", art.fontError.c_str());
    // The font is passed as a raw pointer and stays owned by the renderer, while the icons are
    // handed over.
    impl.overlay = Overlay2D::create(r->font_.get(), std::move(art.icons), error);
    if (!impl.overlay)
        return nullptr;
    // Comes after the overlay is created, so that the overlay is given the font before its atlas
    // is released.
    if (r->font_)
        r->font_->releaseAtlas();

    // A positive size means drawing into an own framebuffer. With zero or less, ownSize_ is left
    // alone and frames go to the window's framebuffer at the size the engine's input reports.
    if (framebufferSize.x > 0 && framebufferSize.y > 0) {
        impl.frame = RenderTarget::create(framebufferSize, error);
        // Prepared through Impl so that the target enters the memory count, and at once, so that a
        // failure shows up in create() and not in the first frame.
        if (!impl.frame || !impl.prepare(impl.frame, error))
            return nullptr;
        r->ownSize_ = framebufferSize;
    }
    return r;
}

void Renderer::render(Engine& engine) {
    if (!willDraw())
        return;
    // A pending screenshot goes round this whole check, so it is taken even when nothing has
    // changed.
    if (skipUnchanged_ && !screenshotPending()) {
        constexpr double kRedrawAtLeastEvery = 1.0;
        const RenderScene* scene = engine.world() ? engine.world()->findSystem<RenderScene>() : nullptr;
        bool moving = false;
        const uint64_t signature = FrameSignature::of(
            scene, overlay_, ownSize_.x > 0 ? ownSize_ : engine.input().screenSize(), &moving);
        // A frame is skipped only if nothing is reported moving, the signature matches the last
        // one, and less than 1.0 of engine time has passed since this check last let a frame
        // through. Skipping returns before the wait and the present, so the previous picture stays
        // up.
        if (!moving && haveSignature_ && signature == lastSignature_ &&
            engine.time() - lastDrawnAt_ < kRedrawAtLeastEvery) {
            ++framesSkipped_;
            return;
        }
        lastSignature_ = signature;
        haveSignature_ = true;
        lastDrawnAt_ = engine.time();
    }
    {
        // The wait is timed as its own phase, so that time spent on the GPU's backlog does not
        // count as drawing work.
        PhaseScope waiting(engine.phaseTimes(), Phase::Waiting);
        impl_->waitForPresented();
    }
    drawFrame(engine.world(), ownSize_.x > 0 ? ownSize_ : engine.input().screenSize());
    ++framesDrawn_;
    if (present_) {
        present_();
        // Set after presenting, so it marks the end of the whole frame. The previous fence was
        // already deleted in waitForPresented(), so overwriting the pointer loses nothing.
        impl_->presented = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
}

void Renderer::drawFrame(World* world, glm::ivec2 size) {
    Impl& impl = *impl_;
    stats_ = {};
    impl.purge();
    if (impl.frame)
        size = impl.frame->size();
    // At least one pixel each way, as a minimised window can report zero and the aspect ratio
    // divides by the height.
    frameSize_ = size = glm::max(size, glm::ivec2(1));
    const GLuint mainFramebuffer = impl.frame ? impl.frame->framebuffer() : 0;

    // An interface item that paints the whole frame opaque (a full-screen
    // panel) hides the screen's scene and every item before it: they are
    // not drawn.
    size_t firstItem = 0;
    bool sceneHidden = false;
    // Walks from the topmost item down and stops at the first that covers the frame. If items 2
    // and 4 both cover it, drawing starts at 4.
    if (overlay_)
        for (size_t i = overlay_->items().size(); i-- > 0 && !sceneHidden;)
            if (coversFrame(overlay_->items()[i], glm::vec2(size))) {
                firstItem = i;
                sceneHidden = true;
            }
    // Textures of the interface items that will be drawn. Items below a covering panel are left
    // out, so a camera whose picture only they show can rest too.
    std::vector<unsigned> shown;
    if (overlay_)
        for (size_t i = firstItem; i < overlay_->items().size(); ++i)
            if (overlay_->items()[i].kind == DrawItem2D::Kind::Texture)
                shown.push_back(overlay_->items()[i].texture);
    // Only a camera that both asks for it and draws into a texture can be left out here; a screen
    // camera passes regardless.
    const auto inSight = [&shown](const Camera& c) {
        return !c.onlyWhenShown || !c.targetTexture ||
               std::find(shown.begin(), shown.end(), c.targetTexture->texture()) != shown.end();
    };
    std::vector<const Camera*> cameras;
    const RenderScene* scene = world ? world->findSystem<RenderScene>() : nullptr;
    if (scene)
        for (const Camera* c : scene->cameras)
            if (c->isActiveAndEnabled() && inSight(*c) && (c->targetTexture || !sceneHidden))
                cameras.push_back(c);
    // Texture cameras first (their pictures appear in this frame), then by depth.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        // Texture cameras go first whatever their depth value. Cameras with equal depth keep the
        // order in which they registered, as the sort is stable.
        if (static_cast<bool>(a->targetTexture) != static_cast<bool>(b->targetTexture))
            return static_cast<bool>(a->targetTexture);
        return a->depth < b->depth;
    });

    // The screen's scene, drawn smaller on large frames and stretched on at the end.
    sceneSize_ = size;
    // Multiplied as doubles so that a huge frame cannot overflow an int.
    const double pixels = static_cast<double>(size.x) * static_cast<double>(size.y);
    if (scenePixelLimit_ > 0 && pixels > static_cast<double>(scenePixelLimit_))
        sceneSize_ = glm::max(size / 2, glm::ivec2(1));
    GLuint sceneFramebuffer = mainFramebuffer;
    if (sceneSize_ != size) {
        // Kept from frame to frame and remade only when the size changes.
        if (!impl.scene || impl.scene->size() != sceneSize_) {
            impl.scene = RenderTarget::create(sceneSize_);
            if (impl.scene && !impl.prepare(impl.scene))
                impl.scene.reset();
        }
        // Without the smaller target the scene is simply drawn at full size, so a failure costs
        // speed but not the picture.
        if (impl.scene)
            sceneFramebuffer = impl.scene->framebuffer();
        else
            sceneSize_ = size;
    }

    bool screenCleared = false;
    for (const Camera* camera : cameras) {
        glm::ivec2 target = size;
        if (camera->targetTexture) {
            // If the target cannot be made, only this camera is dropped; the others still draw.
            if (!impl.prepare(camera->targetTexture))
                continue;
            glBindFramebuffer(GL_FRAMEBUFFER, camera->targetTexture->framebuffer());
            target = camera->targetTexture->size();
            if (camera->targetTexture->borrowsDepth()) {
                // Attaches to the framebuffer bound just above, so the bind has to come first. It
                // is done for each picture because the shared buffer is chosen by size.
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                          impl.depthFor(target));
                // What the last borrower left behind is no depth of this picture.
                if (camera->clearMode == ClearMode::Nothing) {
                    glViewport(0, 0, target.x, target.y);
                    glClear(GL_DEPTH_BUFFER_BIT);
                }
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
            target = sceneSize_;
            // A camera that clears colour does so itself in drawCamera(). Otherwise the first
            // screen camera is given a cleared picture here, and later ones draw over what is
            // already there.
            screenCleared = screenCleared || camera->clearMode == ClearMode::Color;
            if (!screenCleared) {
                // Nothing has cleared the screen yet: start from the sky colour.
                glClearColor(camera->clearColor.r, camera->clearColor.g, camera->clearColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                screenCleared = true;
            }
        }
        glViewport(0, 0, target.x, target.y);
        drawCamera(*camera, *scene, target);
        ++stats_.cameras;
    }
    // Only done when a screen camera has drawn. The copy fills the whole main framebuffer, so that
    // one needs no clear of its own. Only colour is copied.
    if (screenCleared && sceneFramebuffer != mainFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mainFramebuffer);
        glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    // GL_FRAMEBUFFER sets both the read and the draw binding, which also undoes the split made for
    // the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, mainFramebuffer);
    glViewport(0, 0, size.x, size.y);
    // No camera drew to the screen, or a panel hides them all: the interface gets the default
    // camera's clear colour as its background.
    if (!screenCleared) {
        const Camera defaults;
        glClearColor(defaults.clearColor.r, defaults.clearColor.g, defaults.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (overlay_) {
        impl.overlay->draw(*overlay_, size, firstItem);
        stats_.drawCalls += impl.overlay->drawCalls();
        stats_.triangles += impl.overlay->triangles();
    }
    impl.boundFramebuffer = mainFramebuffer;

    // Taken before render() presents, since the contents of a window's back buffer are undefined
    // after a swap. Clearing the path afterwards makes it one picture per request.
    if (!screenshotPath_.empty()) {
        // The caller reports the reason (screenshotError), once.
        screenshotError_.clear();
        saveFrame(screenshotPath_, &screenshotError_);
        screenshotPath_.clear();
    }
}

void Renderer::drawCamera(const Camera& camera, const RenderScene& scene, glm::ivec2 size) {
    Impl& impl = *impl_;
    ++camera.framesDrawn_;
    if (camera.clearMode != ClearMode::Nothing) {
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clearMode == ClearMode::Color) {
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        // glClear leaves depth untouched while depth writes are off, so they are turned on first.
        glDepthMask(GL_TRUE);
        glClear(bits);
    }
    const glm::mat4 view = camera.viewMatrix();
    // The aspect ratio comes from the target being drawn into, so a square texture is not
    // distorted by a wide window.
    const glm::mat4 viewProj =
        camera.projectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) * view;
    const glm::vec3 cameraPos = camera.node().position();

    const Light defaults;
    // Without an active light, the values of a default Light are used with a fixed direction from
    // above.
    const Light* light = &defaults;
    glm::vec3 toLight = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));
    // The first active light in the list lights the whole view; the rest are not used.
    for (const Light* l : scene.lights)
        if (l->isActiveAndEnabled()) {
            light = l;
            toLight = -l->node().forward();
            break;
        }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(impl.meshProgram);
    glUniformMatrix4fv(impl.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(impl.uToLight, 1, glm::value_ptr(toLight));
    const glm::vec3 sun = light->color * light->intensity;
    glUniform3fv(impl.uLightColor, 1, glm::value_ptr(sun));
    glUniform3fv(impl.uAmbientSky, 1, glm::value_ptr(light->ambientSky));
    glUniform3fv(impl.uAmbientGround, 1, glm::value_ptr(light->ambientGround));

    // Opaque slots are drawn in groups of one mesh slot, sidedness and
    // handedness, each group one instanced draw, the groups in the order they
    // first appear; transparent slots one by one, far to near.
    struct Group {
        // Points into Impl::meshes. An unordered_map keeps its elements in place when it grows, so
        // meshes uploaded later in the loop do not invalidate it.
        GpuMesh* gpu;
        SubMesh sub;
        bool doubleSided, mirrored;
        std::vector<Instance> instances;
        // Where the group's instances begin in Impl::instances, known only once all groups have
        // been gathered.
        size_t first = 0;
    };
    struct GroupKey {
        const Mesh* mesh;
        int slot;
        bool doubleSided, mirrored;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupHash {
        size_t operator()(const GroupKey& k) const {
            // The slot is shifted by two bits to leave room for the two flags: slot 3 with both
            // flags adds 12 ^ 1 ^ 2 = 15. Collisions only cost time, as operator== decides.
            return std::hash<const Mesh*>()(k.mesh) ^ (static_cast<size_t>(k.slot) << 2) ^
                   (k.doubleSided ? 1u : 0u) ^ (k.mirrored ? 2u : 0u);
        }
    };
    struct Pending {
        const MeshRenderer* renderer;
        GpuMesh* gpu;
        int slot;
        float distance;
        size_t instance = 0;
    };
    std::vector<Group> groups;
    std::unordered_map<GroupKey, size_t, GroupHash> groupOf;
    std::vector<Pending> transparent;
    std::vector<const MeshRenderer*> casters;
    const Material fallback;
    // Normals need the inverse transpose to stay at right angles to a stretched surface: a scale
    // of (2, 1, 1) gives (0.5, 1, 1) for normals. The shader restores their length.
    auto instanceOf = [](const MeshRenderer& mr, const Material& m) {
        const glm::mat4& model = mr.node().localToWorld();
        return Instance{model, glm::inverseTranspose(glm::mat3(model)), m.color, m.unlit ? 1.0f : 0.0f};
    };
    // Camera space keeps the world's handedness (x right, z forward), so
    // outward faces wind clockwise on screen; a mirrored object flips that.
    auto frontFace = [](bool mirrored) { glFrontFace(mirrored ? GL_CCW : GL_CW); };

    for (const MeshRenderer* mr : scene.meshRenderers) {
        if (!mr->visible || !mr->mesh || mr->mesh->indexCount() == 0 || !camera.drawsLayer(mr->layer()))
            continue;
        // Out of sight: neither drawn nor sent to the GPU. Shadow casters are
        // kept, as their shadow may reach into the view.
        if (!mr->castsContactShadow &&
            outsideView(viewProj * mr->node().localToWorld(), mr->mesh->bounds())) {
            // Measuring may have made the geometry; an unseen mesh need not keep it.
            mr->mesh->releaseGeometry();
            continue;
        }
        // Gathered even for a mesh outside the view, and whether its slots are opaque or
        // transparent.
        if (mr->castsContactShadow)
            casters.push_back(mr);
        GpuMesh* g = nullptr;
        // Negative when an odd number of axes is mirrored: a scale of (-1, 1, 1) turns the winding
        // round, while (-1, -1, 1) is a half turn and does not.
        const bool mirrored = glm::determinant(glm::mat3(mr->node().localToWorld())) < 0.0f;
        for (int s = 0; s < mr->mesh->slotCount(); ++s) {
            const Material* m = mr->materialForSlot(s);
            if (!m)
                m = &fallback;
            if (!g)
                g = &impl.gpu(mr->mesh);
            const SubMesh& sub = mr->mesh->submeshes()[static_cast<size_t>(s)];
            if (sub.indexCount == 0)
                continue;
            if (m->transparent) {
                // The distance is measured to the middle of the whole mesh, so all its transparent
                // slots tie, and the stable sort keeps them in slot order.
                const glm::vec3 c =
                    glm::vec3(mr->node().localToWorld() * glm::vec4(mr->mesh->bounds().center(), 1.0f));
                transparent.push_back({mr, g, s, glm::distance(c, cameraPos)});
                continue;
            }
            // Colour and unlit are not part of the key because each instance carries its own: a
            // red and a blue copy of one mesh slot still share a draw.
            const GroupKey key{mr->mesh.get(), s, m->doubleSided, mirrored};
            // The index stored is that of the group about to be appended, so the push_back below
            // has to follow directly whenever the key is new.
            const auto [at, added] = groupOf.try_emplace(key, groups.size());
            if (added)
                groups.push_back({g, sub, m->doubleSided, mirrored, {}});
            groups[at->second].instances.push_back(instanceOf(*mr, *m));
        }
    }
    // Blending mixes with what is already drawn, so nearer surfaces have to come later.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Pending& a, const Pending& b) { return a.distance > b.distance; });
    // Everything goes into one array for a single upload: opaque groups first, then transparent
    // slots. Groups of 3 and 2 instances start at 0 and 3, and the first transparent slot is
    // instance 5.
    impl.instances.clear();
    for (Group& group : groups) {
        group.first = impl.instances.size();
        impl.instances.insert(impl.instances.end(), group.instances.begin(), group.instances.end());
    }
    for (Pending& p : transparent) {
        p.instance = impl.instances.size();
        impl.instances.push_back(instanceOf(*p.renderer, *p.renderer->materialForSlot(p.slot)));
    }
    impl.uploadInstances();
    for (const Group& group : groups) {
        // Culling is switched back on after each such group, so every group starts from the same
        // state.
        if (group.doubleSided)
            glDisable(GL_CULL_FACE);
        frontFace(group.mirrored);
        impl.drawInstances(*group.gpu, group.sub, group.first, group.instances.size(), stats_);
        if (group.doubleSided)
            glEnable(GL_CULL_FACE);
    }

    // Ground effects and transparent things: blended, depth-tested, no depth writes.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it builds up as coverage: 0.5 over an empty pixel stays
    // 0.5, where the colour factors would give 0.25. It matters for pictures drawn into a texture
    // and shown later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but must not hide each other, so they write
    // no depth.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(impl.effectProgram);
    // Uniforms stay with their program, so switching back to it for the particles needs no second
    // upload.
    glUniformMatrix4fv(impl.uEffectViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(impl.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl.effectVbo);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the flat marks slightly towards the viewer in depth, so they do not
    // flicker against the ground they lie on. It covers trails and contact shadows only.
    glPolygonOffset(-1.0f, -4.0f);

    // Skid marks: a flat ribbon across the direction of travel.
    for (const TrailRenderer* t : scene.trails) {
        if (!t->isActiveAndEnabled() || !camera.drawsLayer(t->object().layer()))
            continue;
        const auto& pts = t->points();
        // Each quad joins a point to the one before it. If point 2 of four starts a segment, the
        // quads are 0-1 and 2-3, with a gap between.
        for (size_t i = 1; i < pts.size(); ++i) {
            if (pts[i].startsSegment)
                continue;
            const glm::vec3 a = pts[i - 1].position, b = pts[i].position;
            glm::vec3 dir = b - a;
            dir.y = 0.0f;
            // Points with almost no horizontal distance between them have no direction, and
            // normalizing a zero vector would give NaN corners.
            if (glm::dot(dir, dir) < 1e-10f)
                continue;
            // The horizontal direction turned by a right angle: travel along (0, 0, 1) gives (-1,
            // 0, 0). Half the width goes to each side.
            const glm::vec3 side = glm::normalize(glm::vec3(-dir.z, 0.0f, dir.x)) * (t->width * 0.5f);
            const glm::vec3 lift(0.0f, t->groundOffset, 0.0f);
            auto fade = [&](float age) {
                glm::vec4 c = t->color;
                // Fades in a straight line with age: a lifetime of 10 and an age of 4 leave 0.6 of
                // the alpha. The small minimum avoids dividing by a lifetime of zero.
                c.a *= std::clamp(1.0f - age / std::max(t->lifetime, 1e-3f), 0.0f, 1.0f);
                return c;
            };
            // Corners a and d belong to the earlier point and b and c to the later, as quad()
            // assigns its two colours that way. The fade thus runs smoothly along the ribbon.
            impl.quad(a - side + lift, b - side + lift, b + side + lift, a + side + lift, {-1, 0}, {-1, 1},
                      {1, 1}, {1, 0}, fade(pts[i - 1].age), fade(pts[i].age));
        }
    }
    impl.drawEffects(1, stats_.drawCalls);

    // Contact shadows: a soft dark box under each flagged mesh, on the
    // ground plane below its lowest point.
    for (const MeshRenderer* mr : casters) {
        const Bounds b = mr->mesh->bounds();
        const glm::mat4& m = mr->node().localToWorld();
        const glm::vec3 pad(0.45f, 0.0f, 0.45f);
        // The bottom face of the local box, widened so that the soft edge shows beyond the mesh.
        // The padding is in local units, so it scales with the object.
        glm::vec3 corner[4] = {{b.min.x - pad.x, b.min.y, b.min.z - pad.z},
                               {b.max.x + pad.x, b.min.y, b.min.z - pad.z},
                               {b.max.x + pad.x, b.min.y, b.max.z + pad.z},
                               {b.min.x - pad.x, b.min.y, b.max.z + pad.z}};
        float ground = 1e30f;
        for (glm::vec3& c : corner) {
            c = glm::vec3(m * glm::vec4(c, 1.0f));
            // After turning, the four corners can differ in height; the lowest one sets the plane
            // for all, so the shadow of a tilted object stays flat.
            ground = std::min(ground, c.y);
        }
        for (glm::vec3& c : corner)
            c.y = ground + 0.01f;
        const glm::vec4 shade(0.05f, 0.06f, 0.1f, 0.5f);
        impl.quad(corner[0], corner[1], corner[2], corner[3], {-1, -1}, {1, -1}, {1, 1}, {-1, 1}, shade,
                  shade);
    }
    impl.drawEffects(2, stats_.drawCalls);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Transparent meshes, far to near.
    if (!transparent.empty()) {
        // The camera and light uniforms set for the opaque pass still hold in this program.
        // Culling was turned off for the effects and is needed again.
        glUseProgram(impl.meshProgram);
        glEnable(GL_CULL_FACE);
        for (const Pending& p : transparent) {
            const bool doubleSided = p.renderer->materialForSlot(p.slot)->doubleSided;
            if (doubleSided)
                glDisable(GL_CULL_FACE);
            frontFace(glm::determinant(glm::mat3(p.renderer->node().localToWorld())) < 0.0f);
            // One draw per slot, even for copies of the same mesh, since grouping them would break
            // the far-to-near order.
            impl.drawInstances(*p.gpu, p.renderer->mesh->submeshes()[static_cast<size_t>(p.slot)], p.instance,
                               1, stats_);
            if (doubleSided)
                glEnable(GL_CULL_FACE);
        }
        glDisable(GL_CULL_FACE);
        // drawEffects() relies on these bindings, and drawInstances() has changed them. Without
        // the last one the particle vertices would be uploaded into the instance buffer.
        glUseProgram(impl.effectProgram);
        glBindVertexArray(impl.effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, impl.effectVbo);
    }

    // Particles face the camera.
    const glm::mat4 camWorld = glm::inverse(view);
    // The first two columns of the camera's world matrix are its right and up directions, which
    // turn each particle's square to face the view.
    const glm::vec3 right = glm::vec3(camWorld[0]), up = glm::vec3(camWorld[1]);
    for (const ParticleSystem* ps : scene.particleSystems) {
        if (!ps->isActiveAndEnabled() || !camera.drawsLayer(ps->object().layer()))
            continue;
        for (const Particle& p : ps->particles()) {
            // Half the size, because the quad reaches this far to both sides of the centre.
            const float h = ps->sizeOf(p) * 0.5f;
            const glm::vec4 c = ps->colorOf(p);
            const glm::vec3 r = right * h, u = up * h;
            impl.quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u,
                      {-1, -1}, {1, -1}, {1, 1}, {-1, 1}, c, c);
        }
    }
    impl.drawEffects(0, stats_.drawCalls);

    // Also matters to drawFrame(), which may clear depth for the next camera before drawCamera()
    // sets the mask itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Leaves no vertex array bound, so a later index buffer binding cannot change the effects' one
    // by accident.
    glBindVertexArray(0);
}

GpuMemory Renderer::gpuMemory() const {
    const Impl& impl = *impl_;
    GpuMemory m;
    m.textures = impl.overlay ? impl.overlay->textureBytes() : 0;
    // Covers the own frame and the reduced scene too, since both were prepared through Impl.
    // Targets that have died are passed over.
    for (const auto& target : impl.prepared)
        if (const auto t = target.lock())
            m.renderTargets += t->bytes();
    // Lent depth buffers are counted once each here, as a borrowing target's bytes() covers only a
    // depth buffer of its own.
    for (const auto& [size, id] : impl.lentDepth)
        m.renderTargets += pixelBytes(size);
    for (const auto& [key, mesh] : impl.meshes)
        m.buffers += mesh.bytes;
    m.buffers +=
        impl.effectBufferBytes + impl.instanceBufferBytes + (impl.overlay ? impl.overlay->streamBytes() : 0);
    m.readback = readback_;
    return m;
}

glm::u8vec4 Renderer::readPixel(glm::ivec2 pixel) const {
    // Pixels outside the last frame read as transparent black, without touching GL.
    glm::u8vec4 out(0);
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= frameSize_.x || pixel.y >= frameSize_.y)
        return out;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->boundFramebuffer);
    // Callers count rows from the top, GL from the bottom: in a frame 600 high, y = 0 reads GL row
    // 599.
    glReadPixels(pixel.x, frameSize_.y - 1 - pixel.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, glm::value_ptr(out));
    return out;
}

bool Renderer::saveFrame(const std::string& path, std::string* error) const {
    const glm::ivec2 s = frameSize_;
    if (s.x <= 0 || s.y <= 0) {
        if (error)
            *error = "no frame has been drawn";
        return false;
    }
    PngScanlines picture(s);
    // The largest readback so far, kept for gpuMemory(); it is not lowered when the picture is
    // freed.
    readback_ = std::max(readback_, picture.bytes());
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->boundFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows run bottom up, PNG rows top down: each row is read straight
    // into its place, so the frame is held once. The picture is opaque.
    const size_t row = static_cast<size_t>(s.x) * 4;
    for (int y = 0; y < s.y; ++y) {
        uint8_t* pixels = picture.row(s.y - 1 - y);
        glReadPixels(0, y, s.x, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Alpha is every fourth byte, at 3, 7, 11 and so on. Blending may have left other values
        // there, which would make the saved picture partly see-through.
        for (size_t i = 3; i < row; i += 4)
            pixels[i] = 255;
    }
    return picture.write(path, error);
}

} // namespace tv

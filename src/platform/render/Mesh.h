#pragma once
// Meshes built in code: per-vertex position, normal and RGBA colour, split
// into submeshes (material slots). Meshes are plain CPU data; the renderer
// uploads them and re-uploads when their version changes.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tv {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

// A range of the index list drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> submeshes);
    // A mesh whose geometry `make` produces the first time anything reads it,
    // so that templates nobody draws or measures never pay for their vertices.
    explicit Mesh(std::function<Mesh()> make);

    const std::vector<Vertex>& vertices() const;
    const std::vector<uint32_t>& indices() const;
    const std::vector<SubMesh>& submeshes() const;
    // False while the geometry waits for its reader (first, or again after
    // releaseGeometry).
    bool built() const { return built_ || !make_; }

    int slotCount() const { return static_cast<int>(submeshes().size()); }
    // What a draw needs to know without the vertices themselves.
    size_t indexCount() const;
    Bounds bounds() const;

    // Frees the vertices and indices of a mesh made from a recipe and never
    // edited, keeping its bounds, index count and submeshes: the renderer
    // calls it once the GPU holds them. The next reader makes them again.
    // False (nothing freed) for any other mesh.
    bool releaseGeometry();

    // Replaces the vertex colours (one per vertex; extra entries are ignored,
    // missing ones keep their colour) and marks the mesh changed.
    void setColors(const std::vector<glm::vec4>& colors);
    // Sets the colours of vertices [first, first + count), clipped to the
    // mesh, and notes that only they changed.
    void setColors(size_t first, const glm::vec4* colors, size_t count);
    // A colour edit that waits for the mesh's next reader: it runs the first
    // time anything reads the vertices or the version, so the colours of a
    // mesh nobody draws are never worked out. A newer edit replaces one that
    // has not run yet; an empty one drops it.
    void deferColorEdit(std::function<void(Mesh&)> edit);
    // Replaces the index list, drawn as one submesh; the vertices stay as
    // they are (an upload of the colours and the indices is all it needs).
    void setIndices(std::vector<uint32_t> indices);
    // Whether the indices were replaced after version `since`.
    bool indicesChangedSince(uint64_t since) const { return indicesChangedAt_ > since; }
    // For editing the vertices in place; call markChanged() after.
    std::vector<Vertex>& editVertices();
    void markChanged();
    uint64_t version() const;

    // The vertex ranges [first, second) whose colours are all of the
    // vertices that changed since version `since` (the indices may have been
    // replaced too), so an upload of `since` needs only those; none when
    // more changed, or too long ago to tell.
    using VertexRange = std::pair<size_t, size_t>;
    std::optional<std::vector<VertexRange>> colorChangesSince(uint64_t since) const;

private:
    void realise() const;
    void runDeferredEdit() const;
    void noteColorChange(size_t first, size_t end);
    void noteFullChange();

    // Filled from make_ on first read, hence mutable behind the const readers.
    mutable std::vector<Vertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    mutable std::vector<SubMesh> submeshes_;
    // The recipe, kept after the first read so that released geometry can be
    // made again; an edited mesh drops it.
    mutable std::shared_ptr<const std::function<Mesh()>> make_;
    mutable bool built_ = false;
    // Kept while the geometry is released.
    mutable bool released_ = false;
    mutable size_t indexCount_ = 0;
    mutable std::optional<Bounds> bounds_;
    mutable std::function<void(Mesh&)> deferredEdit_;
    uint64_t version_ = 1;
    uint64_t indicesChangedAt_ = 0;
    // Every version after colorLogFrom_ changed only the colours of its range.
    struct ColorChange {
        uint64_t version;
        VertexRange range;
    };
    std::vector<ColorChange> colorLog_;
    uint64_t colorLogFrom_ = 1;
};

// Builds flat-shaded meshes: every face has its own vertices and normal, so
// the look stays crisp and low-poly. Primitives are centred at the origin,
// then moved by the current transform and written into the current slot
// with the current colour. The builder only notes the calls; the meshes it
// builds make their vertices from those notes when first read.
class MeshBuilder {
public:
    MeshBuilder& color(const glm::vec4& c);
    MeshBuilder& color(const glm::vec3& c) { return color(glm::vec4(c, 1.0f)); }
    MeshBuilder& slot(int index);
    MeshBuilder& transform(const glm::mat4& m);
    MeshBuilder& resetTransform() { return transform(glm::mat4(1.0f)); }

    // A box of the given size with its edges and corners chamfered by bevel.
    MeshBuilder& box(const glm::vec3& size, float bevel = 0.0f);
    // A cylinder along the x axis (a wheel), optionally with chamfered rims.
    MeshBuilder& cylinder(float radius, float length, int segments = 16, float bevel = 0.0f);
    // A plane in XZ facing +y, split into cells (vertices are shared so that
    // per-vertex colours can shade it smoothly, as the fog plane needs).
    MeshBuilder& plane(const glm::vec2& size, glm::ivec2 cells = {1, 1});
    // A 2D outline in the (z, y) plane — a side profile — extruded along x
    // by depth, centred. The outline is a simple polygon in either winding.
    MeshBuilder& extrude(const std::vector<glm::vec2>& outline, float depth);
    // A profile of (radius, y) points from bottom to top turned about the y axis.
    MeshBuilder& lathe(const std::vector<glm::vec2>& profile, int segments = 16);
    // Appends another mesh moved by m; its submesh i lands in slot
    // (current slot + i), and its colours are kept.
    MeshBuilder& merge(const Mesh& mesh, const glm::mat4& m = glm::mat4(1.0f));

    // A triangle; normal points to the side from which a, b, c run
    // counter-clockwise (right-hand rule).
    MeshBuilder& triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

    Mesh build() const;
    std::shared_ptr<Mesh> buildShared() const { return std::make_shared<Mesh>(build()); }

private:
    // What each call asked for, replayed in order when a mesh is read.
    struct SetColor {
        glm::vec4 color;
    };
    struct SetSlot {
        int index;
    };
    struct SetTransform {
        glm::mat4 m;
    };
    struct Box {
        glm::vec3 size;
        float bevel;
    };
    struct Cylinder {
        float radius, length;
        int segments;
        float bevel;
    };
    struct Plane {
        glm::vec2 size;
        glm::ivec2 cells;
    };
    struct Extrude {
        std::vector<glm::vec2> outline;
        float depth;
    };
    struct Lathe {
        std::vector<glm::vec2> profile;
        int segments;
    };
    struct Merge {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 m;
    };
    struct Triangle {
        glm::vec3 a, b, c;
    };
    using Step =
        std::variant<SetColor, SetSlot, SetTransform, Box, Cylinder, Plane, Extrude, Lathe, Merge, Triangle>;

    MeshBuilder& note(Step step);
    static Mesh replay(const std::vector<Step>& steps);

    // Shared with the meshes built so far; copied before the next note.
    std::shared_ptr<std::vector<Step>> steps_ = std::make_shared<std::vector<Step>>();
};

// Triangulates a simple 2D polygon (ear clipping); returns index triples.
std::vector<uint32_t> triangulatePolygon(const std::vector<glm::vec2>& polygon);

} // namespace tv

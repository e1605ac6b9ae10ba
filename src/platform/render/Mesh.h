#pragma once
// Meshes built in code: per-vertex position, normal and RGBA colour, split
// into submeshes (material slots). Meshes are plain CPU data; the renderer
// uploads them and re-uploads when their version changes.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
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
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;

    int slotCount() const { return static_cast<int>(submeshes.size()); }
    Bounds bounds() const;

    // Replaces the vertex colours (one per vertex; extra entries are ignored,
    // missing ones keep their colour) and marks the mesh changed.
    void setColors(const std::vector<glm::vec4>& colors);
    // Call after editing vertices or indices directly.
    void markChanged() { ++version_; }
    uint64_t version() const { return version_; }

private:
    uint64_t version_ = 1;
};

// Builds flat-shaded meshes: every face has its own vertices and normal, so
// the look stays crisp and low-poly. Primitives are centred at the origin,
// then moved by the current transform and written into the current slot
// with the current colour.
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
    // A convex planar polygon facing along `outward` (its winding is fixed to match).
    void face(std::vector<glm::vec3> points, const glm::vec3& outward);
    void pushTriangle(int slot, const Vertex& a, const Vertex& b, const Vertex& c);

    struct Tri {
        Vertex v[3];
    };
    std::vector<std::vector<Tri>> slots_{1};
    std::vector<Vertex> sharedVertices_; // plane grids keep shared vertices
    struct SharedTri {
        int slot;
        uint32_t i[3];
    };
    std::vector<SharedTri> sharedTris_;
    glm::vec4 color_{1.0f};
    int slot_ = 0;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    bool flips_ = false;
};

// Triangulates a simple 2D polygon (ear clipping); returns index triples.
std::vector<uint32_t> triangulatePolygon(const std::vector<glm::vec2>& polygon);

} // namespace tv

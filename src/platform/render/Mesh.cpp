/*
 * Holds mesh geometry with its change tracking, and the builder that produces it. MeshBuilder only
 * records steps; build() wraps them in a recipe, and the mesh's first reader replays them through
 * Geometry, which collects triangles per slot and joins them into one vertex and index list. Const
 * readers may therefore fill the mesh, run a waiting colour edit or cache bounds, so reading one
 * mesh from several threads needs outside locking. Editing first builds the geometry and then
 * drops the recipe, while version numbers and a log of colour ranges tell an upload what changed.
 */
#include "platform/render/Mesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace tv {

// Without a recipe there is nothing to realise, so built() is true although built_ stays false.
Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<SubMesh> submeshes)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), submeshes_(std::move(submeshes)) {}

// The recipe sits behind a shared pointer, so copies of an unread mesh share it, and each copy
// builds its own geometry when read.
Mesh::Mesh(std::function<Mesh()> make)
    : make_(std::make_shared<const std::function<Mesh()>>(std::move(make))) {}

// Does nothing once built, or when the mesh has no recipe. After releaseGeometry built_ is false
// again, so the next reader runs the recipe a second time.
void Mesh::realise() const {
    if (built_ || !make_)
        return;
    Mesh made = (*make_)();
    // The recipe may return a mesh that is itself still waiting for its recipe; its arrays are
    // taken directly below, so they must be filled first.
    made.realise();
    vertices_ = std::move(made.vertices_);
    indices_ = std::move(made.indices_);
    submeshes_ = std::move(made.submeshes_);
    built_ = true;
    released_ = false;
}

// The geometry comes first because the waiting edit works on existing vertices.
const std::vector<Vertex>& Mesh::vertices() const {
    realise();
    runDeferredEdit();
    return vertices_;
}

// A waiting edit raises the version when it sets colours, so it has to run before the number is
// handed out; otherwise a caller would take the mesh for unchanged.
uint64_t Mesh::version() const {
    runDeferredEdit();
    return version_;
}

void Mesh::runDeferredEdit() const {
    if (!deferredEdit_)
        return;
    // Taken out first: the edit itself reads the mesh. Readers of a mesh
    // are its owners, which hold it as a mutable one.
    const std::function<void(Mesh&)> edit = std::move(deferredEdit_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. The
    // readers and setters that the edit calls come back here and must find nothing to run, or they
    // would recurse.
    deferredEdit_ = nullptr;
    edit(const_cast<Mesh&>(*this));
}

void Mesh::deferColorEdit(std::function<void(Mesh&)> edit) {
    deferredEdit_ = std::move(edit);
}

// Does not run a waiting colour edit, unlike vertices().
const std::vector<uint32_t>& Mesh::indices() const {
    realise();
    return indices_;
}

// Released geometry keeps its submeshes, so they are answered without building the vertices again.
const std::vector<SubMesh>& Mesh::submeshes() const {
    if (!released_)
        realise();
    return submeshes_;
}

size_t Mesh::indexCount() const {
    return released_ ? indexCount_ : indices().size();
}

// The recipe may go only after realise(), which would otherwise find nothing to build from.
// Without a recipe releaseGeometry() refuses, so the edits cannot be freed. The version does not
// move here; markChanged() does that.
std::vector<Vertex>& Mesh::editVertices() {
    realise();
    runDeferredEdit();
    // Edited vertices are the mesh's own from now on: its recipe would lose them.
    make_.reset();
    bounds_.reset();
    return vertices_;
}

// The waiting edit runs first, so that its colours get a version of their own before the one for
// the indices. Bounds stay valid because no vertex moves.
void Mesh::setIndices(std::vector<uint32_t> indices) {
    realise();
    runDeferredEdit();
    make_.reset();
    indices_ = std::move(indices);
    submeshes_ = {{0, static_cast<uint32_t>(indices_.size())}};
    // A version of its own with no colour range: an upload since an older
    // version still sends only the colours that changed, and the indices.
    ++version_;
    // With version 5 becoming 6, indicesChangedSince(5) is true, while colorChangesSince(5) gives
    // an empty list if the log reaches back that far.
    indicesChangedAt_ = version_;
}

bool Mesh::releaseGeometry() {
    if (!make_ || !built_)
        return false;
    // Caches the bounds while there are still vertices to measure; the index count is saved next
    // for the same reason.
    bounds();
    indexCount_ = indices_.size();
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<Vertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
    built_ = false;
    released_ = true;
    return true;
}

// Clears the bounds as well, since positions may have moved and someone may have measured the mesh
// between editVertices() and this call.
void Mesh::markChanged() {
    bounds_.reset();
    ++version_;
    noteFullChange();
}

// Must run after the version was raised: any older version then lies before the log and gets no
// ranges, which means a full upload.
void Mesh::noteFullChange() {
    colorLog_.clear();
    colorLogFrom_ = version_;
}

void Mesh::noteColorChange(size_t first, size_t end) {
    ++version_;
    // A bounded log: past it, older uploads take the whole mesh again.
    constexpr size_t kLogLength = 1024;
    // Drops the older half at once, so the erase is paid for only every 512 changes. With logged
    // versions 2 to 1025, entry 511 is version 513: it becomes the new start, 514 to 1025 stay,
    // and an upload of 513 can still be brought up to date while one of 512 cannot.
    if (colorLog_.size() == kLogLength) {
        colorLogFrom_ = colorLog_[kLogLength / 2 - 1].version;
        colorLog_.erase(colorLog_.begin(), colorLog_.begin() + kLogLength / 2);
    }
    colorLog_.push_back({version_, {first, end}});
}

// An empty list means that no colours changed, while nullopt means that the ranges are unknown.
// Ranges come oldest first and are not merged, so they may overlap. A version above the current
// one is not answered either.
std::optional<std::vector<Mesh::VertexRange>> Mesh::colorChangesSince(uint64_t since) const {
    runDeferredEdit();
    if (since < colorLogFrom_ || since > version_)
        return std::nullopt;
    std::vector<VertexRange> ranges;
    for (const ColorChange& c : colorLog_)
        if (c.version > since)
            ranges.push_back(c.range);
    return ranges;
}

// The cached box also serves released geometry without building it again. Colour and index changes
// leave it alone, since neither moves a vertex.
Bounds Mesh::bounds() const {
    if (bounds_)
        return *bounds_;
    const std::vector<Vertex>& all = vertices();
    Bounds b;
    // Starts at the first vertex, because a start at zero would stretch every box to the origin. A
    // mesh without vertices keeps the zero box.
    if (!all.empty())
        b = {all[0].position, all[0].position};
    for (const Vertex& v : all) {
        b.min = glm::min(b.min, v.position);
        b.max = glm::max(b.max, v.position);
    }
    bounds_ = b;
    return b;
}

// Built before the recipe is dropped, as in editVertices(). The version rises even when no colour
// was given.
void Mesh::setColors(const std::vector<glm::vec4>& colors) {
    realise();
    runDeferredEdit();
    make_.reset();
    const size_t n = std::min(colors.size(), vertices_.size());
    for (size_t i = 0; i < n; ++i)
        vertices_[i].color = colors[i];
    noteColorChange(0, n);
}

void Mesh::setColors(size_t first, const glm::vec4* colors, size_t count) {
    realise();
    runDeferredEdit();
    make_.reset();
    // Guards the subtraction below, which would wrap round in size_t. Nothing is written and the
    // version stays.
    if (first >= vertices_.size())
        return;
    // With 10 vertices, first 8 and count 5, only 2 colours are written and the range [8, 10) is
    // noted.
    const size_t n = std::min(count, vertices_.size() - first);
    for (size_t i = 0; i < n; ++i)
        vertices_[first + i].color = colors[i];
    noteColorChange(first, first + n);
}

namespace {

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square taken counter-clockwise sums to 2 and returns 1.
float signedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Positive when b points to the left of a, which is a counter-clockwise turn.
float cross2(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so triangulatePolygon also
// rejects an ear that another vertex merely touches.
bool insideTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f && cross2(a - c, p - c) >= 0.0f;
}

// Writes the triangles the builder's notes describe.
class Geometry {
public:
    Geometry& color(const glm::vec4& c);
    Geometry& slot(int index);
    Geometry& transform(const glm::mat4& m);
    Geometry& box(const glm::vec3& size, float bevel);
    Geometry& cylinder(float radius, float length, int segments, float bevel);
    Geometry& plane(const glm::vec2& size, glm::ivec2 cells);
    Geometry& extrude(const std::vector<glm::vec2>& outline, float depth);
    Geometry& lathe(const std::vector<glm::vec2>& profile, int segments);
    Geometry& merge(const Mesh& mesh, const glm::mat4& m);
    Geometry& triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    Mesh build() const;

private:
    // A convex planar polygon facing along `outward` (its winding is fixed to match).
    void face(std::vector<glm::vec3> points, const glm::vec3& outward);
    // Takes vertices that are already transformed and wound, and adds the slot if it is missing.
    void pushTriangle(int slot, const Vertex& a, const Vertex& b, const Vertex& c);

    struct Tri {
        Vertex v[3];
    };
    // Starts with one slot, so even an empty builder gives a mesh with one submesh, of no indices.
    std::vector<std::vector<Tri>> slots_{1};
    std::vector<Vertex> sharedVertices_; // plane grids keep shared vertices
    // Its indices count within sharedVertices_; build() puts those vertices first, so they hold
    // unchanged in the finished mesh.
    struct SharedTri {
        int slot;
        uint32_t i[3];
    };
    std::vector<SharedTri> sharedTris_;
    glm::vec4 color_{1.0f};
    int slot_ = 0;
    glm::mat4 transform_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    // True when the transform mirrors, which turns the winding of each triangle round.
    bool flips_ = false;
};

Geometry& Geometry::color(const glm::vec4& c) {
    color_ = c;
    return *this;
}

// A negative index becomes 0. The slot is made even if nothing is written to it, so the submesh
// numbers still match the slots.
Geometry& Geometry::slot(int index) {
    slot_ = std::max(0, index);
    if (slots_.size() <= static_cast<size_t>(slot_))
        slots_.resize(slot_ + 1);
    return *this;
}

// Replaces the previous transform instead of multiplying with it, and affects only primitives
// added later. The inverse transpose keeps plane normals perpendicular under uneven scaling.
Geometry& Geometry::transform(const glm::mat4& m) {
    transform_ = m;
    normalMatrix_ = glm::inverseTranspose(glm::mat3(m));
    flips_ = glm::determinant(glm::mat3(m)) < 0.0f;
    return *this;
}

void Geometry::pushTriangle(int slot, const Vertex& a, const Vertex& b, const Vertex& c) {
    if (slots_.size() <= static_cast<size_t>(slot))
        slots_.resize(slot + 1);
    slots_[slot].push_back({{a, b, c}});
}

// The normal comes from the transformed corners, so it fits any scaling without the normal matrix.
// Under a mirroring transform two corners change places first, or the normal would point inwards.
Geometry& Geometry::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 p[3] = {glm::vec3(transform_ * glm::vec4(a, 1.0f)), glm::vec3(transform_ * glm::vec4(b, 1.0f)),
                      glm::vec3(transform_ * glm::vec4(c, 1.0f))};
    if (flips_)
        std::swap(p[1], p[2]);
    const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    const float len = glm::length(n);
    // Degenerate slivers (a lathe's tip, a zero bevel) would carry no normal.
    if (len < 1e-9f)
        return *this;
    const glm::vec3 normal = n / len;
    pushTriangle(slot_, {p[0], normal, color_}, {p[1], normal, color_}, {p[2], normal, color_});
    return *this;
}

// The winding is judged before the transform, in the same space as `outward`; triangle() then
// handles mirroring. The first three points must not lie on one line, since their cross product
// decides the direction.
void Geometry::face(std::vector<glm::vec3> points, const glm::vec3& outward) {
    if (points.size() < 3)
        return;
    const glm::vec3 n = glm::cross(points[1] - points[0], points[2] - points[0]);
    if (glm::dot(n, outward) < 0.0f)
        std::reverse(points.begin(), points.end());
    // A fan from the first point, which is why the polygon has to be convex: a quad gives (0, 1,
    // 2) and (0, 2, 3).
    for (size_t i = 1; i + 1 < points.size(); ++i)
        triangle(points[0], points[i], points[i + 1]);
}

Geometry& Geometry::box(const glm::vec3& size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // Stays just below the smallest half size, so the main faces never shrink to nothing. Size (2,
    // 1, 4) with bevel 0.8 has half sizes 1, 0.5 and 2, so the bevel becomes 0.4995.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    const glm::vec3 inner = h - glm::vec3(b);
    // Main faces, inset by the bevel on their two in-plane axes.
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> pts;
            for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
                glm::vec3 p;
                p[a] = s * h[a];
                p[u] = su * inner[u];
                p[v] = sv * inner[v];
                pts.push_back(p);
            }
            glm::vec3 out(0.0f);
            out[a] = s;
            face(pts, out);
        }
    }
    // A sharp box is complete with its six faces; the chamfers and corners would have no area.
    if (b <= 0.0f)
        return *this;
    // Edge chamfers between two faces, running along the third axis.
    for (int c = 0; c < 3; ++c) {
        const int a1 = (c + 1) % 3, a2 = (c + 2) % 3;
        for (float s1 : {-1.0f, 1.0f})
            for (float s2 : {-1.0f, 1.0f}) {
                std::vector<glm::vec3> pts;
                for (float sc : {-1.0f, 1.0f}) {
                    glm::vec3 p1, p2;
                    p1[c] = p2[c] = sc * inner[c];
                    p1[a1] = s1 * h[a1];
                    p1[a2] = s2 * inner[a2];
                    p2[a1] = s1 * inner[a1];
                    p2[a2] = s2 * h[a2];
                    pts.push_back(p1);
                    pts.push_back(p2);
                }
                // The points were added as a zigzag across the strip. Swapping the last two makes
                // them run round its edge, as the fan in face() needs.
                std::swap(pts[2], pts[3]);
                glm::vec3 out(0.0f);
                out[a1] = s1;
                out[a2] = s2;
                face(pts, out);
            }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 s(sx, sy, sz);
                std::vector<glm::vec3> pts;
                // Each point belongs to one of the three main faces that meet here: inset on two
                // axes, at full size on the third.
                for (int a = 0; a < 3; ++a) {
                    glm::vec3 p = s * inner;
                    p[a] = s[a] * h[a];
                    pts.push_back(p);
                }
                face(pts, s);
            }
    return *this;
}

// Fewer than three segments become three. The bevel is held below both the radius and half the
// length, so the caps and the side keep some size.
Geometry& Geometry::cylinder(float radius, float length, int segments, float bevel) {
    segments = std::max(3, segments);
    const float hl = length * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min(radius, hl) * 0.999f);
    auto ring = [&](float x, float r, int i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(x, r * std::cos(t), r * std::sin(t));
    };
    for (int i = 0; i < segments; ++i) {
        // The last segment wraps to point 0, so the ring closes on exactly the same coordinates.
        const int j = (i + 1) % segments;
        // The direction halfway between two ring points is the outward side of the flat strip
        // between them.
        const float mid =
            glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        const glm::vec3 radial(0.0f, std::cos(mid), std::sin(mid));
        face({ring(-hl + b, radius, i), ring(hl - b, radius, i), ring(hl - b, radius, j),
              ring(-hl + b, radius, j)},
             radial);
        if (b > 0.0f) {
            face({ring(hl - b, radius, i), ring(hl, radius - b, i), ring(hl, radius - b, j),
                  ring(hl - b, radius, j)},
                 radial + glm::vec3(1, 0, 0));
            face({ring(-hl + b, radius, i), ring(-hl, radius - b, i), ring(-hl, radius - b, j),
                  ring(-hl + b, radius, j)},
                 radial + glm::vec3(-1, 0, 0));
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        std::vector<glm::vec3> cap;
        for (int i = 0; i < segments; ++i)
            cap.push_back(ring(s * hl, radius - b, i));
        // The cap is a convex ring, so one fan fills it; at 16 segments that is 14 triangles.
        face(cap, glm::vec3(s, 0, 0));
    }
    return *this;
}

// Cell counts below one become one. Cells {2, 3} give 3 by 4 = 12 vertices and 12 triangles.
Geometry& Geometry::plane(const glm::vec2& size, glm::ivec2 cells) {
    cells = glm::max(cells, glm::ivec2(1));
    const glm::vec3 n = glm::normalize(normalMatrix_ * glm::vec3(0, 1, 0));
    // Earlier planes may already have vertices here, so this plane's indices start after them.
    const auto base = static_cast<uint32_t>(sharedVertices_.size());
    for (int z = 0; z <= cells.y; ++z)
        for (int x = 0; x <= cells.x; ++x) {
            const glm::vec3 p((static_cast<float>(x) / cells.x - 0.5f) * size.x, 0.0f,
                              (static_cast<float>(z) / cells.y - 0.5f) * size.y);
            sharedVertices_.push_back({glm::vec3(transform_ * glm::vec4(p, 1.0f)), n, color_});
        }
    const auto row = static_cast<uint32_t>(cells.x + 1);
    for (int z = 0; z < cells.y; ++z)
        for (int x = 0; x < cells.x; ++x) {
            // In a plane of {2, 3} cells a row has 3 vertices, so cell x = 1, z = 2 of the first
            // plane has the corners 7, 8, 10 and 11.
            const uint32_t i0 = base + z * row + x, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            // Counter-clockwise seen from +y: (x,z) -> (x,z+1) -> (x+1,z).
            if (flips_) {
                sharedTris_.push_back({slot_, {i0, i1, i2}});
                sharedTris_.push_back({slot_, {i1, i3, i2}});
            } else {
                sharedTris_.push_back({slot_, {i0, i2, i1}});
                sharedTris_.push_back({slot_, {i1, i2, i3}});
            }
        }
    return *this;
}

Geometry& Geometry::extrude(const std::vector<glm::vec2>& outline, float depth) {
    if (outline.size() < 3)
        return *this;
    // One known winding is needed for the outward formula below, so a clockwise outline is turned
    // round in a copy.
    std::vector<glm::vec2> ccw = outline;
    if (signedArea(ccw) < 0.0f)
        std::reverse(ccw.begin(), ccw.end());
    const float hx = depth * 0.5f;
    // The outline's first coordinate is z and its second is y: point (1, 2) at x = 0.5 becomes
    // (0.5, 2, 1).
    auto at = [](const glm::vec2& p, float x) { return glm::vec3(x, p.y, p.x); };
    for (size_t i = 0; i < ccw.size(); ++i) {
        const glm::vec2& p0 = ccw[i];
        const glm::vec2& p1 = ccw[(i + 1) % ccw.size()];
        const glm::vec2 d = p1 - p0;
        // Outward of a counter-clockwise (z, y) outline is (dy, -dz).
        const glm::vec3 out(0.0f, -d.x, d.y);
        face({at(p0, -hx), at(p1, -hx), at(p1, hx), at(p0, hx)}, out);
    }
    // The outline may be concave, where the fan in face() would cover area outside it, so the ends
    // are cut into ears.
    const std::vector<uint32_t> tris = triangulatePolygon(ccw);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 a = at(ccw[tris[t]], s * hx), b = at(ccw[tris[t + 1]], s * hx),
                            c = at(ccw[tris[t + 2]], s * hx);
            const glm::vec3 n = glm::cross(b - a, c - a);
            // Both ends use the same triangles, so one of them needs its order reversed to face
            // away from the middle.
            if (n.x * s >= 0.0f)
                triangle(a, b, c);
            else
                triangle(a, c, b);
        }
    return *this;
}

// Adds no caps: the solid is closed only if the profile starts and ends at radius 0. A step
// straight up gives an outward direction level with the ground, and a step outwards at constant
// height gives one pointing down.
Geometry& Geometry::lathe(const std::vector<glm::vec2>& profile, int segments) {
    segments = std::max(3, segments);
    auto at = [&](const glm::vec2& p, int i) {
        const float t = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(p.x * std::cos(t), p.y, p.x * std::sin(t));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const glm::vec2 p0 = profile[k], p1 = profile[k + 1];
        const glm::vec2 d = p1 - p0;
        for (int i = 0; i < segments; ++i) {
            const float mid =
                glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            // Outward of a bottom-to-top (r, y) profile is (dy, -dr).
            const glm::vec3 out(d.y * std::cos(mid), -d.x, d.y * std::sin(mid));
            std::vector<glm::vec3> pts = {at(p0, i), at(p0, i + 1), at(p1, i + 1), at(p1, i)};
            // On the axis both points of a ring fall together. One is removed, because face()
            // could not tell the winding from a repeated point at the start, and the quad becomes
            // a triangle.
            if (p0.x <= 1e-6f)
                pts.erase(pts.begin());
            else if (p1.x <= 1e-6f)
                pts.pop_back();
            face(pts, out);
        }
    }
    return *this;
}

// Applies m first and the builder's transform after it. Normals are carried over and not
// recomputed, so smooth shading survives, but each triangle gets three vertices of its own even
// where the source shared them.
Geometry& Geometry::merge(const Mesh& mesh, const glm::mat4& m) {
    const glm::mat4 full = transform_ * m;
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(full));
    // Judged from the combined matrix, as m may mirror too, and two mirrorings cancel out.
    const bool flip = glm::determinant(glm::mat3(full)) < 0.0f;
    auto moved = [&](const Vertex& v) {
        return Vertex{glm::vec3(full * glm::vec4(v.position, 1.0f)), glm::normalize(nm * v.normal), v.color};
    };
    // These calls build the source mesh if needed and run its waiting colour edit, so the merged
    // colours are current.
    const std::vector<Vertex>& vertices = mesh.vertices();
    const std::vector<uint32_t>& indices = mesh.indices();
    std::vector<SubMesh> subs = mesh.submeshes();
    if (subs.empty())
        subs.push_back({0, static_cast<uint32_t>(indices.size())});
    for (size_t s = 0; s < subs.size(); ++s) {
        // With the current slot 2, submesh 1 of the source goes to slot 3.
        const int target = slot_ + static_cast<int>(s);
        for (uint32_t k = subs[s].firstIndex; k + 2 < subs[s].firstIndex + subs[s].indexCount; k += 3) {
            const Vertex a = moved(vertices[indices[k]]);
            const Vertex b = moved(vertices[indices[k + 1]]);
            const Vertex c = moved(vertices[indices[k + 2]]);
            if (flip)
                pushTriangle(target, a, c, b);
            else
                pushTriangle(target, a, b, c);
        }
    }
    return *this;
}

// Writes one submesh per slot, empty ones included, so submesh i is always slot i. A 1 by 1 plane
// in slot 0 and a sharp box in slot 1 give 4 + 36 vertices and the submeshes {0, 6} and {6, 36}.
Mesh Geometry::build() const {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes;
    // Sized once: meshes live as long as their templates, and grown vectors
    // would keep up to twice the room they need.
    size_t ownVertices = 0;
    for (const std::vector<Tri>& slot : slots_)
        ownVertices += 3 * slot.size();
    vertices.reserve(sharedVertices_.size() + ownVertices);
    indices.reserve(3 * sharedTris_.size() + ownVertices);
    // Shared vertices have to come first, since the plane indices are copied without an offset.
    vertices = sharedVertices_;
    int slotCount = static_cast<int>(slots_.size());
    for (const SharedTri& t : sharedTris_)
        slotCount = std::max(slotCount, t.slot + 1);
    for (int s = 0; s < slotCount; ++s) {
        SubMesh sub{static_cast<uint32_t>(indices.size()), 0};
        for (const SharedTri& t : sharedTris_)
            if (t.slot == s)
                indices.insert(indices.end(), {t.i[0], t.i[1], t.i[2]});
        if (static_cast<size_t>(s) < slots_.size())
            for (const Tri& t : slots_[s])
                for (const Vertex& v : t.v) {
                    indices.push_back(static_cast<uint32_t>(vertices.size()));
                    vertices.push_back(v);
                }
        sub.indexCount = static_cast<uint32_t>(indices.size()) - sub.firstIndex;
        submeshes.push_back(sub);
    }
    return Mesh(std::move(vertices), std::move(indices), std::move(submeshes));
}

} // namespace

// Returned indices refer to the polygon as it was passed in, while the triangles run
// counter-clockwise whatever its winding. A simple polygon of 5 points normally gives 3 triangles,
// 9 indices; fewer than 3 points give none.
std::vector<uint32_t> triangulatePolygon(const std::vector<glm::vec2>& polygon) {
    std::vector<uint32_t> out;
    if (polygon.size() < 3)
        return out;
    std::vector<uint32_t> idx(polygon.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<uint32_t>(i);
    if (signedArea(polygon) < 0.0f)
        std::reverse(idx.begin(), idx.end());
    // Ear clipping on the counter-clockwise order; a guard stops the loop on
    // self-intersecting input instead of spinning.
    size_t guard = idx.size() * idx.size() + 8;
    size_t i = 0;
    while (idx.size() > 3 && guard-- > 0) {
        const size_t n = idx.size();
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
        const uint32_t ia = idx[(i + n - 1) % n], ib = idx[i % n], ic = idx[(i + 1) % n];
        const glm::vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
        // Only a left turn can be an ear. Corners that are reflex or straight are passed over
        // until their neighbours are cut.
        bool ear = cross2(b - a, c - b) > 1e-12f;
        // Any other remaining vertex inside the corner means that cutting it off would cross the
        // outline.
        for (size_t k = 0; ear && k < n; ++k) {
            const uint32_t ik = idx[k];
            if (ik != ia && ik != ib && ik != ic && insideTriangle(polygon[ik], a, b, c))
                ear = false;
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + static_cast<long>(i % n));
        } else {
            ++i;
        }
    }
    // The last three points form the final triangle. If the guard ended the loop with more left,
    // that remainder is not filled.
    if (idx.size() == 3)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

// Meshes already built hold the same list through their recipes. Copying it before the first
// change keeps later calls out of them, while an unshared list is extended in place.
MeshBuilder& MeshBuilder::note(Step step) {
    if (steps_.use_count() > 1)
        steps_ = std::make_shared<std::vector<Step>>(*steps_);
    steps_->push_back(std::move(step));
    return *this;
}

MeshBuilder& MeshBuilder::color(const glm::vec4& c) {
    return note(SetColor{c});
}

MeshBuilder& MeshBuilder::slot(int index) {
    return note(SetSlot{index});
}

MeshBuilder& MeshBuilder::transform(const glm::mat4& m) {
    return note(SetTransform{m});
}

MeshBuilder& MeshBuilder::box(const glm::vec3& size, float bevel) {
    return note(Box{size, bevel});
}

MeshBuilder& MeshBuilder::cylinder(float radius, float length, int segments, float bevel) {
    return note(Cylinder{radius, length, segments, bevel});
}

MeshBuilder& MeshBuilder::plane(const glm::vec2& size, glm::ivec2 cells) {
    return note(Plane{size, cells});
}

MeshBuilder& MeshBuilder::extrude(const std::vector<glm::vec2>& outline, float depth) {
    return note(Extrude{outline, depth});
}

MeshBuilder& MeshBuilder::lathe(const std::vector<glm::vec2>& profile, int segments) {
    return note(Lathe{profile, segments});
}

// Takes a copy now, so later changes to the caller's mesh do not reach this builder. A mesh not
// yet read copies as its recipe, and its vertices are made only at replay.
MeshBuilder& MeshBuilder::merge(const Mesh& mesh, const glm::mat4& m) {
    return note(Merge{std::make_shared<const Mesh>(mesh), m});
}

MeshBuilder& MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return note(Triangle{a, b, c});
}

// Starts from a fresh Geometry: white, slot 0, no transform. Settings hold for the steps after
// them, so the order of the notes decides the result.
Mesh MeshBuilder::replay(const std::vector<Step>& steps) {
    Geometry g;
    for (const Step& step : steps)
        std::visit(
            [&g](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                // The branches pick a call by step type at compile time. The last one takes
                // whatever is left, so a new step type needs its own branch before it.
                if constexpr (std::is_same_v<S, SetColor>)
                    g.color(s.color);
                else if constexpr (std::is_same_v<S, SetSlot>)
                    g.slot(s.index);
                else if constexpr (std::is_same_v<S, SetTransform>)
                    g.transform(s.m);
                else if constexpr (std::is_same_v<S, Box>)
                    g.box(s.size, s.bevel);
                else if constexpr (std::is_same_v<S, Cylinder>)
                    g.cylinder(s.radius, s.length, s.segments, s.bevel);
                else if constexpr (std::is_same_v<S, Plane>)
                    g.plane(s.size, s.cells);
                else if constexpr (std::is_same_v<S, Extrude>)
                    g.extrude(s.outline, s.depth);
                else if constexpr (std::is_same_v<S, Lathe>)
                    g.lathe(s.profile, s.segments);
                else if constexpr (std::is_same_v<S, Merge>)
                    g.merge(*s.mesh, s.m);
                else
                    g.triangle(s.a, s.b, s.c);
            },
            step);
    return g.build();
}

// Computes no geometry. The lambda shares ownership of the notes, so the mesh may outlive the
// builder, and two meshes built from the same notes replay them separately.
Mesh MeshBuilder::build() const {
    return Mesh([steps = steps_] { return replay(*steps); });
}

} // namespace tv

/*
 * Checks the geometry side of rendering without a GL context: the shapes MeshBuilder makes, how a
 * Mesh creates, edits and releases its vertices, a material's named colour, and the icon shapes as
 * signed distances. Shapes are run through one parameterised test that compares counts, bounds and
 * normals. The mesh tests follow a recipe that runs at the first read and may run again after a
 * release, until an edit makes the vertices the mesh's own. Versions tell a holder of an older
 * upload whether anything changed, and colour ranges tell it how much.
 */
#include "platform/render/IconAtlas.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace tv;

namespace {

// Compares component by component within a small margin, since builders reach their positions
// through float arithmetic.
void expectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Every triangle's stored normal is unit length, matches its winding, and
// (for shapes convex about `center`) points away from the centre.
void expectOutwardUnitNormals(const Mesh& mesh, const glm::vec3& center, bool convex) {
    // Guards the loop, which reads three indices at a time. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(mesh.indices().size() % 3, 0u);
    for (size_t i = 0; i < mesh.indices().size(); i += 3) {
        const Vertex& a = mesh.vertices()[mesh.indices()[i]];
        const Vertex& b = mesh.vertices()[mesh.indices()[i + 1]];
        const Vertex& c = mesh.vertices()[mesh.indices()[i + 2]];
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. A dot product over 0.999 allows the stored normal to stray less than
        // three degrees from it.
        const glm::vec3 wound = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        EXPECT_GT(glm::dot(wound, a.normal), 0.999f) << "triangle " << i / 3;
        // On a concave shape a face in the notch may rightly look towards the centre, so the test
        // would fail on good geometry.
        if (convex) {
            const glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
            EXPECT_GT(glm::dot(a.normal, centroid - center), 0.0f) << "triangle " << i / 3;
        }
    }
}

// One shape with what its mesh must come out as. The vertex count pins down which corners are
// shared, and convex tells whether the outward check applies.
struct ShapeCase {
    std::string name;
    std::function<void(MeshBuilder&)> build;
    size_t vertices;
    Bounds bounds;
    bool convex;
};

// GoogleTest finds this by its name and argument type and prints the shape's name in failures,
// where it would otherwise dump the struct's bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

// Runs once for each ShapeCase. The outward check takes the centre of the measured bounds, so a
// shape need not be built around the origin.
TEST_P(MeshShapes, CountsBoundsAndOutwardNormals) {
    const ShapeCase& c = GetParam();
    MeshBuilder b;
    c.build(b);
    const Mesh mesh = b.build();
    EXPECT_EQ(mesh.vertices().size(), c.vertices);
    const Bounds bounds = mesh.bounds();
    expectVec(bounds.min, c.bounds.min);
    expectVec(bounds.max, c.bounds.max);
    expectOutwardUnitNormals(mesh, bounds.center(), c.convex);
}

// A six-sided cylinder has corners at multiples of 60 degrees: they reach the full radius on x,
// but only this part of it on z.
const float kSin60 = 0.8660254f;

INSTANTIATE_TEST_SUITE_P(Builders, MeshShapes,
                         ::testing::Values(
                             // 6 quads of 2 triangles, 3 vertices each.
                             ShapeCase{"box",
                                       [](MeshBuilder& b) {
                                           b.box({2, 4, 6});
                                       },
                                       36,
                                       {{-1, -2, -3}, {1, 2, 3}},
                                       true},
                             // + 12 edge quads and 8 corner triangles.
                             ShapeCase{"bevelledBox",
                                       [](MeshBuilder& b) {
                                           // The bevel is cut into the box, not added around it,
                                           // so the bounds stay those of the plain box.
                                           b.box({2, 2, 2}, 0.25f);
                                       },
                                       36 + 72 + 24,
                                       {{-1, -1, -1}, {1, 1, 1}},
                                       true},
                             // 6 side quads + two hexagon caps of 4 triangles.
                             ShapeCase{"cylinder",
                                       [](MeshBuilder& b) { b.cylinder(1.0f, 2.0f, 6); },
                                       36 + 24,
                                       {{-1, -1, -kSin60}, {1, 1, kSin60}},
                                       true},
                             ShapeCase{"bevelledCylinder",
                                       [](MeshBuilder& b) { b.cylinder(1.0f, 2.0f, 6, 0.2f); },
                                       36 * 3 + 24,
                                       {{-1, -1, -kSin60}, {1, 1, kSin60}},
                                       true},
                             // Shared grid vertices: (2+1) x (3+1).
                             ShapeCase{"plane",
                                       [](MeshBuilder& b) {
                                           // Not marked convex because it is flat: the way from
                                           // the centre to any triangle lies in the plane, and its
                                           // dot product with the normal is 0, not above it.
                                           b.plane({4, 6}, {2, 3});
                                       },
                                       12,
                                       {{-2, 0, -3}, {2, 0, 3}},
                                       false},
                             // An L-shaped profile: 6 side quads and 4 cap triangles per side.
                             ShapeCase{"extrusion",
                                       [](MeshBuilder& b) {
                                           // The outline lies in y and z, and the depth of 1 is
                                           // spread evenly to both sides of x = 0, from -0.5 to
                                           // 0.5.
                                           b.extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 1.0f);
                                       },
                                       36 + 24,
                                       {{-0.5f, 0, 0}, {0.5f, 2, 2}},
                                       false},
                             // A cone: a base disc from the axis out (4 triangles), then the slope
                             // up to the tip (4 triangles; the points on the axis collapse).
                             ShapeCase{"latheCone",
                                       [](MeshBuilder& b) {
                                           // Profile points are radius and height. Two profile
                                           // edges times four steps round give 8 faces, and as
                                           // each touches the axis it is one triangle: 8 * 3 = 24
                                           // vertices.
                                           b.lathe({{0, 0}, {1, 0}, {0, 2}}, 4);
                                       },
                                       24,
                                       {{-1, 0, -1}, {1, 2, 1}},
                                       true}),
                         [](const auto& info) { return info.param.name; });

TEST(MeshBuilder, ClockwiseExtrusionOutlineStillFacesOutward) {
    const std::vector<glm::vec2> ccw = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    // The same rectangle walked backwards. Without a correction for the direction, its faces would
    // come out wound inwards.
    const std::vector<glm::vec2> cw(ccw.rbegin(), ccw.rend());
    const Mesh mesh = MeshBuilder().extrude(cw, 1.0f).build();
    expectOutwardUnitNormals(mesh, mesh.bounds().center(), true);
}

TEST(MeshBuilder, SlotsBecomeSubmeshesAndMergeKeepsThem) {
    MeshBuilder parts;
    parts.slot(0).box({1, 1, 1});
    parts.slot(1).color(glm::vec4(1, 0, 0, 1)).box({1, 1, 1});
    const Mesh two = parts.build();
    ASSERT_EQ(two.slotCount(), 2);
    EXPECT_EQ(two.submeshes()[0].indexCount, 36u);
    // Slots lie one after the other in a single index list, so the second starts where the 36
    // indices of the first box end.
    EXPECT_EQ(two.submeshes()[1].firstIndex, 36u);
    EXPECT_EQ(two.vertices()[two.indices()[36]].color, glm::vec4(1, 0, 0, 1));

    MeshBuilder merged;
    // Merging adds the current slot to the incoming ones: slots 0 and 1 of the merged mesh land in
    // 1 and 2. Slot 0 stays as an empty submesh, so slot numbers still match their place in the
    // list.
    merged.slot(1).merge(two, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    const Mesh m = merged.build();
    ASSERT_EQ(m.slotCount(), 3);
    EXPECT_EQ(m.submeshes()[0].indexCount, 0u);
    EXPECT_EQ(m.submeshes()[1].indexCount, 36u);
    EXPECT_EQ(m.submeshes()[2].indexCount, 36u);
    // The translation moves the unit box's lower x from -0.5 to 9.5.
    expectVec(m.bounds().min, {9.5f, -0.5f, -0.5f});
}

// Mirrors geometry in both ways a builder can meet it: through the matrix given to merge, and
// through the builder's own transform while a shape is added.
TEST(MeshBuilder, MirroredTransformKeepsNormalsOutward) {
    const Mesh box = MeshBuilder().box({1, 2, 3}, 0.1f).build();
    MeshBuilder b;
    b.merge(box, glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    // The translation applies first and the scale after it. As x is scaled by 1, the box still
    // ends up centred on {5, 0, 0}.
    b.transform(glm::translate(glm::scale(glm::mat4(1.0f), {1, -2, 1}), {5, 0, 0})).box({1, 1, 1});
    const Mesh m = b.build();
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        const Vertex& a = m.vertices()[m.indices()[i]];
        // The two boxes lie well apart, within 0.5 of x = 0 and between 4.5 and 5.5, so a vertex's
        // side of 2.5 tells which centre its triangle is measured from.
        const glm::vec3 center = a.position.x > 2.5f ? glm::vec3(5, 0, 0) : glm::vec3(0);
        const glm::vec3 centroid = (a.position + m.vertices()[m.indices()[i + 1]].position +
                                    m.vertices()[m.indices()[i + 2]].position) /
                                   3.0f;
        EXPECT_GT(glm::dot(a.normal, centroid - center), 0.0f);
        EXPECT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilder, TriangulatesConcaveOutlines) {
    // A "U": 8 points, 6 triangles, covering its area exactly.
    const std::vector<glm::vec2> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const auto tris = triangulatePolygon(u);
    // A simple outline of n points splits into n - 2 triangles: 6 here, with 18 indices.
    ASSERT_EQ(tris.size(), 18u);
    float area = 0.0f;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const glm::vec2 a = u[tris[i]], b = u[tris[i + 1]], c = u[tris[i + 2]];
        // Twice the signed area, positive for a counter-clockwise triangle. A flipped or flat
        // triangle would fail the check below.
        const float twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        EXPECT_GT(twice, 0.0f);
        area += twice * 0.5f;
    }
    // The 3 by 3 square less its 1 by 2 notch is 7. With all areas positive, a triangle laid
    // across the notch would push the sum over that.
    EXPECT_NEAR(area, 7.0f, 1e-4f);
    // Two points enclose nothing; the result is an empty list, not an error.
    EXPECT_TRUE(triangulatePolygon({{0, 0}, {1, 1}}).empty());
}

TEST(Mesh, SetColorsChangesVersionAndIgnoresExtraEntries) {
    Mesh m = MeshBuilder().plane({1, 1}).build();
    const uint64_t v = m.version();
    // The plane has 4 vertices, so six of the ten colours have nowhere to go and must be dropped
    // without writing past the end.
    m.setColors(std::vector<glm::vec4>(10, glm::vec4(0, 0, 0, 0.5f)));
    EXPECT_GT(m.version(), v);
    for (const Vertex& vert : m.vertices())
        EXPECT_EQ(vert.color.a, 0.5f);
}

TEST(Mesh, MakesItsGeometryOnceWhenFirstRead) {
    int made = 0;
    // The recipe counts its own runs, which shows when the mesh calls it. The lambda holds made by
    // reference, so made has to outlive both meshes.
    const Mesh m([&made] {
        ++made;
        return MeshBuilder().box({2, 2, 2}).build();
    });
    const Mesh copy = m;
    EXPECT_FALSE(m.built());
    EXPECT_EQ(made, 0);
    // Asking for the bounds is the first read, and it is what runs the recipe; the vertices after
    // it come from the same run.
    expectVec(m.bounds().max, {1, 1, 1});
    EXPECT_EQ(m.vertices().size(), 36u);
    EXPECT_TRUE(m.built());
    // Checked before the copy is read, because the copy runs the same recipe and would raise the
    // count.
    EXPECT_EQ(made, 1);
    // A copy taken before the first read makes the same geometry of its own.
    EXPECT_FALSE(copy.built());
    EXPECT_EQ(copy.vertices().size(), 36u);
    expectVec(copy.vertices()[0].position, m.vertices()[0].position);
}

TEST(Mesh, BoundsFollowEditedVertices) {
    Mesh m = MeshBuilder().box({2, 2, 2}).build();
    // Reading the bounds before the edit matters: had they never been worked out, stale ones could
    // not be noticed afterwards.
    expectVec(m.bounds().max, {1, 1, 1});
    for (Vertex& v : m.editVertices())
        v.position *= 3.0f;
    // Writing through the reference tells the mesh nothing by itself. This call is what makes the
    // bounds be measured again, here from 1 to 3.
    m.markChanged();
    expectVec(m.bounds().max, {3, 3, 3});
}

// A builder may go on being used, or be copied, after build(). As geometry is made at the first
// read, and all reads here come after the later edits, each mesh must hold the shapes as they were
// when it was built.
TEST(MeshBuilder, AMeshKeepsTheShapeItWasBuiltFrom) {
    MeshBuilder b;
    b.box({1, 1, 1});
    const Mesh first = b.build();
    MeshBuilder copy = b;
    b.transform(glm::translate(glm::mat4(1.0f), {5, 0, 0})).box({1, 1, 1});
    copy.color(glm::vec4(1, 0, 0, 1)).plane({1, 1});
    const Mesh second = b.build();
    const Mesh third = copy.build();
    EXPECT_EQ(first.vertices().size(), 36u);
    expectVec(first.bounds().max, {0.5f, 0.5f, 0.5f});
    // Two boxes of 36 vertices; the third mesh below has one box and a plane of 4, and so 40.
    EXPECT_EQ(second.vertices().size(), 72u);
    expectVec(second.bounds().max, {5.5f, 0.5f, 0.5f});
    EXPECT_EQ(third.vertices().size(), 40u);
    EXPECT_EQ(third.vertices()[0].color, glm::vec4(1, 0, 0, 1));
}

// The return value says whether the name matched the material's colorProperty. On a mismatch the
// colour is left as it was, so a caller can try a name on a material that lacks it.
TEST(Material, NamedColourSetsOnlyThePropertyTheMaterialHas) {
    auto surface = Material::make({1, 1, 1, 1});
    EXPECT_FALSE(surface->setColor("_TintColor", {0, 0, 0, 1}));
    EXPECT_EQ(surface->color, glm::vec4(1.0f));
    EXPECT_TRUE(surface->setColor("_Color", {0.5f, 0, 0, 1}));
    EXPECT_EQ(surface->color, glm::vec4(0.5f, 0, 0, 1));

    auto overlay = Material::make({1, 1, 1, 1});
    // Changing the property name moves the match entirely: the default name is refused from then
    // on.
    overlay->colorProperty = "_TintColor";
    EXPECT_FALSE(overlay->setColor("_Color", {0, 0, 0, 1}));
    EXPECT_TRUE(overlay->setColor("_TintColor", {0, 0.2f, 0, 0.5f}));
    EXPECT_EQ(overlay->color, glm::vec4(0, 0.2f, 0, 0.5f));
}

} // namespace

// Emoji faces have their eyes and mouths cut out, so the dark disc under
// them shows the features; the cheeks and shine sit on the face.
TEST(IconAtlas, EmojiFeaturesAreHolesInTheFace) {
    struct Case {
        Icon icon;
        // A point in the icon's own square, with the middle at 0 and y pointing up, chosen to fall
        // inside an eye or the mouth.
        glm::vec2 feature;
    };
    const Case cases[] = {{Icon::EmojiSmile, {-0.3f, 0.22f}}, {Icon::EmojiLaugh, {0.0f, -0.35f}},
                          {Icon::EmojiWow, {0.0f, -0.36f}},   {Icon::EmojiAngry, {0.3f, 0.12f}},
                          {Icon::EmojiScared, {0.3f, 0.22f}}, {Icon::EmojiCool, {0.3f, 0.2f}},
                          {Icon::EmojiWink, {0.3f, 0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        // Distances are signed, negative inside the shape. The x part is the face with its
        // cut-outs, and z below is the shine, a shape of its own.
        EXPECT_GT(IconAtlas::distance(c.icon, c.feature).x, 0.0f);      // the feature is a hole
        EXPECT_LT(IconAtlas::distance(c.icon, {0.0f, 0.6f}).x, 0.0f);   // the forehead is face
        EXPECT_GT(IconAtlas::distance(c.icon, {0.95f, 0.95f}).x, 0.0f); // the corner is empty
        EXPECT_LT(IconAtlas::distance(c.icon, {-0.42f, 0.5f}).z, 0.0f); // the shine
    }
    // Each face differs from the others somewhere.
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t j = i + 1; j < std::size(cases); ++j) {
            // Samples a grid in steps of 0.05 and stops at the first point that is inside one face
            // and outside the other. Comparing signs, not distances, means the visible outline has
            // to differ.
            bool differ = false;
            for (float y = -0.8f; y <= 0.8f && !differ; y += 0.05f)
                for (float x = -0.8f; x <= 0.8f && !differ; x += 0.05f)
                    differ = (IconAtlas::distance(cases[i].icon, {x, y}).x < 0.0f) !=
                             (IconAtlas::distance(cases[j].icon, {x, y}).x < 0.0f);
            EXPECT_TRUE(differ) << i << " and " << j;
        }
}

// Follows a mesh through release and reuse. Geometry can be let go only if it has been made, comes
// from a recipe and has not been edited since; otherwise releaseGeometry returns false and changes
// nothing.
TEST(Mesh, ReleasedGeometryIsMadeAgainAndOnlyRecipesLetItGo) {
    Mesh made = MeshBuilder().box({2, 2, 2}).slot(1).box({1, 1, 1}).build();
    EXPECT_FALSE(made.releaseGeometry()) << "never read: nothing to let go";
    // Copies, not references, because the release below drops the vertices that a reference would
    // point into.
    const std::vector<Vertex> first = made.vertices();
    const std::vector<SubMesh> slots = made.submeshes();
    ASSERT_TRUE(made.releaseGeometry());
    EXPECT_FALSE(made.built());
    // What a draw asks for stays without making the vertices again.
    EXPECT_EQ(made.indexCount(), 72u);
    EXPECT_EQ(made.slotCount(), 2);
    expectVec(made.bounds().max, {1, 1, 1});
    // Still not built, so the counts and the bounds were answered from what the mesh kept, and a
    // draw does not have to run the recipe.
    EXPECT_FALSE(made.built());
    ASSERT_EQ(made.vertices().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        expectVec(made.vertices()[i].position, first[i].position);
    EXPECT_EQ(made.submeshes().size(), slots.size());

    // Edited meshes keep their own vertices: the recipe would undo the edit.
    Mesh edited = MeshBuilder().box({2, 2, 2}).build();
    edited.editVertices()[0].position = {5, 5, 5};
    edited.markChanged();
    EXPECT_FALSE(edited.releaseGeometry());
    expectVec(edited.vertices()[0].position, {5, 5, 5});
    Mesh recoloured = MeshBuilder().box({2, 2, 2}).build();
    recoloured.setColors({glm::vec4(0, 0, 1, 1)});
    // New colours count as an edit just as moved vertices do, even when one vertex of 36 is
    // recoloured.
    EXPECT_FALSE(recoloured.releaseGeometry());
    EXPECT_EQ(recoloured.vertices()[0].color, glm::vec4(0, 0, 1, 1));

    // Plain vertex lists have nothing to make them again from.
    Mesh plain({Vertex{}, Vertex{}, Vertex{}}, {0, 1, 2}, {{0, 3}});
    EXPECT_FALSE(plain.releaseGeometry());
    EXPECT_EQ(plain.indexCount(), 3u);
}

TEST(Mesh, ColourRangesSinceAnUploadAreKnownUntilTheGeometryChanges) {
    // Three cells a side need four grid points a side, hence the 16.
    Mesh mesh = MeshBuilder().plane({1, 1}, {3, 3}).build(); // 16 vertices
    const uint64_t uploaded = mesh.version();
    const std::vector<glm::vec4> red(3, glm::vec4(1, 0, 0, 1));
    // Starts at vertex 2 and writes three colours, which gives the range {2, 5}: the end is one
    // past the last vertex written.
    mesh.setColors(2, red.data(), red.size());
    // Vertices 14 to 16 are asked for, but 15 is the last, so the third colour is dropped and the
    // range ends at 16.
    mesh.setColors(14, red.data(), red.size()); // clipped to the mesh
    EXPECT_EQ(mesh.vertices()[15].color, red[0]);
    auto changes = mesh.colorChangesSince(uploaded);
    ASSERT_TRUE(changes.has_value());
    EXPECT_EQ(*changes, (std::vector<Mesh::VertexRange>{{2, 5}, {14, 16}}));
    // An empty list means nothing changed. It differs from no value at all, which means ranges
    // cannot describe the change.
    EXPECT_EQ(mesh.colorChangesSince(mesh.version()), std::vector<Mesh::VertexRange>{});

    // A deferred edit runs for the first reader, the version included.
    int runs = 0;
    // The edit is stored, not run. It must run before a version is handed out, or a reader would
    // take the mesh for unchanged and miss the new colour.
    mesh.deferColorEdit([&runs, &red](Mesh& m) {
        ++runs;
        m.setColors(0, red.data(), 1);
    });
    // Worked out by hand from the two colour edits above, one version each. Asking the mesh here
    // would itself run the deferred edit.
    const uint64_t before = uploaded + 2;
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(mesh.version(), before + 1);
    EXPECT_EQ(runs, 1);
    mesh.vertices();
    // The edit was used up by the first reader; a second read must not apply it again.
    EXPECT_EQ(runs, 1);

    mesh.editVertices()[0].position.x = 5.0f;
    mesh.markChanged();
    // A moved vertex cannot be put right by sending colours alone, so no ranges are given for an
    // upload older than the edit, and its holder has to send everything.
    EXPECT_FALSE(mesh.colorChangesSince(uploaded).has_value());
    // Counted from the version after the edit, nothing has changed, and the ranges are known
    // again.
    EXPECT_EQ(mesh.colorChangesSince(mesh.version()), std::vector<Mesh::VertexRange>{});
}

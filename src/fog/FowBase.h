#pragma once
// What both fog variants share. On first activation the fog takes its two
// cameras (its own and its parent's), makes the fog plane from its template
// and fills one fog-coloured vertex colour per plane vertex. Every frame it
// moves the plane with the camera, and every updateFrequency seconds it
// recomputes the vertex alphas, the fog density: 1 everywhere, lowered
// around each registered unit. A variant says where the plane goes and in
// which plane distances are measured.
//
// A recomputation notes where the plane and the units are and leaves the
// work to the mesh's next reader, so a run that draws nothing never does it.
// Then only the vertices near a unit are measured, and only those whose
// density changed are written (and uploaded); the plane draws only the
// triangles that show something, with its uniform fog joined (FowPlaneCover).

#include "fog/FowPlaneCover.h"
#include "fog/FowPlaneIndex.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace tv {

class Camera;
class FowUnit;
class Mesh;
class Prefab;

class FowBase : public Component {
public:
    // Local scale given to the fog plane every frame.
    glm::vec3 fowPlaneScale{1.0f};
    // Offset of the fog plane from the camera.
    glm::vec3 planeOffset{0.0f};
    // Extra turn of the plane about its local z axis, degrees.
    float planeRotation = 0.0f;
    glm::vec4 color_fog{0.0f, 0.0f, 0.0f, 1.0f};
    // The fog plane: a mesh whose material has a "_TintColor" colour, on
    // the fog's own layer.
    std::shared_ptr<Prefab> fowPlaneTemplate;

    Ref<Object> fogPlane;
    Ref<Camera> fowCamera;
    Ref<Camera> mainCamera;
    // The plane's own copy of the template's mesh.
    std::shared_ptr<Mesh> fogPlaneMesh;
    // Local vertex positions, and one colour per vertex (alpha = density),
    // read from the mesh when the density is first worked out.
    std::vector<glm::vec3> fogPlaneVertices;
    std::vector<glm::vec4> fogPlaneColors;
    // Seconds between two recomputations, and until the next one.
    float updateFrequency = 0.0f;
    float updateTimer = 0.0f;

    void onStart() override;
    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

protected:
    // Projection settings the fog camera copies beyond depth and clipping.
    virtual void copyProjection(Camera& fog, const Camera& main) const;
    // Puts the plane at its place in front of a camera at cameraPosition.
    virtual void placePlane(Node& plane, const glm::vec3& cameraPosition) const = 0;
    // The point a unit's distances are measured from, in the fog's plane.
    virtual glm::vec3 referencePoint(const glm::vec3& unit, const glm::vec3& plane) const = 0;
    // This variant's registered units.
    virtual const std::vector<FowUnit*>& units() const = 0;

private:
    // Where one unit clears the fog: a < 1 inside radius2 + core of centre.
    struct Hole {
        glm::vec3 centre;
        float core;
        float radius2;
    };
    void recompute();
    void applyDensity(const glm::mat4& toWorld, const std::vector<Hole>& holes);
    // Every vertex the holes may reach.
    void collectNear(const glm::mat4& toWorld, const Hole& hole);
    // The plane's vertices, their colours and the index over them.
    void readPlane();

    FowPlaneIndex index_;
    FowPlaneCover cover_;
    // The vertices below full fog now; every other one is at 1.
    std::vector<uint32_t> cleared_;
    std::vector<uint32_t> near_;
    bool planeFilled_ = false;
    bool planeRead_ = false;
};

} // namespace tv

// Cones: light, a touch knocks one over.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/KonusController.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr glm::vec4 kCone{1.0f, 0.5f, 0.05f, 1.0f};

ConeDesc readCone(const Value& v) {
    // A cone entry holds a position and nothing else. write emits the same key, so a new field has
    // to be added in both places and in this list.
    v.expectObject({"position"});
    return {v.at("position").vec3()};
}

void read(const Value& root, LevelDesc& level) {
    level.cones = level_read::list<ConeDesc>(root, "cones", readCone);
}

void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "cones", level.cones, [](const ConeDesc& c) {
        return ordered_json{{"position", level_read::vec3(c.position)}};
    });
}

void build(LevelTemplate& out) {
    // A level without cones gets no "Cones" group and no spawn helper.
    if (out.level.cones.empty())
        return;
    Node& holder = out.group("Cones");
    // The helper sits once on the shared holder, not on each cone.
    holder.object().addComponent<KonusSpawnHelper>();
    for (size_t i = 0; i < out.level.cones.size(); ++i)
        hazard_rig::cone(out.prefab, holder, out.level.cones[i].position)
            .object()
            .setName(numbered("Cone", i));
}

json dump(const Object& o) {
    // An object without a KonusController gives null. Spelling it json(nullptr) lets both branches
    // of the conditional yield json.
    return o.getComponent<KonusController>() ? hazard_dump::loose(o) : json(nullptr);
}

void draw(const LevelDesc& level, MeshBuilder& marks) {
    // A cone has no yaw, so a plain translation places its mark.
    for (const ConeDesc& c : level.cones)
        marks.color(kCone)
            .transform(glm::translate(glm::mat4(1.0f), c.position))
            .lathe({{0.25f, 0.0f}, {0.04f, 0.75f}}, 12);
}

} // namespace

// Kinds.h declares this name extern. Without that include the const would have internal linkage
// and other source files could not link to it.
const HazardKind kCones{
    .fileKey = "cones",
    .dumpKey = "cones",
    .moves = false,
    .count = countOf<&LevelDesc::cones>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
};

} // namespace tv::hazard_kinds

// Pedestrians: each walks from one point to another and starts again.

#include "levels/hazard_kinds/Kinds.h"

#include "driving/CharacterPart.h"
#include "hazards/CharacterMoover.h"
#include "hazards/EmojiRandomazer.h"
#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"

#include <glm/geometric.hpp>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr glm::vec4 kWalk{0.75f, 0.3f, 0.95f, 1.0f};

PedestrianDesc readPedestrian(const Value& v) {
    // Both ends are plain points with no pose, so the walk's direction comes only from their
    // difference.
    v.expectObject({"from", "to", "speed"});
    PedestrianDesc p{v.at("from").vec3(), v.at("to").vec3(), v.at("speed").number(0.001f, 10.0f)};
    // The length is taken in 3D, so a difference in height counts too. A walk from (0, 0, 0) to
    // (0.05, 0, 0) is refused, and the error is attached to "to".
    if (glm::length(p.to - p.from) <= 0.1f)
        v.at("to").fail("the walk must be longer than 0.1 m");
    return p;
}

void read(const Value& root, LevelDesc& level) {
    level.pedestrians = level_read::list<PedestrianDesc>(root, "pedestrians", readPedestrian);
}

void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "pedestrians", level.pedestrians, [](const PedestrianDesc& p) {
        return ordered_json{{"from", level_read::vec3(p.from)},
                            {"to", level_read::vec3(p.to)},
                            {"speed", level_read::number(p.speed)}};
    });
}

void build(LevelTemplate& out) {
    if (out.level.pedestrians.empty())
        return;
    Node& holder = out.group("Pedestrians");
    for (size_t i = 0; i < out.level.pedestrians.size(); ++i) {
        const PedestrianDesc& p = out.level.pedestrians[i];
        CharacterMoover& walker = hazard_rig::pedestrian(out.prefab, holder, p.from, p.to, p.speed);
        // The walker component sits on a child of the rig, and the name goes to that child's
        // parent.
        walker.object().parentObject()->setName(numbered("Pedestrian", i));
        // Each body the rig lists in rb_Box is tagged as a character part. dump relies on the
        // order of the same list, taking the first body as the torso.
        for (const Ref<RigidBody>& part : walker.rb_Box)
            part->object().addComponent<CharacterPart>();
    }
}

// Walking or down, its look, the emoji it shows, and where its body is.
json dump(const Object& o) {
    // Objects without a CharacterMoover give null, so the fields below are present only for
    // walkers.
    const auto* walker = o.getComponent<CharacterMoover>();
    if (!walker)
        return nullptr;
    json j = hazard_dump::entry(o);
    j["IsMove"] = walker->IsMove;
    j["look"] = walker->LookIndex;
    // Set to null first so that the key is present even when no emoji is up. The icon number
    // replaces it only if the emoji's parent exists and is active and a sprite is set.
    j["emoji"] = nullptr;
    if (const EmojiRandomazer* emoji = o.getComponent<EmojiRandomazer>())
        if (emoji->EmojiParent && emoji->EmojiParent->activeSelf() && emoji->MainSprite)
            j["emoji"] = static_cast<int>(emoji->MainSprite->sprite.icon);
    // Down, the body that matters is the ragdoll's torso.
    const glm::vec3 body = walker->IsMove || walker->rb_Box.empty() || !walker->rb_Box.front()
                               ? walker->node().position()
                               : walker->rb_Box.front()->node().position();
    // While the pedestrian walks, or if the ragdoll list is empty or its first entry is null, this
    // point is the walker's own node.
    j["points"] = json::array({hazard_dump::at(body)});
    return j;
}

// How many pedestrians are down.
void dumpTotals(json& hazards) {
    // Counts over the finished entries, so it has to run after they are in place under the
    // "pedestrians" key, each with the IsMove that dump writes. IsMove values of true, false and
    // false give 2. If the key is absent, the lookup adds it as null, the loop has nothing to
    // visit and the total is 0.
    int down = 0;
    for (const json& walker : hazards["pedestrians"])
        down += walker["IsMove"].get<bool>() ? 0 : 1;
    hazards["pedestrians_down"] = down;
}

// The walk, dashed, and a post where it starts.
void draw(const LevelDesc& level, MeshBuilder& marks) {
    for (const PedestrianDesc& p : level.pedestrians) {
        // The points are used as they stand, without a pose to apply.
        plan_mark::ribbon(marks.color(kWalk), {p.from, p.to}, 0.16f, 0.5f);
        plan_mark::post(marks, p.from, 0.28f, 1.7f);
    }
}

} // namespace

// dumpTotals reads the entries by the literal "pedestrians", so it has to change together with
// dumpKey.
const HazardKind kPedestrians{
    .fileKey = "pedestrians",
    .dumpKey = "pedestrians",
    .moves = true,
    .count = countOf<&LevelDesc::pedestrians>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
    .dumpTotals = dumpTotals,
};

} // namespace tv::hazard_kinds

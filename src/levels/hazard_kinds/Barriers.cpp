// Barrier arms: each swings up, pauses and comes down across its gate.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/TrafficBarierScript.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Mesh.h"

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

BarrierDesc readBarrier(const Value& v) {
    v.expectObject({"position", "yaw", "length", "timer"});
    // Length is required, while the timer starts at 3 and is replaced only when the file gives
    // one. A given timer may be 0, which is kept and not taken for a missing value.
    BarrierDesc b{level_read::pose(v), v.at("length").number(0.5f, 50.0f), 3.0f};
    if (const auto timer = v.find("timer"))
        b.timer = timer->number(0.0f, 600.0f);
    return b;
}

void read(const Value& root, LevelDesc& level) {
    level.barriers = level_read::list<BarrierDesc>(root, "barriers", readBarrier);
}

// The timer is written even when it equals the default, so a file read without one gains it on
// saving.
void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "barriers", level.barriers, [](const BarrierDesc& b) {
        ordered_json j = level_read::writePose(b.pose);
        j["length"] = level_read::number(b.length);
        j["timer"] = level_read::number(b.timer);
        return j;
    });
}

void build(LevelTemplate& out) {
    if (out.level.barriers.empty())
        return;
    Node& holder = out.group("Barriers");
    for (size_t i = 0; i < out.level.barriers.size(); ++i) {
        const BarrierDesc& b = out.level.barriers[i];
        // The rig call returns a component, so the name is set through the object that carries it.
        hazard_rig::barrier(out.prefab, holder, b.pose.position, b.pose.yaw, b.length, b.timer)
            .object()
            .setName(numbered("Barrier", i));
    }
}

// The arm's swing, and three points along the arm while it hangs on its pivot.
json dump(const Object& o) {
    // Only the swing script marks a barrier; objects without it give null and are left to the
    // other kinds.
    const auto* barrier = o.getComponent<TrafficBarierScript>();
    if (!barrier)
        return nullptr;
    json j = hazard_dump::entry(o);
    j["Initialization"] = barrier->Initialization;
    j["paused"] = barrier->paused();
    json points = json::array();
    // The arm is searched for under the pivot only. That makes a missing arm the sign that it has
    // come off, and the lookup must stay below the pivot for this to work.
    const Object* pivot = o.findChild("Pivot");
    const Object* arm = pivot ? pivot->findChild("Arm") : nullptr;
    // An object without a pivot reports angle 0, so the key is present in every entry.
    j["arm_angle"] = pivot ? hazard_dump::rounded(pivot->node().localEulerAngles().z) : 0.0;
    // A touched arm has left its pivot and fallen free.
    j["arm_free"] = arm == nullptr;
    if (arm)
        if (const auto* box = arm->getComponent<BoxCollider>()) {
            // Half the box along its local x, giving one end, the middle and the other end. A box
            // 4 long centred at x = 2 yields 0, 2 and 4, which the arm's node then turns into
            // world positions that follow the swing.
            const glm::vec3 half(box->size().x / 2, 0.0f, 0.0f);
            for (const glm::vec3& p : {box->center() - half, box->center(), box->center() + half})
                points.push_back(hazard_dump::at(arm->node().transformPoint(p)));
        }
    // Stays an empty list when the arm is gone or has no box.
    j["points"] = points;
    return j;
}

// The post, and the arm striped red and white along the post's local x.
void draw(const LevelDesc& level, MeshBuilder& marks) {
    // The arm is drawn level at height 1, whatever its swing. Pieces are 0.5 long with centres at
    // 0.25, 0.75 and so on, so the first one begins at the post. Their number is rounded up: a
    // length of 1.2 takes three.
    for (const BarrierDesc& b : level.barriers) {
        plan_mark::post(marks.color(plan_mark::kStripeWhite), b.pose.position, 0.2f, 1.2f);
        for (int i = 0; i * 0.5f < b.length; ++i)
            marks.color(i % 2 ? plan_mark::kStripeWhite : plan_mark::kStripeRed)
                .transform(plan_mark::placed(
                    plan_mark::onLot(b.pose, {0.25f + 0.5f * static_cast<float>(i), 1.0f, 0.0f}), b.pose.yaw))
                .box({0.5f, 0.14f, 0.14f});
    }
}

} // namespace

// Marked as moving because the arm swings by its timer without being touched.
const HazardKind kBarriers{
    .fileKey = "barriers",
    .dumpKey = "barriers",
    .moves = true,
    .count = countOf<&LevelDesc::barriers>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
};

} // namespace tv::hazard_kinds

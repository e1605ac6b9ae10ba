// Road barricades: light, a touch topples one.

#include "levels/hazard_kinds/Kinds.h"

#include "hazards/HazardRigs.h"
#include "hazards/HazardsDump.h"
#include "hazards/TrafficBarierScript.h"
#include "levels/LevelFileRead.h"
#include "levels/LevelTemplate.h"
#include "levels/PlanMarks.h"
#include "platform/core/Object.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace tv::hazard_kinds {

namespace {

using json_read::Value;
using nlohmann::json;
using nlohmann::ordered_json;

// The width must be given and lie between 0.5 and 8; unlike a barrier's timer it has no default.
BarricadeDesc readBarricade(const Value& v) {
    v.expectObject({"position", "yaw", "width"});
    return {level_read::pose(v), v.at("width").number(0.5f, 8.0f)};
}

void read(const Value& root, LevelDesc& level) {
    level.barricades = level_read::list<BarricadeDesc>(root, "barricades", readBarricade);
}

// Uses the same keys that the reader accepts, so a written level can be read back.
void write(const LevelDesc& level, ordered_json& root) {
    level_read::writeList(root, "barricades", level.barricades, [](const BarricadeDesc& b) {
        ordered_json j = level_read::writePose(b.pose);
        j["width"] = level_read::number(b.width);
        return j;
    });
}

void build(LevelTemplate& out) {
    // Returns before the group is made, so a level without barricades gets no empty holder.
    if (out.level.barricades.empty())
        return;
    Node& holder = out.group("Barricades");
    for (size_t i = 0; i < out.level.barricades.size(); ++i) {
        const BarricadeDesc& b = out.level.barricades[i];
        // The name carries the list index, which ties an object in the level to its entry in the
        // file.
        hazard_rig::barricade(out.prefab, holder, b.pose.position, b.pose.yaw, b.width)
            .setName(numbered("Barricade", i));
    }
}

// A barrier arm carries a BarrierController too; it is a barrier, not a barricade.
json dump(const Object& o) {
    // A null result says the object is not of this kind. Both components have to be checked, since
    // the first alone would also report barrier arms here.
    return o.getComponent<BarrierController>() && !o.getComponent<TrafficBarierScript>()
               ? hazard_dump::loose(o)
               : json(nullptr);
}

// Its width across the ground, striped red and white, where it stands.
void draw(const LevelDesc& level, MeshBuilder& marks) {
    constexpr float kStripe = 0.5f;
    // Stripes run from the left end at minus half the width. A width of 1.2 gives three, starting
    // at -0.6, -0.1 and 0.4.
    for (const BarricadeDesc& b : level.barricades)
        for (int i = 0; static_cast<float>(i) * kStripe < b.width; ++i) {
            const float from = -b.width / 2 + static_cast<float>(i) * kStripe;
            // The last stripe is cut at the right end, so the mark is exactly as wide as the
            // barricade: in the 1.2 example it is 0.2 wide. The loop condition keeps this above
            // zero.
            const float width = std::min(kStripe, b.width / 2 - from);
            // Even stripes are red, so the left end always starts red. The offset is turned with
            // the pose by onLot, and the box itself by the yaw, so the stripes stay in one line.
            marks.color(i % 2 ? plan_mark::kStripeWhite : plan_mark::kStripeRed)
                .transform(plan_mark::placed(
                    plan_mark::onLot(b.pose, {from + width / 2, plan_mark::kLift, 0.0f}), b.pose.yaw))
                .box({width, 0.03f, 0.4f});
        }
}

} // namespace

// Marked as not moving, since a barricade has no timer or motion of its own; it shifts only when
// hit.
const HazardKind kBarricades{
    .fileKey = "barricades",
    .dumpKey = "barricades",
    .moves = false,
    .count = countOf<&LevelDesc::barricades>,
    .read = read,
    .write = write,
    .build = build,
    .dump = dump,
    .draw = draw,
};

} // namespace tv::hazard_kinds

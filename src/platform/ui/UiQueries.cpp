/*
 * Answers questions by name about what is on screen, laying the interface out afresh for each
 * interface query so that the answer fits the current window size. World objects are found through
 * their colliders and the given projection instead of the layout. Nothing is cached between calls.
 */
#include "platform/ui/UiQueries.h"

#include "platform/core/Engine.h"
#include "platform/physics/Colliders.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

std::vector<UiNode> layoutNow(World& world, const WorldProjection& projection) {
    return layoutInterface(world, glm::vec2(world.engine().input().screenSize()), projection);
}

} // namespace

std::optional<ScreenRect> visibleWidgetRect(World& world, const std::string& name,
                                            const WorldProjection& projection) {
    // Nodes are walked in layout order and the first match wins, so a repeated name resolves to
    // its earliest node.
    for (const UiNode& node : layoutNow(world, projection))
        if (node.object->name() == name)
            return node.screenBounds();
    return std::nullopt;
}

std::optional<ScreenRect> visibleWorldObjectRect(World& world, const std::string& name,
                                                 const WorldProjection& projection) {
    if (!projection)
        return std::nullopt;
    const glm::vec2 screen(world.engine().input().screenSize());
    for (Object* o : world.activeObjects()) {
        if (o->name() != name)
            continue;
        // Only the first enabled collider counts; an object without one is passed over and the
        // search goes on to the next of that name.
        const Collider* collider = nullptr;
        for (const Collider* c : o->getComponents<Collider>())
            if (c->enabled()) {
                collider = c;
                break;
            }
        if (!collider)
            continue;
        const Node& node = o->node();
        const std::optional<glm::vec2> centre = projection(node.transformPoint(collider->center()));
        // The right and bottom edges are exclusive: in a window 1080 wide, x = 1080 is already
        // outside.
        if (!centre || centre->x < 0.0f || centre->y < 0.0f || centre->x >= screen.x || centre->y >= screen.y)
            continue;
        // A box shows its corners; any other shape a unit cube round its centre.
        const auto* box = dynamic_cast<const BoxCollider*>(collider);
        const glm::vec3 half = box ? box->size() * 0.5f : glm::vec3(0.5f);
        // Reach is the largest distance of a projected corner from the centre on each axis. With
        // the centre at x = 100 and corners from 80 to 130 it is 30, giving 70 to 130, so the
        // rectangle's middle stays on the collider's centre. Corners that do not project are left
        // out.
        glm::vec2 reach(0.0f);
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter pick the signs of x, y and z: corner 5 is (+, -,
            // +).
            const glm::vec3 sign(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                 corner & 4 ? 1.0f : -1.0f);
            if (const std::optional<glm::vec2> p =
                    projection(node.transformPoint(collider->center() + sign * half)))
                reach = glm::max(reach, glm::abs(*p - *centre));
        }
        return ScreenRect{*centre - reach, *centre + reach};
    }
    return std::nullopt;
}

// emplace leaves an existing key alone, so the first label of a repeated name keeps its text.
std::map<std::string, std::string> visibleLabelTexts(World& world, const WorldProjection& projection) {
    std::map<std::string, std::string> out;
    for (const UiNode& node : layoutNow(world, projection))
        if (const Label* label = node.object->getComponent<Label>(); label && label->enabled())
            out.emplace(node.object->name(), label->text());
    return out;
}

} // namespace tv

/*
 * Flattens the interface into a list of nodes ready for drawing. layoutInterface picks the roots,
 * world-anchored ones first and then canvases by sort order, and Builder::visit walks each tree
 * depth first, appending a node before its children so that a parent's index is lower than theirs.
 * Inherited state travels by value: a child starts as a copy of its parent's UiNode and works its
 * own components into it. The UiNode methods then use toScreen, or its inverse, to go between a
 * node's own space and window pixels.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/WorldAnchor.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// glm stores columns, so m[2] is the third column, which the 1 appended in apply turns into an
// offset.
glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Clockwise on screen: with y pointing down the usual matrix turns that way.
glm::mat3 rotation(float clockwiseDegrees) {
    const float a = glm::radians(clockwiseDegrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}

glm::mat3 scaling(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

// The search begins at the parent, so a canvas on the object itself does not count.
bool underCanvas(const Object& o) {
    const Object* parent = o.parentObject();
    return parent && parent->getComponentInParent<Canvas>() != nullptr;
}

struct Builder {
    std::vector<UiNode>& out;
    const WorldProjection& projection;

    // The pivot point of a placement within the parent rectangle.
    static ScreenRect place(const UiRect& r, const ScreenRect& parent, float uiScale) {
        const glm::vec2 parentSize = parent.size();
        // On one axis, a parent from 0 to 1000 with anchors 0.25 and 0.75, sizeDelta 20, uiScale
        // 2, pivot 0.5 and no offset gives size 500 + 40 = 540 around 500, so 230 to 770. Equal
        // anchors cancel the parent's size and leave sizeDelta alone.
        const glm::vec2 size = (r.anchorMax - r.anchorMin) * parentSize + r.sizeDelta * uiScale;
        const glm::vec2 anchorPoint = parent.min + glm::mix(r.anchorMin, r.anchorMax, r.pivot) * parentSize;
        const glm::vec2 pivotPoint = anchorPoint + r.anchoredPosition * uiScale;
        const glm::vec2 min = pivotPoint - r.pivot * size;
        return {min, min + size};
    }

    void visit(Object& o, const ScreenRect& parentRect, const UiNode& inherited, int parentIndex,
               bool isRoot) {
        // Returning before the push drops the whole subtree, since children are reached only
        // through their parent's visit.
        if (!o.activeInHierarchy() || o.destroyPending())
            return;
        const Canvas* canvas = o.getComponent<Canvas>();
        if (canvas && !canvas->enabled())
            return;

        UiNode node = inherited;
        node.object = &o;
        node.parent = parentIndex;
        // A root canvas fills the window whatever its own placement says.
        const UiRect* r = isRoot && canvas ? nullptr : o.getComponent<UiRect>();
        node.rect = r ? place(*r, parentRect, node.uiScale) : parentRect;
        node.pivot = r ? r->pivot : glm::vec2(0.5f);

        // A world-anchored object inside a canvas follows its point.
        if (const WorldAnchor* anchor = o.getComponent<WorldAnchor>();
            anchor && anchor->enabled() && !isRoot) {
            const std::optional<glm::vec2> point =
                projection ? projection(anchor->worldPoint()) : std::nullopt;
            if (!point)
                return;
            // The projected point is in window pixels while node.rect is still in the parent's
            // space, so the parent's transform is undone first. Both corners then move by the same
            // amount, which keeps the size.
            const glm::vec2 local = apply(glm::inverse(inherited.toScreen), *point);
            const glm::vec2 pivotPoint = node.rect.min + node.pivot * node.rect.size();
            node.rect.min += local - pivotPoint;
            node.rect.max += local - pivotPoint;
        }

        // A world-anchored root is usually a 3D object: its node turns in
        // the world, not on the screen.
        if (r && !isRoot) {
            const float clockwise = -r->rotationDegrees();
            const glm::vec2 s = glm::vec2(o.node().localScale());
            const glm::vec2 p = node.rect.min + node.pivot * node.rect.size();
            // Read from right to left: the pivot goes to the origin, the rectangle is scaled along
            // its own axes, turned, put back and then carried through the parent's transform.
            // Scaling after the turn would skew an unevenly scaled rectangle.
            node.toScreen =
                inherited.toScreen * translation(p) * rotation(clockwise) * scaling(s) * translation(-p);
            node.rotationDegrees += clockwise;
            node.scale *= s;
        }

        if (const UiGroup* group = o.getComponent<UiGroup>(); group && group->enabled()) {
            // The reset comes before the group's own values: alpha 0.5 below an inherited 0.2
            // stays 0.5 instead of becoming 0.1. The tint is still inherited.
            if (group->ignoreParentGroups) {
                node.alpha = 1.0f;
                node.interactable = true;
                node.blocksInput = true;
            }
            node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            node.interactable = node.interactable && group->interactable;
            node.blocksInput = node.blocksInput && group->blocksInput;
        }
        // Runs after the group step, so a button inside a non-interactable group gets the disabled
        // tint even if its own flag is set. Children inherit the tint.
        if (const Button* button = o.getComponent<Button>(); button && button->enabled()) {
            if (!button->interactable || !node.interactable)
                node.tint *= button->disabledTint;
            else if (button->pressed())
                node.tint *= button->pressedTint;
            else
                node.tint *= button->normalTint;
        }
        // Called before the children are visited, so whatever it changes on them is laid out in
        // this same pass.
        if (Slider* slider = o.getComponent<Slider>())
            slider->applyVisuals();

        const int index = static_cast<int>(out.size());
        out.push_back(node);
        const ScreenRect rect = node.rect;
        for (Node* child : o.node().children()) {
            // out may grow; pass a copy of this node's state.
            const UiNode self = out[static_cast<size_t>(index)];
            visit(child->object(), rect, self, index, false);
        }
    }
};

} // namespace

ScreenRect UiNode::screenBounds() const {
    const glm::vec2 corners[] = {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    // Starts from a real corner, because a box starting at zero would stretch to the window's
    // origin. An unscaled 100 by 50 rectangle turned by 90 degrees gives a box of 50 by 100.
    ScreenRect box{apply(toScreen, corners[0]), apply(toScreen, corners[0])};
    for (const glm::vec2& c : corners) {
        const glm::vec2 p = apply(toScreen, c);
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

bool UiNode::contains(glm::vec2 screenPoint) const {
    // A node scaled to zero on an axis has no inverse transform and no area to hit.
    if (std::abs(glm::determinant(toScreen)) < 1e-12f)
        return false;
    return rect.contains(apply(glm::inverse(toScreen), screenPoint));
}

std::vector<UiNode> layoutInterface(World& world, glm::vec2 screenSize, const WorldProjection& projection) {
    std::vector<UiNode> out;
    Builder builder{out, projection};
    UiRegistry& registry = world.system<UiRegistry>();
    const float defaultScale = Canvas().scaleFor(screenSize);

    for (const Ref<WorldAnchor>& anchor : registry.anchors()) {
        if (!anchor->isActiveAndEnabled() || underCanvas(anchor->object()) || !projection)
            continue;
        const std::optional<glm::vec2> point = projection(anchor->worldPoint());
        if (!point)
            continue;
        glm::vec2 at = *point;
        if (const UiRect* r = anchor->object().getComponent<UiRect>(); r && anchor->keepOnScreen) {
            const glm::vec2 size = r->sizeDelta * defaultScale;
            const glm::vec2 low = size * r->pivot;
            // For a window 1000 wide, size 200 and pivot 0.25, the pivot may lie from 50 to 850.
            // The max keeps the range in order when the object is larger than the window; it then
            // stays at the low edge.
            const glm::vec2 high = glm::max(low, screenSize - size * (glm::vec2(1.0f) - r->pivot));
            at = glm::clamp(at, low, high);
        }
        UiNode root;
        root.uiScale = defaultScale;
        // The parent rectangle is a single point, so anchors add nothing and the size comes from
        // sizeDelta alone.
        builder.visit(anchor->object(), ScreenRect{at, at}, root, -1, true);
    }

    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& canvas : registry.canvases())
        if (canvas->isActiveAndEnabled() && !underCanvas(canvas->object()))
            canvases.push_back(canvas.get());
    // Stable, so canvases with equal sortOrder keep the registry's order.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : canvases) {
        UiNode root;
        root.uiScale = canvas->scaleFor(screenSize);
        builder.visit(canvas->object(), ScreenRect{{0.0f, 0.0f}, screenSize}, root, -1, true);
    }
    return out;
}

} // namespace tv

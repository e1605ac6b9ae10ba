/*
 * Moves a coin by easing its anchored position towards the current target on each physics step.
 * StartEffect resets the coin, aims it at the scatter point and shows it; SetPos has to come after
 * that, because starting again puts the target back. Both positions are worked out on the canvas
 * by walking up the parents.
 */
#include "ui/MoneyEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Random.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace tv {

namespace {

// Close enough to the counter to count as arrived, in reference pixels.
constexpr float kArrived = 2.0f;

struct Placed {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

// The object's rectangle on its canvas, laid out as the interface lays it out.
Placed placedOn(const Object& object, glm::vec2 canvasSize) {
    // The walk ends at a canvas or a parentless object, which takes the full canvas; an object
    // without a UiRect passes on its parent's rectangle.
    const Object* parent = object.parentObject();
    if (!parent || object.getComponent<Canvas>())
        return {glm::vec2(0.0f), canvasSize};
    const Placed outer = placedOn(*parent, canvasSize);
    const UiRect* r = object.getComponent<UiRect>();
    if (!r)
        return outer;
    // On one axis, a parent of size 1000 starting at 0, with anchors 0.5, sizeDelta 200, pivot 0.5
    // and anchoredPosition 50, gives size 200, pivot 550 and min 450.
    const glm::vec2 aMin = outer.min + r->anchorMin * outer.size;
    const glm::vec2 aMax = outer.min + r->anchorMax * outer.size;
    const glm::vec2 size = aMax - aMin + r->sizeDelta;
    const glm::vec2 pivot = glm::mix(aMin, aMax, r->pivot) + r->anchoredPosition;
    return {pivot - r->pivot * size, size};
}

glm::vec2 canvasSizeOf(const Object& object, glm::vec2 screenSize) {
    for (const Object* o = &object; o; o = o->parentObject())
        if (const Canvas* canvas = o->getComponent<Canvas>()) {
            const float scale = canvas->scaleFor(screenSize);
            return scale > 0.0f ? screenSize / scale : screenSize;
        }
    return screenSize;
}

} // namespace

glm::vec2 MoneyEffect::CanvasPoint(const Object& object, glm::vec2 screenSize) {
    const Placed placed = placedOn(object, canvasSizeOf(object, screenSize));
    const UiRect* r = object.getComponent<UiRect>();
    return placed.min + (r ? r->pivot : glm::vec2(0.5f)) * placed.size;
}

void MoneyEffect::StartEffect() {
    MoveTranform = MoneyPos;
    Random* random = world() ? engine().services().random : nullptr;
    // With Speed 0.12 the share falls between 0.12 and 0.144; without a random service it is
    // exactly Speed.
    realSpeed = Speed * (random ? random->range(1.0f, 1.2f) : 1.0f);
    if (MoneyNode) {
        MoneyNode->node().setLocalPosition(glm::vec3(0.0f));
        if (UiRect* r = MoneyNode->getComponent<UiRect>())
            r->anchoredPosition = glm::vec2(0.0f);
    }
    object().setActive(true);
}

void MoneyEffect::SetPos() {
    MoveTranform = MainMoneyPosPanel;
}

void MoneyEffect::physicsStep(float) {
    if (!MoneyNode || !MoveTranform)
        return;
    UiRect* r = MoneyNode->getComponent<UiRect>();
    if (!r)
        return;
    const glm::vec2 screen(engine().input().screenSize());
    const glm::vec2 at = CanvasPoint(*MoneyNode, screen);
    const glm::vec2 target = CanvasPoint(*MoveTranform, screen);
    // The clamp keeps a step from overshooting the target.
    const glm::vec2 step = (target - at) * std::clamp(realSpeed, 0.0f, 1.0f);
    r->anchoredPosition += step;
    // The distance is the one left after this step, and only the counter ends the flight; at the
    // scatter point the coin stays shown.
    if (MoveTranform.get() == MainMoneyPosPanel.get() && glm::length(target - at - step) < kArrived)
        object().setActive(false);
}

} // namespace tv

/*
 * Routes pointer events to buttons, sliders and play-area surfaces, and turns the laid-out
 * interface into a draw list. A press searches the node list once and records its taker in
 * target_, along with button_, slider_ or surfaces_; later drags and the release go by that record
 * until endGesture clears it. layout_ holds the node list between events and is dropped before a
 * click, slider or surface handler runs, because the handler may change the interface. Drawing
 * does not use that cache: buildDrawList makes a fresh layout after the update.
 */
#include "platform/ui/UiSystem.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateLabels.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

glm::vec2 screenOf(const Engine& engine) {
    return glm::vec2(engine.input().screenSize());
}

bool takesPresses(const UiNode& node) {
    if (!node.blocksInput)
        return false;
    const Image* image = node.object->getComponent<Image>();
    if (image && image->enabled() && image->raycastTarget)
        return true;
    const Label* label = node.object->getComponent<Label>();
    return label && label->enabled() && label->raycastTarget;
}

bool blocksAll(const UiNode& node) {
    const Image* image = node.object->getComponent<Image>();
    return image && image->enabled() && image->raycastTarget && image->blocksAll && node.blocksInput;
}

// Where the node's rectangle lands on screen for a DrawItem2D, which turns
// an axis-aligned rectangle about its pivot.
void placeItem(const UiNode& node, DrawItem2D& item) {
    const glm::vec2 size = node.rect.size() * glm::abs(node.scale);
    const glm::vec2 localPivot = node.rect.min + node.pivot * node.rect.size();
    const glm::vec2 pivot = glm::vec2(node.toScreen * glm::vec3(localPivot, 1.0f));
    item.min = pivot - node.pivot * size;
    item.max = item.min + size;
    item.pivot = node.pivot;
    item.rotationDegrees = node.rotationDegrees;
}

// The tint's own alpha counts too: colour alpha 0.8, tint alpha 0.5 and node alpha 0.5 give 0.2.
glm::vec4 shade(glm::vec4 color, const UiNode& node) {
    color *= node.tint;
    color.a *= node.alpha;
    return color;
}

} // namespace

UiHit hitTest(const std::vector<UiNode>& nodes, glm::vec2 point) {
    UiHit hit;
    // Blockers are looked for first and without testing the point, so neither their size nor their
    // place in the drawing order matters.
    for (const UiNode& node : nodes)
        if (blocksAll(node)) {
            hit.taken = true;
            hit.blockedAll = true;
            hit.graphic = node.object;
            return hit;
        }
    // Later nodes are drawn on top, so the search runs backwards and the first graphic under the
    // point ends it, even when no control is found for it.
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& node = nodes[static_cast<size_t>(i)];
        if (!takesPresses(node) || !node.contains(point))
            continue;
        hit.taken = true;
        hit.graphic = node.object;
        // Climbs by parent index until it goes below 0. A disabled control is passed over, but an
        // enabled one that is not interactable still ends the climb, so its press never reaches a
        // control further up.
        for (int at = i; at >= 0; at = nodes[static_cast<size_t>(at)].parent) {
            const UiNode& n = nodes[static_cast<size_t>(at)];
            if (Button* b = n.object->getComponent<Button>(); b && b->enabled()) {
                hit.button = b;
                hit.handlerNode = at;
                hit.interactable = b->interactable && n.interactable;
                break;
            }
            if (Slider* s = n.object->getComponent<Slider>(); s && s->enabled()) {
                hit.slider = s;
                hit.handlerNode = at;
                hit.interactable = s->interactable && n.interactable;
                break;
            }
        }
        return hit;
    }
    return hit;
}

void UiSystem::beginFrame(Engine& engine) {
    std::vector<PointerEvent> events = engine.input().takePointerEvents();
    World* world = engine.world();
    if (!world)
        return;
    routingFrame_ = true;
    // Dropped at both ends of the routing: nodes from before this frame are stale, and the updates
    // that follow may change the objects these describe.
    layout_.reset();
    for (const PointerEvent& e : events)
        routePointer(*world, screenOf(engine), e);
    routingFrame_ = false;
    layout_.reset();
}

// While a layout is held, both arguments are ignored, so layout_ must be reset before asking for
// another world or size. The returned reference is valid only until the next reset.
const std::vector<UiNode>& UiSystem::laidOut(World& world, glm::vec2 screenSize) {
    if (!layout_)
        layout_ = layoutInterface(world, screenSize, projection_);
    return *layout_;
}

void UiSystem::afterUpdate(Engine& engine) {
    if (willDraw_ && !willDraw_()) {
        drawList_.clear();
        return;
    }
    if (World* world = engine.world())
        buildDrawList(*world, screenOf(engine));
    else
        drawList_.clear();
}

void UiSystem::worldUnloading(World&) {
    endGesture();
    drawList_.clear();
}

// Also used when a world unloads, where the gesture ends with no release or click delivered.
void UiSystem::endGesture() {
    if (Button* b = button_.get())
        b->pressed_ = false;
    target_ = Target::None;
    button_ = nullptr;
    slider_ = nullptr;
    surfaces_.clear();
}

void UiSystem::routePointer(World& world, glm::vec2 screenSize, const PointerEvent& event) {
    // Called from outside a frame, the interface may have changed since the last event.
    if (!routingFrame_)
        layout_.reset();
    if (event.phase == PointerPhase::Down) {
        // A press without the release of the one before: close that one first.
        if (target_ != Target::None)
            routePointer(world, screenSize, {PointerPhase::Up, last_.position});
        press(world, screenSize, event);
        last_ = event;
        return;
    }
    last_ = event;
    switch (target_) {
    case Target::None:
    case Target::Taken:
        break;
    case Target::Slider:
        // The release passes through here as well, so the slider ends at the point where the
        // pointer was lifted.
        dragSlider(world, screenSize, event.position);
        break;
    case Target::Button:
        if (Button* b = button_.get()) {
            // Tested anew for each event: sliding off the button, or another graphic covering it,
            // lifts it, and dragging back presses it again.
            const UiHit hit = hitTest(laidOut(world, screenSize), event.position);
            const bool over = hit.button == b && hit.interactable;
            b->pressed_ = over && event.phase == PointerPhase::Drag;
            if (over && event.phase == PointerPhase::Up) {
                // The gesture is closed before the handler runs, so a handler that routes events
                // itself starts from an idle state. tapSound is copied beforehand because the
                // handler may destroy the button.
                endGesture();
                if (b->onClick) {
                    const bool tap = b->tapSound;
                    layout_.reset();
                    b->onClick();
                    // After the handler, so that switching the sound on is heard and off is not.
                    AudioService* audio = world.engine().services().audio;
                    if (tap && audio)
                        audio->play(sounds::kTap);
                }
                return;
            }
        }
        break;
    case Target::Surfaces:
        layout_.reset();
        for (const Ref<PointerSurface>& s : surfaces_) {
            if (!s || !s->isActiveAndEnabled())
                continue;
            if (event.phase == PointerPhase::Drag)
                s->onDrag(event);
            else
                s->onPointerUp(event);
        }
        break;
    }
    if (event.phase == PointerPhase::Up)
        endGesture();
}

// Expects target_ to be None and surfaces_ empty, which routePointer ensures by closing an
// unfinished gesture first.
void UiSystem::press(World& world, glm::vec2 screenSize, const PointerEvent& event) {
    const UiHit hit = hitTest(laidOut(world, screenSize), event.position);
    if (hit.taken) {
        target_ = Target::Taken;
        if (hit.button && hit.interactable) {
            target_ = Target::Button;
            button_ = hit.button;
            hit.button->pressed_ = true;
        } else if (hit.slider && hit.interactable) {
            target_ = Target::Slider;
            slider_ = hit.slider;
            // The value jumps to the pressed point at once, without waiting for a drag.
            dragSlider(world, screenSize, event.position);
        }
        return;
    }
    // The surfaces are all collected before the first handler runs, so one created by a handler
    // gets no part of this gesture.
    target_ = Target::Surfaces;
    layout_.reset();
    // Objects remember whether they hold a surface, so a press after the
    // first one casts no components of the many objects that hold none.
    for (const auto& o : world.objects()) {
        if (!o->getComponent<PointerSurface>())
            continue;
        for (PointerSurface* s : o->getComponents<PointerSurface>())
            if (s->isActiveAndEnabled())
                surfaces_.emplace_back(s);
    }
    // Handlers may change the world; each surface is asked while it lives.
    for (const Ref<PointerSurface>& s : std::vector<Ref<PointerSurface>>(surfaces_))
        if (s && s->isActiveAndEnabled())
            s->onPointerDown(event);
}

void UiSystem::dragSlider(World& world, glm::vec2 screenSize, glm::vec2 position) {
    Slider* slider = slider_.get();
    if (!slider)
        return;
    for (const UiNode& node : laidOut(world, screenSize)) {
        if (node.object != &slider->object())
            continue;
        const float width = node.rect.size().x;
        // A rectangle without width would divide by zero, and a transform collapsed by zero scale
        // has no inverse.
        if (width <= 0.0f || std::abs(glm::determinant(node.toScreen)) < 1e-12f)
            return;
        const glm::vec2 local = glm::vec2(glm::inverse(node.toScreen) * glm::vec3(position, 1.0f));
        // With the left edge at 100 and width 400, a local x of 200 gives 0.25, and 50 is clamped
        // to 0.
        const float value = std::clamp((local.x - node.rect.min.x) / width, 0.0f, 1.0f);
        // The slider's handlers may change the interface.
        layout_.reset();
        // The reset has destroyed the nodes being looped over, so only the copied value is used
        // and the function must return straight after.
        slider->setNormalizedValue(value);
        return;
    }
}

void UiSystem::buildDrawList(World& world, glm::vec2 screenSize) {
    drawList_.clear();
    for (const UiNode& node : layoutInterface(world, screenSize, projection_)) {
        // Only drawing is skipped here; hitTest does not look at alpha.
        if (node.alpha <= 0.0f)
            continue;
        if (const Image* image = node.object->getComponent<Image>(); image && image->enabled()) {
            DrawItem2D item;
            placeItem(node, item);
            const Sprite& sprite = image->sprite;
            // A texture wins over an icon when a sprite has both.
            item.kind = sprite.texture              ? DrawItem2D::Kind::Texture
                        : sprite.icon != Icon::None ? DrawItem2D::Kind::Icon
                                                    : DrawItem2D::Kind::Rect;
            item.icon = sprite.icon;
            item.texture = sprite.texture;
            // A radius is a single number, so it follows the vertical scale alone: 20 at uiScale
            // 0.5 and scale.y 1.5 gives 15. The font size below does the same.
            item.cornerRadius = sprite.cornerRadius * node.uiScale * std::abs(node.scale.y);
            item.color = shade(image->color * sprite.color, node);
            item.fill = image->fillMethod;
            item.fillAmount = image->fillAmount;
            if (item.color.a > 0.0f)
                drawList_.add(item);
        }
        if (const Label* label = node.object->getComponent<Label>(); label && label->enabled()) {
            const RichText& rich = label->parsed();
            if (rich.text.empty())
                continue;
            DrawItem2D item;
            placeItem(node, item);
            item.kind = DrawItem2D::Kind::Text;
            item.color = shade(label->color, node);
            item.text = rich.text;
            // A run with its own colour replaces the label's colour, alpha included, but still
            // takes the node's tint and alpha.
            for (const RichTextRun& run : rich.runs)
                item.colorRuns.push_back({run.start, run.color ? shade(*run.color, node) : item.color});
            item.fontSize = label->fontSize * node.uiScale * std::abs(node.scale.y);
            item.align = label->align;
            drawList_.add(item);
        }
    }
    if (const ImmediateLabels* labels = world.findSystem<ImmediateLabels>())
        labels->appendTo(drawList_);
}

} // namespace tv

/*
 * Builds interface objects in a world and arranges the counters along the top edge. The creation
 * helpers stack on one another: a node gains a rectangle, then an image or label, and buttons are
 * assembled from a panel, its lip, an icon and a caption. Positions are offsets from an anchor,
 * with y growing downwards. The top bar pass creates nothing; it moves objects already referenced
 * by the controllers, so it has to run once those references are filled.
 */
#include "worlds/WorldLayout.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "profile/HeartSystemModule.h"
#include "ui/UiController.h"

#include <algorithm>

namespace tv {

Object* Layout::node(const std::string& name, Object* parent, bool active) {
    // A null parent is allowed and is passed on as a null node.
    Object* o = world_.createObject(name, parent ? &parent->node() : nullptr);
    o->setActive(active);
    return o;
}

Object* Layout::rect(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, bool active) {
    Object* o = node(name, parent, active);
    o->addComponent<UiRect>()->place(anchor, position, size);
    return o;
}

Label* Layout::label(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                     float fontSize) {
    // This shorter overload fixes the box at 360 by 90 and leaves colour and alignment at the
    // Label defaults.
    Label* l = rect(name, parent, anchor, position, {360.0f, 90.0f})->addComponent<Label>();
    l->fontSize = fontSize;
    return l;
}

Label* Layout::label(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, float fontSize, glm::vec4 color, TextAlign align) {
    Label* l = rect(name, parent, anchor, position, size)->addComponent<Label>();
    l->fontSize = fontSize;
    l->color = color;
    l->align = align;
    return l;
}

Object* Layout::screen(const std::string& name, Object* parent, glm::vec4 color, bool active) {
    Object* o = node(name, parent, active);
    o->addComponent<UiRect>()->stretch();
    o->addComponent<Image>()->color = color;
    return o;
}

Object* Layout::fade(const std::string& name, Object* canvas, float from, float to) {
    Object* o = screen(name, canvas, {0.0f, 0.0f, 0.0f, 1.0f}, false);
    // A fade out ends in a rebuild or a world load: no press may start
    // anything on the screen that is going. A fade in shows a screen that is
    // ready, and the player's first tap on it must not be lost.
    Image* image = o->getComponent<Image>();
    // Going from 0 to 1 takes the blocking branch; going from 1 to 0, or between equal values,
    // lets presses through.
    if (to > from)
        image->blocksAll = true;
    else
        image->raycastTarget = false;
    o->addComponent<Animation>()->addClip(AnimationClip::fade(from, to, 0.4f));
    return o;
}

Image* Layout::panel(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, float cornerRadius, bool active) {
    Image* image = rect(name, parent, anchor, position, size, active)->addComponent<Image>();
    image->color = color;
    image->sprite.cornerRadius = cornerRadius;
    return image;
}

Image* Layout::icon(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position, float size,
                    Icon which, glm::vec4 color, bool active) {
    Image* image = rect(name, parent, anchor, position, {size, size}, active)->addComponent<Image>();
    image->sprite.icon = which;
    image->color = color;
    // Icons decorate; the control or panel under them takes the press.
    image->raycastTarget = false;
    return image;
}

Button* Layout::menuSwitch(const std::string& name, Object* parent, glm::vec2 position, Icon which,
                           const std::string& offMarkName, Ref<Object>& offMark,
                           std::function<void()> onClick) {
    // With no caption, button() centres the icon at 130 * 0.62 = 80.6 units.
    Button* control = button(name, parent, {0.0f, 0.0f}, position, {130.0f, 130.0f}, palette::kPill, which,
                             "", std::move(onClick));
    // The cross is a child of the control, so it moves with it, and sits 24 units right of and
    // below the centre. As an icon it takes no presses, so a tap on it still reaches the switch.
    offMark = &icon(offMarkName, &control->object(), {0.5f, 0.5f}, {24.0f, 24.0f}, 70.0f, Icon::Cross,
                    palette::kRed, false)
                   ->object();
    return control;
}

Button* Layout::button(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, glm::vec4 color, Icon which, const std::string& caption,
                       std::function<void()> onClick, bool active) {
    // The radius follows the height up to a cap: a height of 150 gives 54, and from about 178
    // upwards it stays at 64.
    const float radius = std::min(size.y * 0.36f, 64.0f);
    Image* face = panel(name, parent, anchor, position, size, color, radius, active);
    Object* o = &face->object();
    // The first child is a darker band along the bottom that gives the control its pressable depth.
    const float band = size.y * 0.12f;
    // The lip is narrowed by 0.6 of the radius at each end to keep it off the rounded corners. Its
    // alpha is forced to 1, so it is opaque even under a translucent face.
    Image* lip = panel(name + "Lip", o, {0.5f, 1.0f}, {0.0f, -band * 0.5f}, {size.x - 1.2f * radius, band},
                       glm::vec4(glm::vec3(color) * 0.78f, 1.0f), band * 0.5f);
    // Without this the lip would take presses meant for the face, which carries the Button.
    lip->raycastTarget = false;
    const bool hasCaption = !caption.empty();
    // Narrow controls stack the icon over the caption; wide ones set them side by side.
    const bool stacked = hasCaption && which != Icon::None && size.x < 2.6f * size.y;
    if (which != Icon::None) {
        glm::vec2 at{0.0f};
        float iconSize = size.y * 0.62f;
        if (stacked) {
            iconSize = size.y * 0.5f;
            at = {0.0f, -size.y * 0.16f};
        } else if (hasCaption) {
            // For 500 by 150 the icon is 93 wide and centred at -160, so it ends at -113.5.
            at = {-size.x * 0.5f + size.y * 0.6f, 0.0f};
        }
        icon(name + "Icon", o, {0.5f, 0.5f}, at, iconSize, which, palette::kWhite);
    }
    if (hasCaption) {
        glm::vec2 at{0.0f};
        glm::vec2 box{size.x - 30.0f, size.y};
        float fontSize = size.y * 0.4f;
        if (stacked) {
            at = {0.0f, size.y * 0.27f};
            box = {size.x - 20.0f, size.y * 0.4f};
            fontSize = size.y * 0.26f;
        } else if (which != Icon::None) {
            // For 500 by 150 the caption box is 335 wide and centred at 60. It runs from -107.5 to
            // 227.5, clearing the icon on its left and the edge at 250. Change these factors
            // together with the icon's offset above.
            at = {size.y * 0.4f, 0.0f};
            box = {size.x - size.y * 1.1f, size.y};
        }
        label(name + "Txt", o, {0.5f, 0.5f}, at, box, fontSize, palette::kWhite)->setText(caption);
    }
    // The Button goes on the same object as the face image, so the returned control's object is
    // also the parent of the lip, icon and caption.
    Button* b = o->addComponent<Button>();
    b->onClick = std::move(onClick);
    return b;
}

Button* Layout::heldButton(const std::string& holder, const std::string& name, Object* parent,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color, Icon which,
                           const std::string& caption, std::function<void()> onClick, bool active) {
    // Only the holder receives the active flag. The inner button is always created active, so
    // showing the holder is enough to show the control.
    Object* h = rect(holder, parent, anchor, position, size, active);
    return button(name, h, {0.5f, 0.5f}, {0.0f, 0.0f}, size, color, which, caption, std::move(onClick));
}

namespace {

constexpr float kBarY = 80.0f;
constexpr glm::vec2 kPillSize{300.0f, 96.0f};
constexpr float kBarMargin = 36.0f;
constexpr float kBarIcon = 84.0f;

// Puts a counter pill at its place in the bar: the icon at the pill's left
// end, the amount in the rest of it.
void placePill(Object* pill, glm::vec2 anchor, float x) {
    // A null pill is skipped, which lets callers pass the result of parentOf() unchecked.
    if (!pill)
        return;
    if (UiRect* r = pill->getComponent<UiRect>())
        r->place(anchor, {x, kBarY}, kPillSize);
    // Only direct children are placed, and those without a UiRect are left alone.
    for (int i = 0; i < pill->node().childCount(); ++i) {
        Object& child = pill->node().child(i)->object();
        UiRect* r = child.getComponent<UiRect>();
        if (!r)
            continue;
        // Label is tested first, so a child with both components is laid out as the amount.
        // Measured from the pill's left end, the icon covers 6 to 90 and the amount 105 to 291 of
        // the 300 units.
        if (child.getComponent<Label>())
            r->place({0.5f, 0.5f}, {kBarIcon * 0.5f + 6.0f, 0.0f}, {kPillSize.x - kBarIcon - 30.0f, 80.0f});
        else if (child.getComponent<Image>())
            r->place({0.0f, 0.5f}, {kBarIcon * 0.5f + 6.0f, 0.0f}, {kBarIcon, kBarIcon});
    }
}

Object* parentOf(const Label* label) {
    return label ? label->object().parentObject() : nullptr;
}

void placeAt(Object* o, glm::vec2 anchor, glm::vec2 position) {
    // Unlike UiRect::place, this keeps the object's size; a null object or one without a UiRect is
    // ignored.
    if (UiRect* r = o ? o->getComponent<UiRect>() : nullptr) {
        r->anchorMin = r->anchorMax = anchor;
        r->anchoredPosition = position;
    }
}

} // namespace

void layOutTopBar(WorldParts& w) {
    // The pill is positioned by its centre, so 36 + 150 = 186 leaves a 36 unit margin at the
    // screen edge. The premium pill mirrors it with a negative offset.
    const float side = kBarMargin + kPillSize.x * 0.5f;
    if (w.ui) {
        placePill(parentOf(w.ui->MoneyText.get()), {0.0f, 0.0f}, side);
        placePill(parentOf(w.ui->PremMoneyText.get()), {1.0f, 0.0f}, -side);
        // The floating minus labels start just under their counters.
        placeAt(w.ui->MoneyRemoveNode.get(), {0.0f, 0.0f}, {side, kBarY + 90.0f});
        placeAt(w.ui->PremMoneyRemoveNode.get(), {1.0f, 0.0f}, {-side, kBarY + 90.0f});
    }
    if (w.hearts) {
        HeartSystemModule& h = *w.hearts;
        // The pill is found through the first hearts label only, and front() needs the list to be
        // non-empty.
        if (!h.HeartsValueTxt.empty())
            placePill(parentOf(h.HeartsValueTxt.front().get()), {0.5f, 0.0f}, 0.0f);
        // Every timer object goes to the same spot under the hearts pill.
        for (const Ref<Object>& timer : h.HeartsTimerObjects)
            placeAt(timer.get(), {0.5f, 0.0f}, {0.0f, kBarY + 84.0f});
        // The x offset is -150 + 42 + 6 = -102, the centre of the heart icon as placePill() sets
        // it, so the effect sits over that icon. Keep the two formulas in step.
        placeAt(h.HeartsRemoveEffect.get(), {0.5f, 0.0f},
                {-kPillSize.x * 0.5f + kBarIcon * 0.5f + 6.0f, kBarY});
    }
}

} // namespace tv

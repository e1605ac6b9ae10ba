#include "worlds/WorldLayout.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "profile/HeartSystemModule.h"
#include "ui/DestroyAfter.h"
#include "ui/MoneyEffect.h"
#include "ui/UiController.h"

#include <cmath>
#include <string>

namespace tv {

namespace {

using namespace palette;

const glm::vec2 kMid{0.5f, 0.5f};
constexpr int kCoins = 10;
constexpr int kGems = 5;
// Above the heart shop (1), so the coins fly over whatever screen is up.
// Every world gets the no-video panel and the counters' effects here, the
// garage included.
constexpr int kEffectsOrder = 2;
// Where the coins burst from: a little below the middle of the screen, where
// the screens show what they give.
constexpr glm::vec2 kBurstCentre{0.0f, 180.0f};
constexpr float kBurstRadius = 280.0f;

// The counter's icon: the first picture inside the pill that holds the counter.
Object* counterIcon(const Label* counter) {
    Object* pill = counter ? counter->object().parentObject() : nullptr;
    if (!pill)
        return nullptr;
    for (int i = 0; i < pill->node().childCount(); ++i) {
        Object& child = pill->node().child(i)->object();
        if (child.getComponent<Image>() && !child.getComponent<Label>())
            return &child;
    }
    return pill;
}

// A quick swell of the whole counter pill.
Animation* pulseOn(Object* pill, const std::string& name) {
    if (!pill)
        return nullptr;
    AnimationClip clip;
    clip.name = name;
    clip.key(TweenProperty::Scale, 0.0f, glm::vec4(1.0f))
        .key(TweenProperty::Scale, 0.12f, {1.18f, 1.18f, 1.0f, 0.0f}, Ease::OutQuad)
        .key(TweenProperty::Scale, 0.3f, glm::vec4(1.0f), Ease::InOutSine);
    Animation* anim = pill->addComponent<Animation>();
    anim->playOnEnable = false;
    anim->addClip(clip);
    return anim;
}

// The floating "-amount": it drops a little below its counter and to the
// right, clear of the controls under the counter, swelling in and fading
// out, and removes itself.
Object* minusLabelTemplate(Layout& l, Object* templates, const std::string& name, glm::vec4 color) {
    Label* label = l.label(name, templates, kMid, {0.0f, 0.0f}, {320.0f, 80.0f}, 56.0f, color);
    Object* o = &label->object();
    AnimationClip clip;
    clip.name = name;
    clip.tween(TweenProperty::Position, {70.0f, 0.0f, 0.0f, 0.0f}, {70.0f, 70.0f, 0.0f, 0.0f}, 0.0f, 0.9f,
               Ease::OutQuad)
        .tween(TweenProperty::Scale, glm::vec4(0.6f), glm::vec4(1.0f), 0.0f, 0.2f, Ease::OutBack)
        .tween(TweenProperty::Alpha, glm::vec4(1.0f), glm::vec4(0.0f), 0.45f, 0.45f, Ease::InQuad);
    o->addComponent<Animation>()->addClip(clip);
    o->addComponent<DestroyAfter>()->Seconds = 0.9f;
    return o;
}

// One set of coins: each bursts from near the centre to its own point on a
// ring, then flies to the counter's icon.
std::vector<Ref<MoneyEffect>> coins(Layout& l, Object* canvas, const std::string& name, int count, Icon which,
                                    glm::vec4 color, Object* counter, float phase) {
    std::vector<Ref<MoneyEffect>> out;
    Object* holder = l.rect(name + "s", canvas, kMid, kBurstCentre, {0.0f, 0.0f});
    const float pi = 3.14159265f;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        const float angle = phase + 2.0f * pi * static_cast<float>(i) / static_cast<float>(count);
        const glm::vec2 ring{std::cos(angle), std::sin(angle)};
        Object* scatter = l.rect(name + "Pos" + n, holder, kMid, ring * kBurstRadius, {0.0f, 0.0f});
        Object* coin = l.rect(name + n, holder, kMid, ring * 36.0f, {0.0f, 0.0f}, false);
        Image* face = l.icon("MoneyNode", coin, kMid, {0.0f, 0.0f}, 96.0f, which, color);
        MoneyEffect* effect = coin->addComponent<MoneyEffect>();
        effect->MoneyNode = &face->object();
        effect->MoneyPos = scatter;
        effect->MainMoneyPosPanel = counter;
        out.emplace_back(effect);
    }
    return out;
}

void layOutMoneyEffects(Layout& l, UiController& ui, Object* canvas, const TopBarCounters& counters) {
    Object* money = counters.money ? counters.money->object().parentObject() : nullptr;
    Object* prem = counters.premium ? counters.premium->object().parentObject() : nullptr;
    ui.MoneyAnim = pulseOn(money, "MoneyAnim");
    ui.PremMoneyAnim = pulseOn(prem, "PremMoneyAnim");

    // The "-amount" labels float above the fades that follow a purchase.
    for (const Ref<Object>* node : {&ui.MoneyRemoveNode, &ui.PremMoneyRemoveNode})
        if (Object* o = node->get())
            o->node().setParent(&canvas->node());
    Object* templates = l.node("EffectTemplates", nullptr, false);
    ui.EffectMoneyRemove = minusLabelTemplate(l, templates, "EffectMoneyRemove", kRed);
    ui.PremEffectMoneyRemove = minusLabelTemplate(l, templates, "PremEffectMoneyRemove", kPurple);

    ui.moneyEffects =
        coins(l, canvas, "MoneyEffect", kCoins, Icon::Coin, kGold, counterIcon(counters.money), 0.0f);
    ui.PremMoneyEffects =
        coins(l, canvas, "PremMoneyEffect", kGems, Icon::Gem, kPurple, counterIcon(counters.premium), 0.3f);
}

void layOutAdsNedostupnoPanel(Layout& l, UiController& ui, Object* canvas) {
    UiController* controller = &ui;
    Object* panel = l.screen("AdsNedostupnoPanel", canvas, kShade, false);
    ui.AdsNedostupnoPanel = panel;
    Object* card =
        &l.panel("AdsNedostupnoCard", panel, kMid, {0.0f, 0.0f}, {860.0f, 760.0f}, kCard, 56.0f)->object();
    const glm::vec2 top{0.5f, 0.0f};
    Image* badge = l.panel("AdsNedostupnoBadge", card, top, {0.0f, 190.0f}, {220.0f, 220.0f},
                           {0.9f, 0.93f, 0.99f, 1.0f}, 110.0f);
    badge->raycastTarget = false;
    l.icon("AdsNedostupnoIcon", &badge->object(), kMid, {0.0f, 0.0f}, 140.0f, Icon::VideoCamera, kBlue);
    l.icon("AdsNedostupnoCross", &badge->object(), {1.0f, 1.0f}, {-30.0f, -30.0f}, 80.0f, Icon::Cross, kRed);
    l.label("AdsNedostupnoTitle", card, top, {0.0f, 380.0f}, {800.0f, 90.0f}, 62.0f, kInk)
        ->setText("No video right now");
    l.label("AdsNedostupnoLine", card, top, {0.0f, 460.0f}, {800.0f, 60.0f}, 42.0f, kGrey)
        ->setText("Please try again a little later");
    l.button("SetAdsNedostupnoPanel", card, {0.5f, 1.0f}, {0.0f, -120.0f}, {420.0f, 130.0f}, kGreen,
             Icon::None, "OK", [controller] { controller->SetAdsNedostupnoPanel(false); });
}

// The hearts counter opens the heart shop; a small "+" on its end says so.
void layOutHeartControl(Layout& l, HeartSystemModule& hearts, const Label* counter) {
    Object* pill = counter ? counter->object().parentObject() : nullptr;
    if (!pill)
        return;
    HeartSystemModule* module = &hearts;
    Object* control = l.rect("OpenHeartsPanel", pill, kMid, {0.0f, 0.0f}, {0.0f, 0.0f});
    control->getComponent<UiRect>()->stretch();
    control->addComponent<Image>()->color = glm::vec4(0.0f);
    control->addComponent<Button>()->onClick = [module] { module->OpenHeartsPanel(); };
    Image* plus =
        l.panel("OpenHeartsPanelPlus", control, {1.0f, 0.5f}, {6.0f, 0.0f}, {60.0f, 60.0f}, kGreen, 30.0f);
    plus->raycastTarget = false;
    l.label("OpenHeartsPanelPlusTxt", &plus->object(), kMid, {0.0f, -3.0f}, {60.0f, 60.0f}, 52.0f, kWhite)
        ->setText("+");
}

} // namespace

void layOutRewards(Layout& l, WorldParts& w, const TopBarCounters& counters) {
    Object* canvas = l.node("EffectsCanvas");
    canvas->addComponent<Canvas>()->sortOrder = kEffectsOrder;
    layOutAdsNedostupnoPanel(l, *w.ui, canvas);
    layOutMoneyEffects(l, *w.ui, canvas, counters);
    layOutHeartControl(l, *w.hearts, counters.hearts);
}

} // namespace tv

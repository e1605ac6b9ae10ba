/*
 * Builds the prize wheel's two screens, the wheel itself and the card that shows a win, and
 * connects them to a RuletkaModule, which does the spinning and paying. layOutRoulette is the way
 * in: it creates the module, gives it the tuning and its partners, lets the two panel builders
 * fill in its object references, then lifts the counters over the new screens and hooks up the
 * button that opens the wheel. The sector order, the angles and the speeds here form one set with
 * the module's prize table. The interface, game and heart modules must already be in WorldParts.
 */
#include "worlds/WorldLayout.h"

#include "game_flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "profile/HeartSystemModule.h"
#include "roadmap/RuletkaModule.h"
#include "ui/UiController.h"

#include <array>
#include <cmath>
#include <string>

namespace tv {

namespace {

using namespace palette;

// The wheel's data. With this acceleration and braking the top speed of each
// prize stops the wheel in that prize's sector, at least 6 degrees inside
// its edges (tests/worlds/roulette_wheel_test.cpp spins all twelve). A spin
// takes 7.5 to 9.7 seconds.
constexpr float kSpinAcselerate = 0.0745f;
// Together with the acceleration this decides how far a given top speed carries the wheel, so
// changing one of the two shifts where every prize stops.
constexpr float kSpeenTormoz = 0.03f;
// One tick per sector turned.
constexpr int32_t kVibrCounter = 30;
// A full turn divided by the twelve prizes. The sectors are laid at multiples of this, so with
// another prize count they would overlap or leave a gap.
constexpr float kSectorDegrees = 30.0f;
// Sector 0 starts this far clockwise from the wheel's top at rest.
constexpr float kFirstSectorAngle = 7.0f;
// The prize of each sector, clockwise from sector 0: no two neighbours pay
// in the same kind.
constexpr std::array<int, RuletkaModule::kPrizeCount> kSectorPrizes{11, 6, 5, 10, 4, 3, 2, 9, 1, 0, 7, 8};

// Anchors are fractions of the parent with y growing downwards: this one is the middle of the top
// edge, and offsets from it count down the screen.
const glm::vec2 kTop{0.5f, 0.0f};
const glm::vec2 kMid{0.5f, 0.5f};
// The wheel's centre, measured down from the top of the menu. The rim, bulbs, hub and pointer are
// placed from it too, so they move along with it.
constexpr float kWheelY = 960.0f;
// The wheel's diameter. The rings behind it add to it: 880 + 24 = 904 for the inner one and 880 +
// 80 = 960 for the outer.
constexpr float kWheelSize = 880.0f;

// Hearts leave the switch and share the final return, so there is a colour on every path; without
// a default label the compiler can still warn about a kind that is not listed.
glm::vec4 sectorColor(PrizeKind kind) {
    switch (kind) {
    case PrizeKind::PremMoney:
        return {0.88f, 0.84f, 1.0f, 1.0f};
    case PrizeKind::Money:
        return {1.0f, 0.94f, 0.7f, 1.0f};
    case PrizeKind::Hearts:
        break;
    }
    return {1.0f, 0.84f, 0.87f, 1.0f};
}

Icon prizeIcon(PrizeKind kind) {
    switch (kind) {
    case PrizeKind::PremMoney:
        return Icon::Gem;
    case PrizeKind::Money:
        return Icon::Coin;
    case PrizeKind::Hearts:
        break;
    }
    return Icon::Heart;
}

glm::vec4 prizeTint(PrizeKind kind) {
    switch (kind) {
    case PrizeKind::PremMoney:
        return kPurple;
    case PrizeKind::Money:
        return kGold;
    case PrizeKind::Hearts:
        break;
    }
    return kRed;
}

// A panel whose corner radius is half its side comes out as a circle. It lets presses through, as
// it is decoration that may lie over or beside controls.
Image* disc(Layout& l, const std::string& name, Object* parent, glm::vec2 position, float size,
            glm::vec4 color) {
    Image* image = l.panel(name, parent, kTop, position, {size, size}, color, size * 0.5f);
    image->raycastTarget = false;
    return image;
}

// Turns an interface object clockwise, as the player sees it.
void turnClockwise(Object* o, float degrees) {
    // Interface rotation counts anticlockwise as positive, hence the minus sign. It sets the angle
    // outright, so a second call replaces the first.
    o->getComponent<UiRect>()->setRotationDegrees(-degrees);
}

// Sector k is a twelfth of a disc from its start angle, with its prize's
// picture and amount along its middle, read from the rim inwards.
void layOutSector(Layout& l, Object* wheel, int k) {
    const RoulettePrize& prize =
        RuletkaModule::kPrizes[static_cast<size_t>(kSectorPrizes[static_cast<size_t>(k)])];
    // Sector 0 covers 7 to 37 degrees, and sector 11 runs from 337 to 367, which is 7 again,
    // closing the circle.
    const float start = kFirstSectorAngle + kSectorDegrees * static_cast<float>(k);
    const std::string name = "WheelSector" + std::to_string(k);
    Image* sector = l.panel(name, wheel, kMid, {0.0f, 0.0f}, glm::vec2(kWheelSize), sectorColor(prize.Kind),
                            kWheelSize * 0.5f);
    sector->raycastTarget = false;
    sector->fillMethod = FillMethod::Radial;
    // A twelfth of the disc is filled and the whole image is then turned to the start angle, so
    // one full-size picture serves for every sector.
    sector->fillAmount = kSectorDegrees / 360.0f;
    turnClockwise(&sector->object(), start);

    // The face is as large as the wheel and turns about the same centre, so a child placed below
    // its top edge lands on the sector's middle line, at that distance in from the rim.
    Object* face = l.rect(name + "Prize", wheel, kMid, {0.0f, 0.0f}, glm::vec2(kWheelSize));
    const float middle = start + kSectorDegrees * 0.5f;
    turnClockwise(face, middle);
    l.icon(name + "Icon", face, kTop, {0.0f, 105.0f}, 118.0f, prizeIcon(prize.Kind), prizeTint(prize.Kind));
    // The amount runs along the sector's middle, so neighbours never read as
    // one number; turned the way that keeps it upright at rest.
    Label* amount = l.label(name + "Txt", face, kTop, {0.0f, 250.0f}, {170.0f, 72.0f}, 52.0f, kInk);
    amount->setText(prize.Text);
    // Brings the angle into 0 to 360 even if the constants change, since fmod keeps the sign of a
    // negative angle. The text then leans less than 90 degrees from upright: sector 0 has its
    // middle at 22 and ends at 22 - 90 = -68, sector 6 at 202 and ends at 202 + 90 = 292, the same
    // slant.
    const float wrapped = std::fmod(std::fmod(middle, 360.0f) + 360.0f, 360.0f);
    turnClockwise(&amount->object(), wrapped < 180.0f ? -90.0f : 90.0f);
}

// Separator k lies on the edge where sector k starts, so twelve lines bound all twelve sectors.
// Being a child of the wheel, it turns with it.
void layOutSeparator(Layout& l, Object* wheel, int k) {
    const float at = kFirstSectorAngle + kSectorDegrees * static_cast<float>(k);
    Image* line = l.panel("WheelSeparator" + std::to_string(k), wheel, kMid, {0.0f, 0.0f},
                          {8.0f, kWheelSize * 0.5f}, kWhite, 4.0f);
    line->raycastTarget = false;
    UiRect* r = line->object().getComponent<UiRect>();
    // Pinned at the wheel's centre, it reaches up to the rim.
    r->setPivot({0.5f, 1.0f});
    turnClockwise(&line->object(), at);
}

// The pointer over the wheel's top, pointing down into it.
void layOutPointer(Layout& l, Object* menu) {
    Object* pointer =
        l.rect("RuletkaPointer", menu, kTop, {0.0f, kWheelY - kWheelSize * 0.5f - 20.0f}, {150.0f, 150.0f});
    disc(l, "RuletkaPointerCap", pointer, {0.0f, 30.0f}, 70.0f, kGold);
    Image* arrow = l.icon("RuletkaPointerArrow", pointer, kMid, {0.0f, 10.0f}, 150.0f, Icon::Arrow, kRed);
    turnClockwise(&arrow->object(), 90.0f);
}

// The rim's bulbs: all lit at rest, blinking by turns while a spin runs
// and until its prize is claimed.
Animator* layOutBulbs(Layout& l, Object* menu) {
    constexpr int kBulbs = 24;
    constexpr glm::vec4 kLit{1.0f, 0.98f, 0.86f, 1.0f};
    constexpr glm::vec4 kDim{0.6f, 0.42f, 0.2f, 1.0f};
    // The same size as the outer rim, so the bulbs' distance from the top edge is their distance
    // in from the rim: 480 - 26 = 454 from the centre, just clear of the wheel's own radius of
    // 440.
    const glm::vec2 size(kWheelSize + 80.0f);
    Object* bulbs = l.rect("RuletkaBulbs", menu, kTop, {0.0f, kWheelY}, size);
    AnimationClip lit;
    lit.name = "Idle";
    AnimationClip blink;
    blink.name = "Spin";
    blink.loop = true;
    for (int i = 0; i < kBulbs; ++i) {
        const std::string spoke = "RuletkaBulbSpoke" + std::to_string(i);
        const std::string bulb = "RuletkaBulb" + std::to_string(i);
        // Each spoke is a full-size rectangle turned by a further 15 degrees about the centre,
        // which carries the bulb at its top round the rim without any sine or cosine.
        turnClockwise(l.rect(spoke, bulbs, kMid, {0.0f, 0.0f}, size),
                      360.0f / kBulbs * static_cast<float>(i));
        disc(l, bulb, bulbs->findChild(spoke), {0.0f, 26.0f}, 22.0f, kLit);
        // Paths start at the object that holds the animator, so they must match the spoke and bulb
        // names given above.
        const std::string path = spoke + "/" + bulb;
        lit.key(TweenProperty::Color, 0.0f, kLit, Ease::Linear, path);
        // Even and odd bulbs start in opposite states, swap at 0.2 s and are back at 0.4 s, where
        // the loop closes. The number of bulbs has to stay even, or two neighbours would blink in
        // step.
        const bool even = i % 2 == 0;
        blink.key(TweenProperty::Color, 0.0f, even ? kLit : kDim, Ease::Linear, path);
        blink.key(TweenProperty::Color, 0.2f, even ? kDim : kLit, Ease::Step, path);
        blink.key(TweenProperty::Color, 0.4f, even ? kLit : kDim, Ease::Step, path);
    }
    Animator* animator = bulbs->addComponent<Animator>();
    animator->addState("Idle", lit);
    animator->addState("Spin", blink);
    // Both transitions hang on the one flag, Spin: true leads to the blinking, false back to the
    // steady light.
    animator->addTransition({}, "Spin", "Spin", true);
    animator->addTransition({}, "Idle", "Spin", false);
    return animator;
}

Object* layOutWheelPanel(Layout& l, WorldParts& w, RuletkaModule& r) {
    // The button handlers run long after this function has returned, so they copy this pointer;
    // the module has to live as long as the buttons.
    RuletkaModule* module = &r;
    Object* menu = l.screen("RuletkaMenu", w.canvas, {0.15f, 0.1f, 0.34f, 1.0f}, false);
    r.RuletkaMenu = menu;
    l.label("RuletkaTitle", menu, kTop, {0.0f, 300.0f}, {700.0f, 130.0f}, 92.0f, kGold)
        ->setText("LUCKY WHEEL");
    l.button("CloseRoulet", menu, {1.0f, 0.0f}, {-110.0f, 300.0f}, {130.0f, 130.0f}, kRed, Icon::Cross, "",
             [module] { module->CloseRoulet(); });
    // Beside the pointer over the wheel's top, not under it.
    Image* tickets = l.panel("RuletkaTickets", menu, kTop, {-330.0f, 410.0f}, {260.0f, 90.0f}, kPill, 45.0f);
    tickets->raycastTarget = false;
    l.icon("RuletkaTicketsIcon", &tickets->object(), {0.0f, 0.5f}, {62.0f, 0.0f}, 84.0f, Icon::Ticket, kGold);
    r.TicketTxt =
        l.label("TicketTxt", &tickets->object(), kMid, {40.0f, 0.0f}, {150.0f, 80.0f}, 58.0f, kWhite);

    // Later siblings are drawn over earlier ones, so the order from here on is the stacking: rims,
    // bulbs, wheel, hub, pointer. Only SpinCircle and its children turn; the others are its
    // siblings and stay put.
    disc(l, "RuletkaRim", menu, {0.0f, kWheelY}, kWheelSize + 80.0f, {0.95f, 0.66f, 0.16f, 1.0f});
    disc(l, "RuletkaRimInner", menu, {0.0f, kWheelY}, kWheelSize + 24.0f, {0.36f, 0.2f, 0.6f, 1.0f});
    r.RouletAnimator = layOutBulbs(l, menu);

    Object* wheel = l.rect("SpinCircle", menu, kTop, {0.0f, kWheelY}, glm::vec2(kWheelSize));
    r.SpinCircle = wheel;
    for (int k = 0; k < RuletkaModule::kPrizeCount; ++k)
        layOutSector(l, wheel, k);
    // A second loop, because a line straddles two sectors and the next sector laid would cover
    // half of it.
    for (int k = 0; k < RuletkaModule::kPrizeCount; ++k)
        layOutSeparator(l, wheel, k);

    disc(l, "RuletkaHub", menu, {0.0f, kWheelY}, 190.0f, {0.95f, 0.66f, 0.16f, 1.0f});
    Image* hub = disc(l, "RuletkaHubInner", menu, {0.0f, kWheelY}, 150.0f, kWhite);
    l.icon("RuletkaHubStar", &hub->object(), kMid, {0.0f, 0.0f}, 110.0f, Icon::Star, kGold);
    layOutPointer(l, menu);

    r.SpinButton = l.button("SpeedTicket", menu, kTop, {-245.0f, 1590.0f}, {450.0f, 190.0f}, kGreen,
                            Icon::Ticket, "SPIN", [module] { module->SpeedTicket(); });
    l.button("SpeedReward", menu, kTop, {245.0f, 1590.0f}, {450.0f, 190.0f}, kBlue, Icon::VideoCamera,
             "FREE SPIN", [module] { module->SpeedReward(); });
    return menu;
}

void layOutPrizePanel(Layout& l, WorldParts& w, RuletkaModule& r) {
    RuletkaModule* module = &r;
    Object* panel = l.screen("RewardMenu", w.canvas, kShade, false);
    r.RewardMenu = panel;
    Object* card =
        &l.panel("RewardMenuCard", panel, kMid, {0.0f, 0.0f}, {820.0f, 1040.0f}, kCard, 60.0f)->object();
    l.label("RewardMenuTitle", card, kTop, {0.0f, 130.0f}, {760.0f, 120.0f}, 96.0f, kInk)
        ->setText("YOU WON!");
    disc(l, "RewardMenuGlow", card, {0.0f, 400.0f}, 420.0f, {1.0f, 0.95f, 0.76f, 1.0f});
    const std::array<PrizeKind, 3> pictures{PrizeKind::PremMoney, PrizeKind::Money, PrizeKind::Hearts};
    // The position in PrizeImages follows the list above: 0 is the gem, 1 the coin, 2 the heart.
    // All three lie on the same spot, so no more than one should show at a time.
    for (size_t i = 0; i < pictures.size(); ++i)
        r.PrizeImages.push_back(&l.icon("PrizeImages" + std::to_string(i), card, kTop, {0.0f, 400.0f}, 300.0f,
                                        prizeIcon(pictures[i]), prizeTint(pictures[i]), false)
                                     ->object());
    r.PrizeText = l.label("PrizeText", card, kTop, {0.0f, 700.0f}, {700.0f, 150.0f}, 130.0f, kInk);
    l.button("GetReward", card, {0.5f, 1.0f}, {0.0f, -120.0f}, {560.0f, 170.0f}, kGreen, Icon::None, "CLAIM",
             [module] { module->GetReward(); });
}

// The counters stay above the wheel, so a prize's count-up shows.
void raiseTopBar(WorldParts& w) {
    // Makes the object the last of its siblings and so the topmost. A null object or one without a
    // parent is passed over, which lets a counter be absent.
    const auto raise = [](Object* o) {
        if (o && o->node().parent())
            o->node().setSiblingIndex(o->node().parent()->childCount());
    };
    UiController& ui = *w.ui;
    // The label's parent is raised, not the label, so that the whole counter comes along.
    raise(ui.MoneyText ? ui.MoneyText->object().parentObject() : nullptr);
    raise(ui.PremMoneyText ? ui.PremMoneyText->object().parentObject() : nullptr);
    HeartSystemModule& h = *w.hearts;
    if (!h.HeartsValueTxt.empty() && h.HeartsValueTxt.front())
        raise(h.HeartsValueTxt.front()->object().parentObject());
    if (!h.HeartsTimerObjects.empty())
        raise(h.HeartsTimerObjects.front().get());
}

} // namespace

void layOutRoulette(Layout& l, WorldParts& w, Button& openControl) {
    RuletkaModule* r = l.node("RuletkaModule")->addComponent<RuletkaModule>();
    r->SpinAcselerate = kSpinAcselerate;
    r->SpeenTormoz = kSpeenTormoz;
    r->VibrCounter = kVibrCounter;
    r->uiController = w.ui;
    r->gameController = w.game;
    r->heartSystemModule = w.hearts;
    // Taken over at this moment, so the interface's own reference must have been set before this
    // layout runs.
    r->RuletkaNotific = w.ui->RuletkaNotific;
    layOutWheelPanel(l, w, *r);
    layOutPrizePanel(l, w, *r);
    // Has to follow both panels: a screen added afterwards would be on top of the counters again.
    raiseTopBar(w);
    openControl.onClick = [r] { r->OpenRoulet(); };
    w.game->ruletkaModule = r;
}

} // namespace tv

#include "worlds/PlayHudLayout.h"

#include "driving/PathController.h"
#include "levels/LevelFile.h"
#include "platform/core/Object.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "ui/UiController.h"
#include "worlds/WorldLayout.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kMid{0.5f, 0.5f};
constexpr glm::vec2 kBottomRight{1.0f, 1.0f};
constexpr float kSlot = 116.0f;
constexpr float kSlotGap = 22.0f;
// The move discs' row: a longer row shrinks to this width.
constexpr float kCheckListsY = 380.0f;
constexpr float kCheckListsWidth = 960.0f;
// The banners sit just under the discs, above the band the lot is framed in.
constexpr float kBannerY = 525.0f;
constexpr glm::vec2 kBannerSize{560.0f, 150.0f};
// The level label, the leave control and the undo control.
constexpr float kLabelY = 262.0f;
constexpr glm::vec2 kLabelSize{400.0f, 96.0f};
constexpr glm::vec2 kUndoAt{-170.0f, -260.0f};
constexpr glm::vec2 kUndoSize{230.0f, 230.0f};
// The drag hint stands under the lot, in the band the undo control takes.
constexpr glm::vec2 kHintAt{0.0f, -235.0f};
constexpr glm::vec2 kHintSize{900.0f, 330.0f};

// The width of a row of `slots` discs and the size of each disc.
std::pair<float, float> checkListSize(int slots) {
    const float natural = static_cast<float>(slots) * kSlot + static_cast<float>(slots - 1) * kSlotGap;
    const float shrink = std::min(1.0f, kCheckListsWidth / natural);
    return {natural * shrink, kSlot * shrink};
}

// A round mark filling its slot: a coloured disc with a white icon.
void mark(Layout& l, Object* slot, const std::string& name, glm::vec4 color, Icon which, float size) {
    Image* disc = l.panel(name, slot, kMid, {0.0f, 0.0f}, {size, size}, color, size * 0.5f, false);
    disc->raycastTarget = false;
    l.icon(name + "Icon", &disc->object(), kMid, {0.0f, 0.0f}, size * 0.66f, which, palette::kWhite);
    Animation* pop = disc->object().addComponent<Animation>();
    pop->addClip(AnimationClip::popIn(0.25f, name + "Pop"));
}

void layOutCheckLists(Layout& l, UiController& ui, Object* hud, int lists) {
    Object* parent = l.rect("CheckLists", hud, kTop, {0.0f, kCheckListsY}, {kCheckListsWidth, kSlot});
    ui.CheckLists = parent;
    for (int k = 0; k < lists; ++k) {
        const int slots = k + 1;
        const auto [width, size] = checkListSize(slots);
        const float gap =
            slots > 1 ? (width - static_cast<float>(slots) * size) / static_cast<float>(slots - 1) : 0.0f;
        Object* list =
            l.rect("CheckList" + std::to_string(k), parent, kMid, {0.0f, 0.0f}, {width, size}, false);
        list->addComponent<Animation>()->addClip(AnimationClip::popIn(0.3f, "CheckListPop"));
        for (int s = 0; s < slots; ++s) {
            const float x = -width * 0.5f + size * 0.5f + static_cast<float>(s) * (size + gap);
            Image* slot = l.panel("CheckSlot" + std::to_string(s), list, kMid, {x, 0.0f}, {size, size},
                                  palette::kPill, size * 0.5f);
            slot->raycastTarget = false;
            // Child 0 is the tick, child 1 the cross.
            mark(l, &slot->object(), "SuccessMark", palette::kGreen, Icon::Tick, size);
            mark(l, &slot->object(), "FailureMark", palette::kRed, Icon::Cross, size);
        }
    }
}

// A ribbon that pops in over the lot with one word on it.
Object* banner(Layout& l, Object* hud, const std::string& name, const std::string& text, glm::vec4 color) {
    Image* ribbon =
        l.panel(name, hud, kTop, {0.0f, kBannerY}, kBannerSize, color, kBannerSize.y * 0.5f, false);
    ribbon->raycastTarget = false;
    Label* word = l.label(name + "Label", &ribbon->object(), kMid, {0.0f, 0.0f},
                          kBannerSize - glm::vec2(20.0f), 96.0f, palette::kWhite);
    word->setText(text);
    ribbon->object().addComponent<Animation>()->addClip(AnimationClip::popIn(0.3f, name + "Pop"));
    return &ribbon->object();
}

void layOutBanners(Layout& l, UiController& ui, Object* hud) {
    ui.SucsesfullTxtObject = banner(l, hud, "SucsesfullTxtObject", "Parked!", palette::kGreen);
    ui.OopsTxtObject = banner(l, hud, "OopsTxtObject", "Oops", palette::kOrange);
    ui.FailTxtObject = banner(l, hud, "FailTxtObject", "Fail", palette::kRed);
    ui.CarsOutTxt = banner(l, hud, "CarsOutTxt", "Crashed", palette::kRed);
    ui.TimeIsUpTxt = banner(l, hud, "TimeIsUpTxt", "Time's up", palette::kPurple);
}

// A finger sliding sideways over a double arrow, with the instruction below.
void layOutDragHint(Layout& l, UiController& ui, Object* hud) {
    Object* hint = l.rect("MoveToControl", hud, {0.5f, 1.0f}, kHintAt, kHintSize, false);
    ui.MoveToControl = hint;
    Image* track = l.panel("MoveToControlTrack", hint, kTop, {0.0f, 90.0f}, {560.0f, 26.0f},
                           glm::vec4(1.0f, 1.0f, 1.0f, 0.55f), 13.0f);
    track->raycastTarget = false;
    Image* left =
        l.icon("MoveToControlLeft", hint, kTop, {-310.0f, 90.0f}, 80.0f, Icon::Arrow, palette::kWhite);
    left->object().node().setLocalEulerAngles({0.0f, 0.0f, 180.0f});
    l.icon("MoveToControlRight", hint, kTop, {310.0f, 90.0f}, 80.0f, Icon::Arrow, palette::kWhite);
    l.icon("MoveToControlHand", hint, kTop, {0.0f, 150.0f}, 170.0f, Icon::Hand, palette::kWhite);
    // Below the waiting car, so that the caption never covers its nose.
    Image* pill = l.panel("MoveToControlPill", hint, {0.5f, 1.0f}, {0.0f, 345.0f}, {900.0f, 88.0f},
                          palette::kPill, 44.0f);
    pill->raycastTarget = false;
    l.label("MoveToControlTxt", &pill->object(), kMid, {0.0f, 0.0f}, {880.0f, 80.0f}, 44.0f, palette::kWhite)
        ->setText("Drag sideways to bend the route");
    AnimationClip swing;
    swing.name = "MoveToControlSwing";
    swing.loop = true;
    const std::string hand = "MoveToControlHand";
    swing.key(TweenProperty::Position, 0.0f, {0.0f, 150.0f, 0.0f, 0.0f}, Ease::Linear, hand)
        .key(TweenProperty::Position, 0.6f, {-220.0f, 150.0f, 0.0f, 0.0f}, Ease::InOutSine, hand)
        .key(TweenProperty::Position, 1.8f, {220.0f, 150.0f, 0.0f, 0.0f}, Ease::InOutSine, hand)
        .key(TweenProperty::Position, 2.4f, {0.0f, 150.0f, 0.0f, 0.0f}, Ease::InOutSine, hand);
    hint->addComponent<Animation>()->addClip(swing);
}

// The undo control: a big round button with the price, or "FREE", under it.
void layOutUndo(Layout& l, UiController& ui, Object* hud) {
    UiController* controller = &ui;
    const glm::vec2 size = kUndoSize;
    Button* button = l.heldButton(
        "OtmenaHodaButton", "RewaindLastHod", hud, kBottomRight, kUndoAt, size, palette::kWhite, Icon::Back,
        "", [controller] { controller->RewaindLastHod(); }, false);
    Object* undo = &button->object();
    ui.OtmenaHodaButton = undo->parentObject();
    ui.OtmenaHodaDostupno = Sprite{Icon::None, 0, size.y * 0.36f, palette::kOrange};
    ui.OtmenaHodaNeDostupno = Sprite{Icon::None, 0, size.y * 0.36f, palette::kGrey};
    ui.OtmenaHodaImage = undo->getComponent<Image>();
    ui.OtmenaHodaImage->sprite = ui.OtmenaHodaDostupno;
    if (Image* lip = undo->node().child(0)->object().getComponent<Image>())
        lip->color = glm::vec4(glm::vec3(palette::kOrange) * 0.72f, 1.0f);

    // Price tags sized for prices of up to two, three, four and five digits.
    for (int v = 0; v < 4; ++v) {
        const float width = 170.0f + 36.0f * static_cast<float>(v);
        Image* tag = l.panel("OtmenaCostTextObject" + std::to_string(v), undo, {0.5f, 1.0f}, {0.0f, 40.0f},
                             {width, 76.0f}, palette::kInk, 38.0f, false);
        tag->raycastTarget = false;
        Object* t = &tag->object();
        l.icon("OtmenaCostCoin" + std::to_string(v), t, {0.0f, 0.5f}, {40.0f, 0.0f}, 54.0f, Icon::Coin,
               palette::kGold);
        ui.OtmenaCostTxt.push_back(l.label("OtmenaCostTxt" + std::to_string(v), t, kMid, {28.0f, 0.0f},
                                           {width - 70.0f, 70.0f}, 44.0f, palette::kWhite));
        ui.OtmenaCostTextObject.push_back(t);
    }
    Image* free = l.panel("OtmenaFreeTextObject", undo, {0.5f, 1.0f}, {0.0f, 40.0f}, {170.0f, 76.0f},
                          palette::kGreen, 38.0f, false);
    free->raycastTarget = false;
    l.label("OtmenaFreeTxt", &free->object(), kMid, {0.0f, 0.0f}, {160.0f, 70.0f}, 44.0f, palette::kWhite)
        ->setText("FREE");
    ui.OtmenaFreeTextObject = &free->object();

    // The first-time hint: a bubble to the undo control's left with a finger at it.
    Object* tutorial =
        l.rect("TutorialRewaindButton", hud, kBottomRight, {-560.0f, -270.0f}, {520.0f, 200.0f}, false);
    ui.TutorialRewaindButton = tutorial;
    Image* bubble = l.panel("TutorialRewaindBubble", tutorial, kMid, {-40.0f, 0.0f}, {440.0f, 150.0f},
                            palette::kCard, 40.0f);
    bubble->raycastTarget = false;
    l.label("TutorialRewaindTxt", &bubble->object(), kMid, {0.0f, 0.0f}, {420.0f, 140.0f}, 42.0f,
            palette::kInk)
        ->setText("Undo your last move");
    Image* finger = l.icon("TutorialRewaindHand", tutorial, {1.0f, 0.5f}, {-20.0f, 0.0f}, 130.0f, Icon::Hand,
                           palette::kWhite);
    finger->object().node().setLocalEulerAngles({0.0f, 0.0f, -90.0f});
    AnimationClip nudge;
    nudge.name = "TutorialRewaindNudge";
    nudge.loop = true;
    const std::string hand = "TutorialRewaindHand";
    nudge.key(TweenProperty::Position, 0.0f, {-20.0f, 0.0f, 0.0f, 0.0f}, Ease::Linear, hand)
        .key(TweenProperty::Position, 0.4f, {10.0f, 0.0f, 0.0f, 0.0f}, Ease::OutQuad, hand)
        .key(TweenProperty::Position, 0.8f, {-20.0f, 0.0f, 0.0f, 0.0f}, Ease::InOutSine, hand);
    tutorial->addComponent<Animation>()->addClip(nudge);
}

// The level timer and tries counter are ready for levels that use them.
void layOutCounters(Layout& l, UiController& ui, Object* hud) {
    ui.playmode_TimerTxt =
        l.label("playmode_TimerTxt", hud, kTop, {-300.0f, 250.0f}, {220.0f, 80.0f}, 52.0f, palette::kWhite);
    ui.playmode_TimerTxt->object().setActive(false);
    for (int i = 0; i < 2; ++i) {
        Label* tries = l.label("playmode_CarsParkingTxt" + std::to_string(i), hud, kTop,
                               {300.0f, 250.0f + 80.0f * static_cast<float>(i)}, {220.0f, 80.0f}, 52.0f,
                               palette::kWhite);
        // Hidden before the Animation is added, and playOnEnable is cleared as well, so showing
        // the label does not start the pulse; it has to be played explicitly. Labels and pulses
        // share an index across their two vectors.
        tries->object().setActive(false);
        Animation* pulse = tries->object().addComponent<Animation>();
        pulse->playOnEnable = false;
        pulse->addClip(AnimationClip::popIn(0.25f, "CarsTxtPop"));
        ui.playmode_CarsParkingTxt.push_back(tries);
        ui.CarsTxtAnim.push_back(pulse);
    }
}

} // namespace

Object& layOutPlayHud(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    Object* hud = l.node("PlayMode", w.canvas, false);
    hud->addComponent<UiRect>()->stretch();
    ui.PlayMode = hud;

    Image* header =
        l.panel("LevelTxtPill", hud, kTop, {0.0f, kLabelY}, kLabelSize, palette::kPill, kLabelSize.y / 2);
    header->raycastTarget = false;
    ui.LevelTxt =
        l.label("LevelTxt", &header->object(), kMid, {0.0f, 0.0f}, {380.0f, 90.0f}, 58.0f, palette::kWhite);

    // One list for each car count a level may have, so the HUD does not
    // depend on which levels the catalogue holds (nor read them all).
    layOutCheckLists(l, ui, hud, static_cast<int>(kMaxLevelMoves));
    layOutCounters(l, ui, hud);
    layOutDragHint(l, ui, hud);
    layOutUndo(l, ui, hud);
    layOutBanners(l, ui, hud);
    return *hud;
}

ScreenRect HudZone::rectOn(glm::vec2 screen) const {
    // The canvas scales the reference layout to fit the window.
    const float scale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
    return {anchorMin * screen + offsetMin * scale, anchorMax * screen + offsetMax * scale};
}

std::vector<HudZone> playHudZones(int cars) {
    auto centred = [](const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
        return HudZone{name, anchor, anchor, at - size * 0.5f, at + size * 0.5f};
    };
    const float discs = checkListSize(std::clamp(cars, 1, static_cast<int>(kMaxLevelMoves))).first;
    return {
        // The money, hearts and gem counters across the top, the heart timer under them.
        {"TopBar", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 200.0f}},
        centred("OpenLeavePanel", {0.0f, 0.0f}, {110.0f, 262.0f}, {130.0f, 130.0f}),
        centred("LevelTxtPill", kTop, {0.0f, kLabelY}, kLabelSize),
        centred("CheckLists", kTop, {0.0f, kCheckListsY}, {discs, kSlot}),
        centred("Banners", kTop, {0.0f, kBannerY}, kBannerSize),
        centred("MoveToControl", {0.5f, 1.0f}, kHintAt, kHintSize),
        // The button and the price tag under it.
        {"OtmenaHodaButton", kBottomRight, kBottomRight, kUndoAt - kUndoSize * 0.5f,
         kUndoAt + glm::vec2(kUndoSize.x * 0.5f, kUndoSize.y * 0.5f + 78.0f)},
    };
}

} // namespace tv

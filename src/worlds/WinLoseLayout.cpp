/*
 * Builds the screens that follow a level, for a win, a car being unlocked and a loss, along with
 * the notice for something still locked, and takes the car pictures they show. layOutWinLose is
 * the way in; each builder stores the objects it makes in UiController and points its buttons back
 * at that controller, which decides what shows and when. Several controls share a place because
 * they are alternatives to one another. The car pictures are made last, by cameras that each draw
 * a model set far below the lot into a texture and then switch off.
 */
#include "worlds/WorldLayout.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "ui/CountUp.h"
#include "ui/UiController.h"

#include <string>

namespace tv {

namespace {

using namespace palette;

// Anchors are fractions of the parent with y growing downwards. Offsets from kTop therefore count
// down, and those from kBottom are negative to go up into the card.
const glm::vec2 kMid{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 0.0f};
const glm::vec2 kBottom{0.5f, 1.0f};

// The car pictures do not change while the world lasts: each camera draws
// its picture once and then rests.
class RenderOnce final : public ComponentOf<RenderOnce> {
public:
    // The camera to rest; it sits on the same object as this component.
    Ref<Camera> camera;
    void update(float) override {
        // Waits for a frame that was really drawn. The camera draws only when its picture is
        // shown, which may be long after the start, and switching it off earlier would leave the
        // picture empty. The component then turns itself off as well, so it costs nothing more; a
        // later change to the model will not reach the picture.
        if (camera && camera->framesDrawn() > 0) {
            camera->setEnabled(false);
            setEnabled(false);
        }
    }
    unsigned phases() const override { return kUpdate; }
};

// A layer belongs to a single object and is not handed down, so the whole tree is walked. A wheel
// or window left on its old layer would be missing from the picture, as the camera sees only the
// render layer.
void setLayerDeep(Object& object, int layer) {
    object.setLayer(layer);
    for (int i = 0; i < object.node().childCount(); ++i)
        setLayerDeep(object.node().child(i)->object(), layer);
}

} // namespace

// Rendered far below the lot, out of every other camera's sight.
std::vector<Sprite> makeCarRenders(Layout& l, const GameData& data) {
    // One entry per car, in the order of the game data, so that a car's index finds its picture.
    std::vector<Sprite> renders;
    Sprite fallback;
    fallback.icon = Icon::CarSilhouette;
    for (size_t i = 0; i < data.CarVisualControllers.size(); ++i) {
        const CarVisualController* visual = data.CarVisualControllers[i];
        std::shared_ptr<RenderTarget> target =
            visual ? RenderTarget::create({512, 320}, nullptr, RenderTarget::Depth::Borrowed) : nullptr;
        // Reached both for an empty slot in the data and when no render target could be made. The
        // silhouette takes the entry, as skipping it would shift the pictures of all later cars.
        if (!target) {
            renders.push_back(fallback);
            continue;
        }
        // The cars share one layer, so distance alone keeps them out of each other's pictures: car
        // 0 stands at x = 0, car 1 at 40, car 2 at 80, while the camera is only about 7.5 units
        // from its aim with a narrow view.
        const glm::vec3 spot{40.0f * static_cast<float>(i), -400.0f, 0.0f};
        Object* car = l.world().instantiate(visual->object());
        car->setName("CarRender" + std::to_string(i));
        car->node().setPosition(spot);
        car->node().setEulerAngles({0.0f, 215.0f, 0.0f});
        setLayerDeep(*car, kCarRenderLayer);
        Object* eye = l.node("CarRenderCamera" + std::to_string(i));
        // The offset is the same for every car, so they are all seen from one angle and at one
        // scale; the aim is a little above the ground, at body height.
        eye->node().setPosition(spot + glm::vec3(4.6f, 3.0f, -5.4f));
        eye->node().lookAt(spot + glm::vec3(0.0f, 0.7f, 0.0f));
        Camera* camera = eye->addComponent<Camera>();
        camera->fieldOfView = 34.0f;
        camera->cullingMask = 1u << kCarRenderLayer;
        // Transparent around the car, so a dark tint leaves a clean silhouette.
        camera->clearColor = {0.0f, 0.0f, 0.0f, 0.0f};
        camera->targetTexture = target;
        // Puts off the cost of drawing until a screen shows the picture; RenderOnce then ends it
        // after the first frame.
        camera->onlyWhenShown = true;
        eye->addComponent<RenderOnce>()->camera = camera;
        Sprite picture;
        picture.texture = target->texture();
        renders.push_back(picture);
    }
    return renders;
}

namespace {

// For buttons made by heldButton, which sit inside a holder object of their own. The controller is
// given the holder, so showing or hiding it takes the button along. With a plain button this would
// return the whole card.
Object* holderOf(Button* button) {
    return button->object().parentObject();
}

Object* card(Layout& l, const std::string& name, Object* parent, glm::vec2 position, glm::vec2 size) {
    // Opaque, so the lot does not show through the numbers.
    return &l.panel(name, parent, kMid, position, size, kWhite, 60.0f)->object();
}

Label* text(Layout& l, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
            glm::vec2 size, float fontSize, glm::vec4 color, const std::string& value = {},
            TextAlign align = TextAlign::Center) {
    Label* label = l.label(name, parent, anchor, position, size, fontSize, color, align);
    // An empty value leaves the label as it was made; such labels get their text later, from the
    // controller.
    if (!value.empty())
        label->setText(value);
    return label;
}

void layOutLeaderboard(Layout& l, UiController& ui, Object* parent) {
    Object* board = l.rect("Leaderboard", parent, kTop, {0.0f, 720.0f}, {820.0f, 560.0f});
    // The win clips set Alpha on this object, and the group applies it to all the rows together.
    board->addComponent<UiGroup>();
    const float rowHeight = 104.0f;
    // Counts only the rows of other players, so it falls behind row after the player's: row 3 is
    // entry 2 of NamesLeaderBoard and WinCounterTexts. Those lists end with four entries,
    // PlaceCountersText with five.
    int other = 0;
    for (int row = 0; row < 5; ++row) {
        const bool player = row == 2;
        // Centres the five rows on the board, at -208, -104, 0, 104 and 208. A row is 14 less than
        // the step in height, which leaves the gap between them.
        const float y = -2.0f * rowHeight + rowHeight * static_cast<float>(row);
        const std::string n = std::to_string(row);
        const glm::vec4 face = player ? kGold : glm::vec4{0.93f, 0.95f, 0.99f, 1.0f};
        Object* r = &l.panel(player ? "PlayerRow" : "LeaderRow" + n, board, kMid, {0.0f, y},
                             {player ? 820.0f : 780.0f, rowHeight - 14.0f}, face, 30.0f)
                         ->object();
        Label* place = text(l, "PlaceCountersText" + n, r, {0.0f, 0.5f}, {85.0f, 0.0f}, {150.0f, 70.0f},
                            40.0f, kInk, {}, TextAlign::Left);
        // The player's label goes in too, though it is hidden below, so that an index in this list
        // is still the row number.
        ui.PlaceCountersText.push_back(place);
        if (player) {
            // The player's own place counts down in the place column; the
            // row's counter label would only repeat where the count ends.
            place->object().setActive(false);
            ui.PlayerPlaceTxt = text(l, "PlayerPlaceTxt", r, {0.0f, 0.5f}, {85.0f, 0.0f}, {150.0f, 70.0f},
                                     42.0f, kInk, {}, TextAlign::Left);
            text(l, "PlayerName", r, kMid, {-90.0f, 0.0f}, {300.0f, 70.0f}, 46.0f, kInk, "You",
                 TextAlign::Left);
            l.icon("PlayerRowStar", r, {1.0f, 0.5f}, {-190.0f, 0.0f}, 56.0f, Icon::Star, kWhite);
            ui.PlayerScoreCounterTxt = text(l, "PlayerScoreCounterTxt", r, {1.0f, 0.5f}, {-90.0f, 0.0f},
                                            {120.0f, 70.0f}, 46.0f, kInk, {}, TextAlign::Left);
            continue;
        }
        const std::string k = std::to_string(other++);
        ui.NamesLeaderBoard.push_back(text(l, "NamesLeaderBoard" + k, r, kMid, {-90.0f, 0.0f},
                                           {300.0f, 70.0f}, 40.0f, kInk, {}, TextAlign::Left));
        l.icon("LeaderRowStar" + k, r, {1.0f, 0.5f}, {-190.0f, 0.0f}, 50.0f, Icon::Star, kGold);
        ui.WinCounterTexts.push_back(text(l, "WinCounterTexts" + k, r, {1.0f, 0.5f}, {-90.0f, 0.0f},
                                          {120.0f, 70.0f}, 40.0f, kInk, {}, TextAlign::Left));
    }
}

AnimationClip winClip(const std::string& name, float boardAlpha) {
    // boardAlpha picks what fills the middle of the card: 1 shows the leaderboard and hides the
    // trophy, 0 the reverse.
    AnimationClip clip = AnimationClip::popIn(0.4f, name);
    // The animator sits on the menu, so the pop-in is pointed at the card; otherwise the shade
    // behind it would pop as well. This must come before the two keys below, whose own paths it
    // would overwrite.
    for (Track& track : clip.tracks)
        track.path = "WinCard";
    clip.key(TweenProperty::Alpha, 0.0f, glm::vec4(boardAlpha), Ease::Step, "WinCard/Leaderboard");
    clip.key(TweenProperty::Alpha, 0.0f, glm::vec4(1.0f - boardAlpha), Ease::Step, "WinCard/WinTrophy");
    // Holds the clip to the length of the pop-in, as the end of the state is what starts the
    // reveal of the buttons.
    clip.setLength(0.4f);
    return clip;
}

// The level's money on its badge, with the ticket on every third win, and
// above them the caption, which the extra-money video turns into its amount.
void layOutWinRewards(Layout& l, UiController& ui, Object* panel) {
    ui.RecivedText =
        &text(l, "RecivedText", panel, kTop, {0.0f, 1030.0f}, {600.0f, 56.0f}, 40.0f, kGrey, "LEVEL REWARD")
             ->object();
    // In the same place as the caption above, which it replaces once there is an extra amount to
    // show.
    Object* extra = l.rect("RewardText", panel, kTop, {0.0f, 1030.0f}, {460.0f, 70.0f}, false);
    ui.RewardText = extra;
    // Four backings on one centre, 320, 360, 400 and 440 wide, for the controller to choose from.
    // They are made before the caption, coin and amount so that they lie beneath them.
    for (int i = 0; i < 4; ++i) {
        Image* frame = l.panel("winmenu_RewardTxtObjects" + std::to_string(i), extra, kMid, {0.0f, 0.0f},
                               {320.0f + 40.0f * static_cast<float>(i), 70.0f}, kGreen, 35.0f, false);
        frame->raycastTarget = false;
        ui.winmenu_RewardTxtObjects.push_back(&frame->object());
    }
    text(l, "RewardTextCaption", extra, kMid, {-105.0f, 0.0f}, {170.0f, 60.0f}, 40.0f, kWhite, "EXTRA",
         TextAlign::Right);
    l.icon("RewardTextCoin", extra, kMid, {12.0f, 0.0f}, 56.0f, Icon::Coin, kGold);
    ui.winmenu_RewardTxt.push_back(text(l, "winmenu_RewardTxt", extra, kMid, {128.0f, 0.0f}, {160.0f, 60.0f},
                                        44.0f, kWhite, {}, TextAlign::Left));

    Image* reward1 = l.panel("Reward1Lvl", panel, kTop, {0.0f, 1125.0f}, {360.0f, 110.0f}, kOrange, 55.0f);
    l.icon("Reward1LvlCoin", &reward1->object(), {0.0f, 0.5f}, {70.0f, 0.0f}, 80.0f, Icon::Coin, kGold);
    ui.winmenu_LevelRewardTxt.push_back(
        text(l, "Reward1LvlTxt", &reward1->object(), kMid, {35.0f, 0.0f}, {220.0f, 80.0f}, 60.0f, kWhite));
    ui.Reward1Lvl = &reward1->object();

    // At the same height as Reward1Lvl and wider, to fit the ticket: the two badges are
    // alternatives for one place.
    Image* reward3 =
        l.panel("Reward3Lvl", panel, kTop, {0.0f, 1125.0f}, {520.0f, 110.0f}, kBlue, 55.0f, false);
    Object* badge = &reward3->object();
    l.icon("Reward3LvlCoin", badge, {0.0f, 0.5f}, {70.0f, 0.0f}, 80.0f, Icon::Coin, kGold);
    ui.winmenu_LevelRewardTxt.push_back(
        text(l, "Reward3LvlTxt", badge, kMid, {-60.0f, 0.0f}, {180.0f, 80.0f}, 60.0f, kWhite));
    l.icon("Reward3LvlTicket", badge, kMid, {95.0f, 0.0f}, 80.0f, Icon::Ticket, kWhite);
    text(l, "Reward3LvlTicketTxt", badge, kMid, {185.0f, 0.0f}, {90.0f, 80.0f}, 56.0f, kWhite, "+1");
    ui.Reward3Lvl = badge;
    // Runs after both badges are in the list, so each amount gets its counter and the two lists
    // share an index: 0 for the plain badge, 1 for the one with the ticket.
    for (const Ref<Label>& amount : ui.winmenu_LevelRewardTxt) {
        CountUp* count = amount->object().addComponent<CountUp>();
        count->label = amount.get();
        ui.winmenu_LevelRewardCountUps.emplace_back(count);
    }
}

void layOutWinMenu(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    // The handlers outlive this function, so they copy the pointer; the controller must last as
    // long as the buttons do.
    UiController* controller = w.ui;
    Object* menu = l.screen("WinMenu", w.canvas, kShade, false);
    ui.WinMenu = menu;
    // Clear of the counters along the top edge, with the stars inside the card.
    Object* panel = card(l, "WinCard", menu, {0.0f, 80.0f}, {940.0f, 1640.0f});
    // Lets the card fade as one piece. The clips find the card by its name, WinCard, so renaming
    // it means changing their paths too.
    panel->addComponent<UiGroup>();

    for (int i = 0; i < 3; ++i) {
        // The stars stand at -165, 0 and 165. The middle one is larger and 20 higher: its centre
        // is at 90 and its half height is 80, so it stays 10 inside the card's top edge.
        const float x = 165.0f * static_cast<float>(i - 1);
        const float lift = i == 1 ? 20.0f : 0.0f;
        l.icon("WinStar" + std::to_string(i), panel, kTop, {x, 110.0f - lift}, i == 1 ? 160.0f : 130.0f,
               Icon::Star, kGold);
    }
    text(l, "WinTitle", panel, kTop, {0.0f, 255.0f}, {860.0f, 100.0f}, 76.0f, kInk, "LEVEL COMPLETE!");
    Image* time =
        l.panel("TimeBadge", panel, kTop, {0.0f, 350.0f}, {340.0f, 76.0f}, {0.9f, 0.93f, 0.99f, 1.0f}, 38.0f);
    text(l, "TimeCaption", &time->object(), {0.0f, 0.5f}, {95.0f, 0.0f}, {150.0f, 60.0f}, 36.0f, kGrey,
         "Time");
    ui.TextPlayerTimeBeatTxt = text(l, "TextPlayerTimeBeatTxt", &time->object(), {1.0f, 0.5f}, {-95.0f, 0.0f},
                                    {150.0f, 60.0f}, 40.0f, kInk);
    layOutLeaderboard(l, ui, panel);
    // Before the leaderboard opens (the first levels) a trophy fills its place.
    Object* trophy = l.rect("WinTrophy", panel, kTop, {0.0f, 720.0f}, {560.0f, 520.0f});
    // Needed for the same reason as on the leaderboard: the clips set the trophy's alpha as a
    // whole. Both are centred 720 down the card, and each clip shows one and hides the other.
    trophy->addComponent<UiGroup>();
    Image* disc = l.panel("WinTrophyDisc", trophy, kMid, {0.0f, 0.0f}, {440.0f, 440.0f},
                          {0.93f, 0.95f, 0.99f, 1.0f}, 220.0f);
    disc->raycastTarget = false;
    l.icon("WinTrophyCar", &disc->object(), kMid, {0.0f, 20.0f}, 300.0f, Icon::CarSilhouette, kBlue);
    text(l, "WinTrophyTxt", &disc->object(), kMid, {0.0f, 150.0f}, {400.0f, 60.0f}, 44.0f, kGrey, "PARKED!");

    layOutWinRewards(l, ui, panel);

    // Measured up from the card's bottom, this button covers 235 to 405, while the video button
    // and "No, thanks" below cover 280 to 430 and 160 to 270. It overlaps both, so the controller
    // should show either this one or that pair.
    ui.ContinueButton = holderOf(l.heldButton(
        "ContinueButton", "NextLevel", panel, kBottom, {0.0f, -320.0f}, {620.0f, 170.0f}, kGreen, Icon::Play,
        "NEXT", [controller] { controller->NextLevel(); }, false));
    ui.winmenu_AdsButton = holderOf(l.heldButton(
        "winmenu_AdsButton", "RewardGetX3money", panel, kBottom, {0.0f, -355.0f}, {620.0f, 150.0f}, kBlue,
        Icon::VideoCamera, "x3 REWARD", [controller] { controller->RewardGetX3money(); }, false));
    // Leads to the same NextLevel as the large button; it is the way on for a player who turns the
    // video down.
    ui.winmenu_ContinueButton = holderOf(l.heldButton(
        "winmenu_ContinueButton", "NextLevel", panel, kBottom, {0.0f, -215.0f}, {460.0f, 110.0f}, kGreen,
        Icon::None, "No, thanks", [controller] { controller->NextLevel(); }, false));
    l.button("HomeButton", panel, kBottom, {-200.0f, -85.0f}, {260.0f, 120.0f}, kOrange, Icon::Home, "Home",
             [controller] { controller->HomeButton(); });
    l.button("Restart", panel, kBottom, {200.0f, -85.0f}, {260.0f, 120.0f}, kPurple, Icon::Back, "Retry",
             [controller] { controller->Restart(); });

    Animator* animator = menu->addComponent<Animator>();
    animator->addState("WinMenu", winClip("WinMenu", 1.0f));
    // The same entrance without the leaderboard, with the trophy in its place.
    animator->addState("WinBezliderBorda", winClip("WinBezliderBorda", 0.0f));
    // The way-on controls come in once the card has popped in.
    animator->onStateEnd = [controller](const std::string&) { controller->StartWinMenuReveal(); };
    ui.WinMenuAnimator = animator;
}

// Fixes what the unlock card's buttons have in common: anchored to the bottom edge, inside a
// holder, and returned as that holder.
Object* unlockButton(Layout& l, const std::string& holder, const std::string& name, Object* parent,
                     glm::vec2 position, glm::vec2 size, glm::vec4 color, Icon which,
                     const std::string& caption, std::function<void()> onClick) {
    return holderOf(l.heldButton(holder, name, parent, kBottom, position, size, color, which, caption,
                                 std::move(onClick), false));
}

void layOutUnlockMenu(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    UiController* controller = w.ui;
    Object* menu = l.screen("UnlockMenu", w.canvas, kShade, false);
    ui.UnlockMenu = menu;
    Object* panel = card(l, "UnlockCard", menu, {0.0f, 0.0f}, {940.0f, 1240.0f});
    text(l, "UnlockTitle", panel, kTop, {0.0f, 110.0f}, {860.0f, 100.0f}, 76.0f, kInk, "NEW CAR");
    ui.UnlockHint = &text(l, "UnlockHint", panel, kTop, {0.0f, 195.0f}, {860.0f, 60.0f}, 40.0f, kGrey,
                          "Win levels to unlock it")
                         ->object();

    Image* stage = l.panel("UnlockStage", panel, kTop, {0.0f, 520.0f}, {800.0f, 500.0f},
                           {0.86f, 0.91f, 1.0f, 1.0f}, 50.0f);
    Object* dark =
        l.rect("UnlockCarRenderBlackObject", &stage->object(), kMid, {0.0f, 0.0f}, {760.0f, 475.0f});
    // Two images of the car lie exactly over each other: this one is tinted black, which turns any
    // picture into a dark shape, and the other keeps its colours. At 760 by 475 they have the
    // proportions of the 512 by 320 render, 1.6 to 1, so the car is not stretched.
    ui.UnlockRender1 = dark->addComponent<Image>();
    ui.UnlockRender1->sprite.icon = Icon::CarSilhouette;
    ui.UnlockRender1->color = {0.0f, 0.0f, 0.0f, 0.9f};
    ui.UnlockCarRenderBlackObject = dark;
    Object* shown =
        l.rect("UnlockCarRenderObject", &stage->object(), kMid, {0.0f, 0.0f}, {760.0f, 475.0f}, false);
    ui.UnlockRender2 = shown->addComponent<Image>();
    ui.UnlockRender2->sprite.icon = Icon::CarSilhouette;
    ui.UnlockCarRenderObject = shown;

    Image* track = l.panel("PercentSlider", panel, kTop, {0.0f, 860.0f}, {760.0f, 84.0f},
                           {0.82f, 0.85f, 0.92f, 1.0f}, 42.0f);
    Image* fill = l.panel("PercentSliderFill", &track->object(), {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 84.0f},
                          kGreen, 42.0f);
    UiRect* fillRect = fill->object().getComponent<UiRect>();
    // Fixed to the left end with no width of its own but the full height of the track, so the
    // slider only has to move the right edge: at 25 of 100 it covers a quarter of 760, which is
    // 190.
    fillRect->setPivot({0.0f, 0.5f}).stretch({0.0f, 0.0f}, {0.0f, 1.0f});
    Slider* slider = track->object().addComponent<Slider>();
    slider->setRange(0.0f, 100.0f);
    // It only reports progress; the player cannot drag it.
    slider->interactable = false;
    slider->fillRect = fillRect;
    ui.PercentSlider = slider;
    // 25 % in about a second at 50 steps per second.
    ui.UnlockSliderSpeed = 0.5f;
    // Made after the fill, and so drawn over it.
    ui.PercentText =
        text(l, "PercentText", &track->object(), kMid, {0.0f, 0.0f}, {400.0f, 80.0f}, 52.0f, kInk);

    // Continue covers 65 to 235 above the card's bottom, the other two 155 to 305 and 35 to 135,
    // so it stands in for that pair and should not be shown with it.
    ui.UnlockContinueButton =
        unlockButton(l, "UnlockContinueButton", "ContinueVoid", panel, {0.0f, -150.0f}, {620.0f, 170.0f},
                     kGreen, Icon::Play, "CONTINUE", [controller] { controller->ContinueVoid(); });
    ui.UnlockRewardButton =
        unlockButton(l, "UnlockRewardButton", "RewardUnlockCar", panel, {0.0f, -230.0f}, {620.0f, 150.0f},
                     kBlue, Icon::VideoCamera, "GET IT", [controller] { controller->RewardUnlockCar(); });
    ui.UnlockLoseCarButton =
        unlockButton(l, "UnlockLoseCarButton", "LoseCarVoid", panel, {0.0f, -85.0f}, {420.0f, 100.0f}, kGrey,
                     Icon::None, "Lose it", [controller] { controller->LoseCarVoid(); });

    // A screen of its own with an opaque card, separate from the progress screen, so the
    // controller can switch between the two.
    Object* full = l.screen("FullAnlockMenu", w.canvas, kShade, false);
    ui.FullAnlockMenu = full;
    Object* fullCard = card(l, "FullAnlockCard", full, {0.0f, 0.0f}, {900.0f, 980.0f});
    text(l, "FullAnlockTitle", fullCard, kTop, {0.0f, 110.0f}, {820.0f, 100.0f}, 72.0f, kInk,
         "CAR UNLOCKED!");
    Image* fullStage = l.panel("FullAnlockStage", fullCard, kTop, {0.0f, 420.0f}, {760.0f, 420.0f},
                               {0.86f, 0.91f, 1.0f, 1.0f}, 50.0f);
    fullStage->raycastTarget = false;
    // At 640 by 400 it keeps the render's 1.6 to 1 as well.
    Object* car = l.rect("FullAnlockCar", &fullStage->object(), kMid, {0.0f, 0.0f}, {640.0f, 400.0f});
    ui.FullAnlockRender = car->addComponent<Image>();
    ui.FullAnlockRender->sprite.icon = Icon::CarSilhouette;
    ui.FullAnlockRender->raycastTarget = false;
    l.button("GetCarVoid", fullCard, kBottom, {0.0f, -130.0f}, {560.0f, 160.0f}, kGreen, Icon::Tick, "GREAT!",
             [controller] { controller->GetCarVoid(); });
}

void layOutLoseMenu(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    UiController* controller = w.ui;
    Object* menu = l.screen("LoseMenu", w.canvas, kShade, false);
    ui.LoseMenu = menu;
    Object* panel = card(l, "LoseCard", menu, {0.0f, 0.0f}, {900.0f, 1000.0f});
    l.icon("LoseIcon", panel, kTop, {0.0f, 150.0f}, 180.0f, Icon::Cross, kRed);
    Object* banner =
        &text(l, "TryAgainTxt", panel, kTop, {0.0f, 330.0f}, {820.0f, 100.0f}, 76.0f, kInk, "TRY AGAIN!")
             ->object();
    // The clip is on the banner itself, so its tracks need no path, unlike the win card's.
    banner->addComponent<Animation>()->addClip(AnimationClip::popIn(0.35f, "TryAgain"));
    ui.TryAgainTxt = banner;
    text(l, "LoseHint", panel, kTop, {0.0f, 420.0f}, {820.0f, 60.0f}, 40.0f, kGrey, "Mind the other cars");
    // This button and Restart do not overlap, at 255 to 405 and 65 to 215 above the bottom, so
    // they can be shown together or one by one.
    ui.losemenu_AdsButton = holderOf(l.heldButton(
        "losemenu_AdsButton", "RewardAddLastChance", panel, kBottom, {0.0f, -330.0f}, {620.0f, 150.0f}, kBlue,
        Icon::VideoCamera, "LAST CHANCE", [controller] { controller->RewardAddLastChance(); }, false));
    ui.losemenu_RestartButton = holderOf(l.heldButton(
        "losemenu_RestartButton", "Restart", panel, kBottom, {0.0f, -140.0f}, {620.0f, 150.0f}, kGreen,
        Icon::Back, "RESTART", [controller] { controller->Restart(); }, false));
}

void layOutLockMenu(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    UiController* controller = w.ui;
    Object* menu = l.screen("LockMenu", w.canvas, kShade, false);
    ui.LockMenu = menu;
    Object* panel = card(l, "LockCard", menu, {0.0f, 0.0f}, {860.0f, 700.0f});
    l.icon("LockIcon", panel, kTop, {0.0f, 170.0f}, 180.0f, Icon::Lock, kGrey);
    // Left without text here, as the message depends on what is locked.
    ui.LockFromText = text(l, "LockFromText", panel, kTop, {0.0f, 340.0f}, {800.0f, 90.0f}, 54.0f, kInk);
    // Closes the notice through the same SetLockMenu call that takes the shown state, so the
    // controller stays in charge of it.
    l.button("SetLockMenu", panel, kBottom, {0.0f, -120.0f}, {420.0f, 130.0f}, kGreen, Icon::None, "OK",
             [controller] { controller->SetLockMenu(false); });
}

} // namespace

// Expects the interface controller and the canvas to be in WorldParts already, and the game data
// to be loaded, because the pictures are made from its list of cars as it is at this moment.
void layOutWinLose(Layout& l, WorldParts& w) {
    layOutWinMenu(l, w);
    layOutUnlockMenu(l, w);
    layOutLoseMenu(l, w);
    layOutLockMenu(l, w);
    w.ui->CarRenders = makeCarRenders(l, GameData::Shared());
}

} // namespace tv

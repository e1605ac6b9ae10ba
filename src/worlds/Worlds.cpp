/*
 * Builds the objects of each game world in code and registers one builder per world number with
 * the engine. Data comes first: loadGameData reads the tuning and the catalogue, then
 * registerGameWorlds attaches the save store, fills the car templates and registers the builders.
 * When the engine runs a builder, buildWorld creates the controllers, gathers them in a
 * WorldParts, lets the layout functions write widget pointers into them, and links the controllers
 * to one another at the end. GameData and MainConfig are shared by the whole process, so the
 * catalogue has to be in place before a world is built.
 */
#include "worlds/Worlds.h"

#include "cameras/CameraController.h"
#include "devtools/Quit.h"
#include "driving/PathController.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "game_flow/PlayDump.h"
#include "game_flow/ReloadingController.h"
#include "levels/CarCatalogue.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelCheckRecord.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "profile/HeartSystemModule.h"
#include "profile/LoadingSystem.h"
#include "profile/Profile.h"
#include "profile/ProfileDump.h"
#include "profile/SaveSystem.h"
#include "roadmap/RoadMapDump.h"
#include "roadmap/RouletteDump.h"
#include "tuning/MainConfig.h"
#include "tuning/MetaData.h"
#include "tuning/TuningDump.h"
#include "ui/FadeOverlay.h"
#include "ui/GarageDump.h"
#include "ui/SaveNotice.h"
#include "ui/UiController.h"
#include "worlds/ArenaLayout.h"
#include "worlds/PlayHudLayout.h"
#include "worlds/PlayScreenDump.h"
#include "worlds/PlayWorldLayout.h"
#include "worlds/RoadMapLayout.h"
#include "worlds/UndergroundLayout.h"
#include "worlds/WorldLayout.h"

#include <memory>
#include <optional>
#include <string>

namespace tv {

namespace {

// Indexed by worldNumber(index), so the order must follow the world numbers: DriftArena is entry
// 4. A new world needs a name here too, or buildWorld reads past the end.
const char* const kWorldNames[] = {"MainMenu", "RoadMap", "Play", "Garage", "DriftArena"};

// Picks the mode a world's GameController starts in. There is no default label, so a compiler that
// checks switches over enums can point out a world without a case. MainMenu leaves the switch and
// shares the last return with values outside the enum.
GameMode modeOf(WorldIndex index) {
    switch (index) {
    case WorldIndex::RoadMap:
        return GameMode::RoadMap;
    case WorldIndex::Play:
        return GameMode::Playmode;
    case WorldIndex::Garage:
        return GameMode::GarrageMenu;
    // The arena has no level and no screens of the game: its game flow
    // idles as the garage's does.
    case WorldIndex::DriftArena:
        return GameMode::GarrageMenu;
    case WorldIndex::MainMenu:
        break;
    }
    return GameMode::Mainmenu;
}

// Drawn above the world's own canvas: the heart shop opens over whatever
// screen is up, and the lose screen's hearts card sits above its shade.
Object* heartsCanvas(Layout& l) {
    Object* canvas = l.node("HeartsCanvas");
    // The world's own canvas keeps its default sort order in buildWorld; this one is raised to 1
    // to come out above it.
    canvas->addComponent<Canvas>()->sortOrder = 1;
    return canvas;
}

// Builds the heart count and its timer at the top of the screen. It has to be the first to add to
// HeartsValueTxt: buildWorld hands the list's front to the rewards layout as the counter's label,
// and the animation below is put on that front entry too.
void layOutHeartsCounter(Layout& l, WorldParts& w) {
    using namespace palette;
    HeartSystemModule& h = *w.hearts;
    const glm::vec2 top{0.5f, 0.0f};
    Object* pill =
        &l.panel("HeartsPill", w.canvas, top, {0.0f, 80.0f}, {280.0f, 92.0f}, kPill, 46.0f)->object();
    l.icon("HeartsIcon", pill, {0.0f, 0.5f}, {20.0f, 0.0f}, 100.0f, Icon::Heart, kRed);
    h.HeartsValueTxt.push_back(
        l.label("HeartsValueTxt", pill, {0.5f, 0.5f}, {30.0f, 0.0f}, {190.0f, 80.0f}, 50.0f, kWhite));
    Image* timer =
        l.panel("HeartsTimerObjects", w.canvas, top, {0.0f, 160.0f}, {170.0f, 60.0f}, kPill, 30.0f);
    timer->raycastTarget = false;
    // A timer's holder and its label are added as a pair, here and on the lose screen's card, so
    // that entry i of one list belongs to entry i of the other.
    h.HeartsTimerObjects.push_back(&timer->object());
    h.HeartTimerTxt.push_back(l.label("HeartTimerTxt", &timer->object(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {170.0f, 60.0f}, 40.0f, kWhite));
    h.HeartsAnim = h.HeartsValueTxt.front()->object().addComponent<Animation>();
    // Without this the count would pop each time its object is enabled, such as when the world
    // opens, and not just when the clip is played.
    h.HeartsAnim->playOnEnable = false;
    h.HeartsAnim->addClip(AnimationClip::popIn(0.3f, "HeartsAnim"));
}

// A heart that swells over the counter's heart, with a "-1" beside it, then
// drops and fades; it ends invisible, so it can stay active until replayed.
void layOutHeartsRemoveEffect(Layout& l, HeartSystemModule& h, Object* canvas) {
    using namespace palette;
    Object* effect =
        l.rect("HeartsRemoveEffect", canvas, {0.5f, 0.0f}, {-102.0f, 80.0f}, {84.0f, 84.0f}, false);
    // The tweens address this child by name and the Animation sits on its parent. The parent keeps
    // the place on screen while the child moves relative to it, from offset zero.
    Object* fly = l.rect("HeartsRemoveFly", effect, {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f});
    // One group fades the heart and the "-1" together through a single alpha. Since the effect
    // stays active after it has faded out, the group must not block input, or an unseen heart
    // would catch taps.
    UiGroup* group = fly->addComponent<UiGroup>();
    group->blocksInput = false;
    l.icon("HeartsRemoveHeart", fly, {0.5f, 0.5f}, {0.0f, 0.0f}, 84.0f, Icon::Heart, kRed);
    l.label("HeartsRemoveTxt", fly, {0.5f, 0.5f}, {80.0f, 10.0f}, {100.0f, 70.0f}, 54.0f, kRed)
        ->setText("-1");
    AnimationClip clip;
    clip.name = "HeartsRemoveEffect";
    // The two numbers before the easing are a tween's start and its length, in seconds. The second
    // scale (0.25 + 0.55), the move (0 + 0.8) and the fade (0.35 + 0.45) all end at 0.8, so a
    // change to one length needs the others adjusted to keep them ending together.
    clip.tween(TweenProperty::Scale, glm::vec4(1.0f), glm::vec4(1.7f), 0.0f, 0.25f, Ease::OutBack,
               "HeartsRemoveFly");
    clip.tween(TweenProperty::Scale, glm::vec4(1.7f), glm::vec4(1.2f), 0.25f, 0.55f, Ease::OutQuad,
               "HeartsRemoveFly");
    // Positive y points down the screen, so the child sinks by 110 units.
    clip.tween(TweenProperty::Position, glm::vec4(0.0f), {0.0f, 110.0f, 0.0f, 0.0f}, 0.0f, 0.8f,
               Ease::OutQuad, "HeartsRemoveFly");
    clip.tween(TweenProperty::Alpha, glm::vec4(1.0f), glm::vec4(0.0f), 0.35f, 0.45f, Ease::InQuad,
               "HeartsRemoveFly");
    effect->addComponent<Animation>()->addClip(clip);
    h.HeartsRemoveEffect = effect;
}

// The lose screen's hearts card: the count and, below 5 hearts, the time to
// the next one. The timer holder has no placement of its own, so the top
// bar's placing of every timer object leaves it where the card puts it.
void layOutLoseHeartsCard(Layout& l, HeartSystemModule& h, Object* canvas) {
    using namespace palette;
    Object* card =
        &l.panel("HeartsPanel", canvas, {0.5f, 0.0f}, {0.0f, 330.0f}, {600.0f, 210.0f}, kCard, 60.0f, false)
             ->object();
    h.HeartsPanel = card;
    l.icon("HeartsPanelIcon", card, {0.0f, 0.5f}, {115.0f, 0.0f}, 160.0f, Icon::Heart, kRed);
    // Second entry of the list, behind the counter's label. Both labels show the same count, so
    // the module has to write to the whole list.
    h.HeartsValueTxt.push_back(
        l.label("HeartsPanelValueTxt", card, {0.5f, 0.5f}, {75.0f, -42.0f}, {380.0f, 90.0f}, 72.0f, kInk));
    Object* timer = l.node("HeartsPanelTimer", card);
    h.HeartsTimerObjects.push_back(timer);
    Image* pill = l.panel("HeartsPanelTimerPill", timer, {0.5f, 0.5f}, {75.0f, 52.0f}, {340.0f, 64.0f},
                          {0.9f, 0.93f, 0.99f, 1.0f}, 32.0f);
    l.label("HeartsPanelTimerCaption", &pill->object(), {0.0f, 0.5f}, {90.0f, 0.0f}, {150.0f, 60.0f}, 34.0f,
            kGrey)
        ->setText("Next in");
    h.HeartTimerTxt.push_back(l.label("HeartsPanelTimerTxt", &pill->object(), {1.0f, 0.5f}, {-80.0f, 0.0f},
                                      {140.0f, 60.0f}, 40.0f, kInk));
}

// The price half of the buy button: one darker frame per price length
// (shown by the module), a coin and the price.
void layOutHeartsPrice(Layout& l, HeartSystemModule& h, Object* buy) {
    using namespace palette;
    const glm::vec2 mid{0.5f, 0.5f};
    // Only the colour is scaled to 78 percent. Going through a vec3 leaves alpha out, so the frame
    // comes out darker but still opaque.
    const glm::vec4 frameColor{glm::vec3(kGreen) * 0.78f, 1.0f};
    // The widths run 240, 270, 300 and 330 for i from 0 to 3. The list index is what tells the
    // frames apart, so they must be added from narrowest to widest.
    for (int i = 0; i < 4; ++i) {
        Image* frame = l.panel("HeartsCostTextObjects" + std::to_string(i), buy, mid, {-20.0f, -6.0f},
                               {240.0f + 30.0f * static_cast<float>(i), 110.0f}, frameColor, 55.0f, false);
        frame->raycastTarget = false;
        // With the pivot on the left edge, the frames all start 20 units left of the button's
        // middle and grow to the right only. The widest ends at -20 + 330 = 310, just inside the
        // button's half width of 320.
        frame->object().getComponent<UiRect>()->setPivot({0.0f, 0.5f});
        h.HeartsCostTextObjects.push_back(&frame->object());
    }
    // The coin covers 0 to 80 from the button's middle and the price label starts at 190 - 100 =
    // 90. Left alignment keeps the price beside the coin whatever its length.
    l.icon("HeartsCostCoin", buy, mid, {40.0f, -6.0f}, 80.0f, Icon::Coin, kGold);
    h.HeartsCostText.push_back(l.label("HeartsCostText", buy, mid, {190.0f, -6.0f}, {200.0f, 90.0f}, 56.0f,
                                       kWhite, TextAlign::Left));
}

// Builds the panel where hearts are bought with coins or earned with a video, and stores in the
// module the widgets it reads or updates. Taps and slider moves go straight to the module's
// methods.
void layOutHeartShop(Layout& l, HeartSystemModule& h, Object* canvas) {
    using namespace palette;
    const glm::vec2 top{0.5f, 0.0f};
    // The callbacks below copy this plain pointer and may run at any later time the panel is up.
    // That works because the module and the panel are objects of the same world.
    HeartSystemModule* module = &h;
    Object* panel = l.screen("HeartsOutPanel", canvas, kShade, false);
    h.HeartsOutPanel = panel;
    Object* card =
        &l.panel("HeartsOutCard", panel, {0.5f, 0.5f}, {0.0f, 40.0f}, {920.0f, 1180.0f}, kCard, 60.0f)
             ->object();
    // The big heart sits on the card's top edge, clear of the star total above it.
    l.icon("HeartsOutIcon", card, top, {0.0f, 35.0f}, 240.0f, Icon::Heart, kRed);
    l.button("CloseHeartsOutPanel", card, {1.0f, 0.0f}, {-20.0f, 20.0f}, {120.0f, 120.0f}, kRed, Icon::Cross,
             "", [module] { module->CloseHeartsOutPanel(); });
    h.HeartsPanelMainTxt =
        l.label("HeartsPanelMainTxt", card, top, {0.0f, 205.0f}, {840.0f, 90.0f}, 60.0f, kInk);
    l.label("HeartsOutHint", card, top, {0.0f, 280.0f}, {840.0f, 60.0f}, 40.0f, kGrey)
        ->setText("Get more to keep playing");

    Image* amount = l.panel("LivesCountBadge", card, top, {0.0f, 420.0f}, {340.0f, 140.0f},
                            {0.9f, 0.93f, 0.99f, 1.0f}, 70.0f);
    l.icon("LivesCountIcon", &amount->object(), {0.0f, 0.5f}, {85.0f, 0.0f}, 110.0f, Icon::Heart, kRed);
    l.label("LivesCountTimes", &amount->object(), {0.5f, 0.5f}, {10.0f, 0.0f}, {60.0f, 100.0f}, 56.0f, kGrey)
        ->setText("x");
    h.LivesCountToBuyTxt = l.label("LivesCountToBuyTxt", &amount->object(), {1.0f, 0.5f}, {-80.0f, 0.0f},
                                   {120.0f, 120.0f}, 90.0f, kInk);
    // The module writes the count only when the slider moves; it starts at one.
    h.LivesCountToBuyTxt->setText("1");

    Image* track = l.panel("LivesCountSlider", card, top, {0.0f, 580.0f}, {700.0f, 56.0f},
                           {0.82f, 0.85f, 0.92f, 1.0f}, 28.0f);
    Image* fill = l.panel("LivesCountSliderFill", &track->object(), {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 56.0f},
                          kRed, 28.0f);
    // The fill lies on top of the track, which carries the Slider; it must let touches through to
    // it.
    fill->raycastTarget = false;
    UiRect* fillRect = fill->object().getComponent<UiRect>();
    // Tied to the track's left edge over its full height, with no width at first. The slider gets
    // this rect as its fillRect and sizes it from the value.
    fillRect->setPivot({0.0f, 0.5f}).stretch({0.0f, 0.0f}, {0.0f, 1.0f});
    Image* handle = l.panel("LivesCountSliderHandle", &track->object(), {0.0f, 0.5f}, {0.0f, 0.0f},
                            {104.0f, 104.0f}, kWhite, 52.0f);
    l.icon("LivesCountSliderHeart", &handle->object(), {0.5f, 0.5f}, {0.0f, 2.0f}, 60.0f, Icon::Heart, kRed);
    Slider* s = track->object().addComponent<Slider>();
    s->fillRect = fillRect;
    s->handleRect = handle->object().getComponent<UiRect>();
    // Range and whole steps come before the value, so that the 1 set below is checked against the
    // final range. Zero is a position the slider can take, so a count of 0 hearts can reach the
    // module.
    s->setRange(0.0f, 5.0f);
    s->setWholeNumbers(true);
    // Set silently, because the module is not ready to be called during layout: LivesCountSlider
    // is stored a few lines below, and its uiController is set only at the end of buildWorld.
    s->setValueWithoutNotify(1.0f);
    s->onValueChanged = [module](float) { module->ChangeLivesToBuy(); };
    h.LivesCountSlider = s;

    h.HeartsBuyButton = l.button("HeartsBuyButton", card, top, {0.0f, 780.0f}, {640.0f, 170.0f}, kGreen,
                                 Icon::None, "", [module] { module->BuyHeart(); });
    Object* buy = &h.HeartsBuyButton->object();
    h.HeartsBuyButton->disabledTint = {0.55f, 0.55f, 0.58f, 1.0f};
    // Just over the button, beside it rather than under it, so the
    // disabled tint leaves it red.
    Image* shortPill = l.panel("HeartsShortPill", card, top, {0.0f, 652.0f}, {420.0f, 64.0f},
                               {0.75f, 0.22f, 0.26f, 1.0f}, 32.0f, false);
    // The pill's top is at 652 - 32 = 620, while the slider's handle reaches down to 580 + 52 =
    // 632. It must let touches through, or it would cover the handle's lower edge when shown.
    shortPill->raycastTarget = false;
    h.HeartsShortText = l.label("HeartsShortTxt", &shortPill->object(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                {400.0f, 60.0f}, 40.0f, kWhite);
    l.label("HeartsBuyTxt", buy, {0.5f, 0.5f}, {-170.0f, -6.0f}, {260.0f, 100.0f}, 64.0f, kWhite)
        ->setText("BUY");
    // The price is laid on the button itself, to the right of the "BUY" caption, and so is tinted
    // along with it.
    layOutHeartsPrice(l, h, buy);

    l.label("HeartsOutOr", card, top, {0.0f, 915.0f}, {200.0f, 60.0f}, 40.0f, kGrey)->setText("or");
    l.button("RewardAddHeart", card, top, {0.0f, 1050.0f}, {640.0f, 150.0f}, kBlue, Icon::VideoCamera,
             "+3 FREE", [module] { module->RewardAddHeart(); });
}

// Runs the heart layouts in an order that matters twice. The counter goes first to put its label
// at the front of HeartsValueTxt, and the shop goes last so that it is drawn over the effect and
// the lose screen's card on their common canvas. Both w.hearts and w.canvas must be set before.
void layOutHearts(Layout& l, WorldParts& w) {
    HeartSystemModule& h = *w.hearts;
    layOutHeartsCounter(l, w);
    Object* canvas = heartsCanvas(l);
    layOutHeartsRemoveEffect(l, h, canvas);
    layOutLoseHeartsCard(l, h, canvas);
    layOutHeartShop(l, h, canvas);
}

// Builds the input blocker and the three fades, and creates the ReloadingController along the way.
// w.reloading is empty until this has run, so buildWorld links the controllers afterwards.
void layOutOverlays(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    Object* blocker = l.screen("UIBlocker", w.canvas, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    // The image is fully transparent; this flag is what makes it hold back input while the blocker
    // is active.
    blocker->getComponent<Image>()->blocksAll = true;
    ui.UIBlocker = blocker;

    // The last two numbers are the alpha at the start and at the end: this fade goes from clear to
    // black, BlackoutOff from black to clear. The End value then decides what happens once the
    // fade is over.
    Object* on = l.fade("BlackoutOn", w.canvas, 0.0f, 1.0f);
    FadeOverlay* onFade = on->addComponent<FadeOverlay>();
    onFade->end = FadeOverlay::End::Rebuild;
    // The rebuild fade carries the reloading controller, which hides it when done.
    w.reloading = on->addComponent<ReloadingController>();
    onFade->reloadingController = w.reloading;
    ui.BlackoutOn = on;

    Object* off = l.fade("BlackoutOff", w.canvas, 1.0f, 0.0f);
    off->addComponent<FadeOverlay>()->end = FadeOverlay::End::Hide;
    ui.BlackoutOff = off;

    Object* scene = l.fade("BlacoutOnSceneManager", w.canvas, 0.0f, 1.0f);
    FadeOverlay* sceneFade = scene->addComponent<FadeOverlay>();
    sceneFade->end = FadeOverlay::End::LoadWorld;
    // Shares the one controller that sits on the BlackoutOn object, so there is a single
    // ReloadingController in a world.
    sceneFade->reloadingController = w.reloading;
    ui.BlacoutOnSceneManager = scene;
}

// Over everything else, and never in the way of a tap.
void layOutSaveNotice(Layout& l, WorldParts& w) {
    using namespace palette;
    // The SaveNotice component goes on this holder and not on the notice, so that hiding the
    // notice does not switch off the component that has to show it again.
    Object* holder = l.node("SaveNoticeHolder", w.canvas);
    Image* notice = l.panel("SaveFailedNotice", holder, {0.5f, 0.0f}, {0.0f, 200.0f}, {1000.0f, 96.0f}, kRed,
                            30.0f, false);
    notice->raycastTarget = false;
    l.label("SaveFailedNoticeTxt", &notice->object(), {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 80.0f}, 40.0f,
            kWhite)
        ->setText(SaveNotice::kText);
    holder->addComponent<SaveNotice>()->Notice = &notice->object();
}

// Builds the coin counter at the top left and the gem counter at the top right. It must run before
// the rewards layout, which is given both labels.
void layOutCounters(Layout& l, WorldParts& w) {
    using namespace palette;
    UiController& ui = *w.ui;
    Object* money =
        &l.panel("MoneyPill", w.canvas, {0.0f, 0.0f}, {215.0f, 80.0f}, {300.0f, 92.0f}, kPill, 46.0f)
             ->object();
    l.icon("MoneyIcon", money, {0.0f, 0.5f}, {30.0f, 0.0f}, 104.0f, Icon::Coin, kGold);
    ui.MoneyText = l.label("MoneyText", money, {0.5f, 0.5f}, {30.0f, 0.0f}, {220.0f, 80.0f}, 52.0f, kWhite);
    Object* prem =
        &l.panel("PremMoneyPill", w.canvas, {1.0f, 0.0f}, {-215.0f, 80.0f}, {300.0f, 92.0f}, kPill, 46.0f)
             ->object();
    l.icon("PremMoneyIcon", prem, {0.0f, 0.5f}, {30.0f, 0.0f}, 100.0f, Icon::Gem, kPurple);
    ui.PremMoneyText =
        l.label("PremMoneyText", prem, {0.5f, 0.5f}, {30.0f, 0.0f}, {220.0f, 80.0f}, 52.0f, kWhite);
    // Small marks without a picture, placed under the counters: a pill ends at 80 + 46 = 126 and
    // the marks sit at 170. They hang from the same corners as the pills, so they stay near them
    // on screens of other widths.
    ui.MoneyRemoveNode = l.rect("MoneyRemoveNode", w.canvas, {0.0f, 0.0f}, {230.0f, 170.0f}, {10.0f, 10.0f});
    ui.PremMoneyRemoveNode =
        l.rect("PremMoneyRemoveNode", w.canvas, {1.0f, 0.0f}, {-170.0f, 170.0f}, {10.0f, 10.0f});
}

// Fills an empty world. Controllers and canvas come first because the layouts write into them,
// then the shared parts, the parts of this one world, and the overlays; the links between
// controllers are set when all of them exist. On one canvas, later objects are drawn over earlier
// ones, so moving a layout call also changes what covers what.
void buildWorld(World& world, WorldIndex index, const MetaData& metaData) {
    Layout l(world);
    MainConfig& config = MainConfig::Shared();
    GameData& data = GameData::Shared();
    world.createObject(kWorldNames[worldNumber(index)]);

    // The braces start every member empty, so a part used before its layout has run is null and
    // not a stray pointer.
    WorldParts w{};
    w.game = l.node("GameController")->addComponent<GameController>();
    w.ui = l.node("UiController")->addComponent<UiController>();
    w.hearts = l.node("HeartSystemModule")->addComponent<HeartSystemModule>();
    w.canvas = l.node("Canvas");
    w.canvas->addComponent<Canvas>();

    layOutCounters(l, w);
    layOutHearts(l, w);
    layOutTopBar(w);
    // Passes the coin, gem and heart labels, in that order. The heart label is the counter's, the
    // first in its list; the empty check is there because front() on an empty vector is undefined.
    layOutRewards(l, w,
                  {w.ui->MoneyText.get(), w.ui->PremMoneyText.get(),
                   w.hearts->HeartsValueTxt.empty() ? nullptr : w.hearts->HeartsValueTxt.front().get()});
    if (index == WorldIndex::MainMenu)
        layOutMainMenu(l, w);
    if (index == WorldIndex::RoadMap)
        layOutRoadMap(l, w);
    if (index == WorldIndex::Garage)
        layOutGarage(l, w);
    if (index == WorldIndex::Play) {
        layOutPlayWorld(l, w, config);
        // The leave layout needs the HUD object, so the HUD has to be built before it.
        Object& hud = layOutPlayHud(l, w);
        layOutWinLose(l, w);
        layOutLeave(l, w, hud);
        layOutPause(l, w);
    }
    if (index == WorldIndex::DriftArena)
        layOutDriftArenaWorld(l, w);
    l.node("Quit")->addComponent<Quit>();
    // After the world's own screens, so that the blocker and the fades lie over them on this
    // canvas. The save notice follows, so that a fade does not hide it.
    layOutOverlays(l, w);
    layOutSaveNotice(l, w);

    // From here on only pointers are set. The config and the game data are shared objects that
    // outlive the world, so the controllers can hold their addresses.
    GameController& game = *w.game;
    game.mode = modeOf(index);
    game.uiController = w.ui;
    game.gameData = &data;
    game.mainConfig = &config;

    UiController& ui = *w.ui;
    ui.mainConfig = &config;
    ui.gameData = &data;
    ui.gameController = w.game;
    ui.heartSystemModule = w.hearts;
    ui.reloadingController = w.reloading;
    // The controller's own uiController field points back at itself.
    ui.uiController = w.ui;

    w.hearts->uiController = w.ui;
    w.reloading->uiController = w.ui;
    w.reloading->gameController = w.game;

    // Last, so that everything it hands over to exists when it starts.
    w.loading = l.node("LoadingSystem")->addComponent<LoadingSystem>();
    w.loading->gameController = w.game;
    w.loading->mainConfig = &config;
    // A pointer into GameData and not a copy: the sequence must stay in place while this world is
    // up.
    w.loading->levelsSequence = &data.LevelsSequence;
    w.loading->catalogueLevelCount = data.levelCount();
    // The tuning is owned by the builder registered with the engine, through its shared pointer,
    // so this address holds as long as that builder is kept.
    w.loading->metaData = &metaData;
    w.loading->heartSystemModule = w.hearts;
}

} // namespace

// Reads the tuning, then the catalogue. Neither failure stops it: refused tuning is written to the
// warning stream and replaced, and a refused catalogue comes back as text in the result.
GameDataLoad loadGameData(const std::filesystem::path& dataDir, const std::filesystem::path& cacheDir) {
    GameDataLoad loaded;
    loaded.metaData = std::make_shared<const MetaData>(
        MetaData::LoadOrBuiltIn(dataDir / "meta_data.json", warningStream()));
    // Stays empty when no cache folder is given, and Load then gets a null record.
    std::optional<LevelCheckRecord> record;
    if (!cacheDir.empty())
        record.emplace(LevelCheckRecord::fileFor(cacheDir, dataDir), wallClockNs());
    // The record lives only until this function returns, so Load may use the pointer during the
    // call but must not keep it.
    loaded.catalogueError = GameData::Shared().Load(dataDir, record ? &*record : nullptr);
    return loaded;
}

// Connects the loaded data to the engine and must run before the engine builds a world. A refused
// catalogue does not stop it: the worlds are registered all the same and the caller decides what
// to do with the returned reason.
std::string registerGameWorlds(Engine& engine, GameDataLoad loaded) {
    // The profile is kept in the engine's store; loading it sets the frame
    // rate and the haptics and sound switches.
    Services& services = engine.services();
    // The three callbacks hold the engine by reference, so it must outlive their use by the save
    // system.
    SaveSystem::Attach(services.prefs, services.clock,
                       {[&engine](int fps) { engine.setTargetFrameRate(fps); },
                        [&engine](bool on) {
                            // Looked up at each call, since an engine may run without this
                            // service; the switch then does nothing. The audio callback works the
                            // same way.
                            if (Haptics* haptics = engine.services().haptics)
                                haptics->setEnabled(on);
                        },
                        [&engine](bool on) {
                            if (AudioService* audio = engine.services().audio)
                                audio->setEnabled(on);
                        }});
    if (!loaded.catalogueError.empty())
        reportError("the catalogue was refused, no level can be played: %s", loaded.catalogueError.c_str());
    // The car templates are built in code, one per catalogue car.
    fillCarTemplates(GameData::Shared());
    addCarFowUnits(GameData::Shared());
    // Each builder keeps its own copy of the number, as the loop variable is gone by the time it
    // runs, and its own share of the tuning. The number is cast straight to WorldIndex, so the
    // engine's world count must match that enum and the name table.
    for (int index = 0; index < Engine::kWorldCount; ++index)
        engine.registerWorld(index, [index, metaData = loaded.metaData](World& world) {
            buildWorld(world, static_cast<WorldIndex>(index), *metaData);
        });
    addProfileDumpSection(engine);
    addTuningDumpSection(engine);
    addPlayDumpSection(engine);
    addPlayScreenDumpSection(engine);
    addGarageDumpSection(engine);
    addRouletteDumpSection(engine);
    addRoadMapDumpSection(engine);
    return loaded.catalogueError;
}

std::string registerGameWorlds(Engine& engine, const std::filesystem::path& dataDir,
                               const std::filesystem::path& cacheDir) {
    return registerGameWorlds(engine, loadGameData(dataDir, cacheDir));
}

// Needs no game data, profile or controllers, just a canvas and three labels, so it can be built
// when the catalogue was refused.
void buildDataErrorWorld(World& world, const std::string& reason) {
    using namespace palette;
    Layout l(world);
    Object* canvas = l.node("Canvas");
    canvas->addComponent<Canvas>();
    Object* screen = l.screen("DataErrorScreen", canvas, kInk, true);
    l.label("DataErrorTitle", screen, {0.5f, 0.0f}, {0.0f, 300.0f}, {1000.0f, 200.0f}, 64.0f, kRed)
        ->setText("THE GAME DATA CANNOT BE USED");
    // The reason's box runs from 440 to 800, between the title's end at 400 and the hint's start
    // at 870. Making it much taller means moving the hint.
    l.label("DataErrorReason", screen, {0.5f, 0.0f}, {0.0f, 620.0f}, {1000.0f, 360.0f}, 44.0f, kWhite)
        ->setText(reason);
    l.label("DataErrorHint", screen, {0.5f, 0.0f}, {0.0f, 1020.0f}, {1000.0f, 300.0f}, 40.0f, kGold)
        ->setText("Start the installed game, or give --data-dir the folder that holds catalogue.json and "
                  "levels/ (data/ in the game's sources).");
}

// Clears the process-wide values that a new world does not reset. GameData is left alone, so a
// loaded catalogue stays loaded.
void resetGameForNewRun() {
    Profile::ResetToDefaults();
    // With the flag down, the next run loads its store again and does not carry on with the
    // profile in memory.
    SaveSystem::SetInit(false);
    LoadingSystem::PushInit = false;
}

} // namespace tv

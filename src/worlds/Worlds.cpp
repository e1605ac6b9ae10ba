#include "worlds/Worlds.h"

#include "cameras/CameraController.h"
#include "driving/CarTemplates.h"
#include "driving/PathController.h"
#include "driving/PlayerController.h"
#include "game_flow/GameController.h"
#include "game_flow/ReloadingController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"
#include "profile/HeartSystemModule.h"
#include "profile/LoadingSystem.h"
#include "tuning/MainConfig.h"
#include "tuning/MetaData.h"
#include "ui/FadeOverlay.h"
#include "ui/UiController.h"
#include "worlds/PlayHudLayout.h"
#include "worlds/PlayWorldLayout.h"
#include "worlds/WorldLayout.h"

#include <iostream>
#include <memory>
#include <string>

namespace tv {

namespace {

const char* const kWorldNames[] = {"MainMenu", "RoadMap", "Play", "Garage"};

GameController::Mode modeOf(int index) {
    switch (index) {
    case kRoadMapWorld:
        return GameController::Mode::RoadMap;
    case kPlayWorld:
        return GameController::Mode::Playmode;
    case kGarageWorld:
        return GameController::Mode::GarrageMenu;
    default:
        return GameController::Mode::Mainmenu;
    }
}

void layOutHearts(Layout& l, WorldParts& w) {
    HeartSystemModule& h = *w.hearts;
    const glm::vec2 top{0.5f, 0.0f};
    Object* pill =
        &l.panel("HeartsPill", w.canvas, top, {0.0f, 80.0f}, {280.0f, 92.0f}, palette::kPill, 46.0f)
             ->object();
    l.icon("HeartsIcon", pill, {0.0f, 0.5f}, {20.0f, 0.0f}, 100.0f, Icon::Heart, palette::kRed);
    h.HeartsValueTxt.push_back(l.label("HeartsValueTxt", pill, {0.5f, 0.5f}, {30.0f, 0.0f}, {190.0f, 80.0f},
                                       50.0f, palette::kWhite));
    Object* timer = l.rect("HeartsTimerObjects", w.canvas, top, {0.0f, 160.0f}, {300.0f, 70.0f});
    h.HeartsTimerObjects.push_back(timer);
    h.HeartTimerTxt.push_back(l.label("HeartTimerTxt", timer, {0.5f, 0.5f}, {0.0f, 0.0f}, 44.0f));
    h.HeartsAnim = h.HeartsValueTxt.front()->object().addComponent<Animation>();
    h.HeartsAnim->playOnEnable = false;
    h.HeartsAnim->addClip(AnimationClip::popIn(0.3f, "HeartsAnim"));
    h.HeartsRemoveEffect =
        l.rect("HeartsRemoveEffect", w.canvas, top, {-140.0f, 80.0f}, {60.0f, 60.0f}, false);

    Object* panel = l.screen("HeartsOutPanel", w.canvas, {0.0f, 0.0f, 0.0f, 0.7f}, false);
    h.HeartsOutPanel = panel;
    const glm::vec2 mid{0.5f, 0.5f};
    h.HeartsPanelMainTxt = l.label("HeartsPanelMainTxt", panel, mid, {0.0f, -300.0f}, 64.0f);
    h.LivesCountToBuyTxt = l.label("LivesCountToBuyTxt", panel, mid, {0.0f, -120.0f});
    Object* slider = l.rect("LivesCountSlider", panel, mid, {0.0f, 0.0f}, {600.0f, 60.0f});
    slider->addComponent<Image>()->color = {0.3f, 0.3f, 0.3f, 1.0f};
    Slider* s = slider->addComponent<Slider>();
    s->setRange(0.0f, 5.0f);
    s->setWholeNumbers(true);
    s->setValueWithoutNotify(1.0f);
    HeartSystemModule* module = &h;
    s->onValueChanged = [module](float) { module->ChangeLivesToBuy(); };
    h.LivesCountSlider = s;
    Object* buy = l.rect("HeartsBuyButton", panel, mid, {0.0f, 200.0f}, {420.0f, 140.0f});
    buy->addComponent<Image>()->color = {0.2f, 0.7f, 0.3f, 1.0f};
    buy->addComponent<Button>()->onClick = [module] { module->BuyHeart(); };
    h.HeartsBuyButton = buy->getComponent<Button>();
    for (int i = 0; i < 4; ++i) {
        Object* frame = l.rect("HeartsCostTextObjects" + std::to_string(i), buy, mid, {0.0f, 0.0f},
                               {200.0f + 40.0f * static_cast<float>(i), 100.0f}, false);
        h.HeartsCostTextObjects.push_back(frame);
    }
    h.HeartsCostText.push_back(l.label("HeartsCostText", buy, mid, {0.0f, 0.0f}));
    Object* close = l.rect("CloseHeartsOutPanel", panel, {1.0f, 0.0f}, {-100.0f, 100.0f}, {120.0f, 120.0f});
    close->addComponent<Button>()->onClick = [module] { module->CloseHeartsOutPanel(); };
    Object* video = l.rect("RewardAddHeart", panel, mid, {0.0f, 400.0f}, {420.0f, 140.0f});
    video->addComponent<Button>()->onClick = [module] { module->RewardAddHeart(); };
}

void layOutOverlays(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    Object* blocker = l.screen("UIBlocker", w.canvas, {0.0f, 0.0f, 0.0f, 0.0f}, false);
    blocker->getComponent<Image>()->blocksAll = true;
    ui.UIBlocker = blocker;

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
    sceneFade->reloadingController = w.reloading;
    ui.BlacoutOnSceneManager = scene;
}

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
    ui.MoneyRemoveNode = l.rect("MoneyRemoveNode", w.canvas, {0.0f, 0.0f}, {230.0f, 170.0f}, {10.0f, 10.0f});
    ui.PremMoneyRemoveNode =
        l.rect("PremMoneyRemoveNode", w.canvas, {1.0f, 0.0f}, {-170.0f, 170.0f}, {10.0f, 10.0f});
}

void buildWorld(World& world, int index, const MetaData& metaData) {
    Layout l(world);
    MainConfig& config = MainConfig::Shared();
    GameData& data = GameData::Shared();
    world.createObject(kWorldNames[index]);

    WorldParts w{};
    w.game = l.node("GameController")->addComponent<GameController>();
    w.ui = l.node("UiController")->addComponent<UiController>();
    w.hearts = l.node("HeartSystemModule")->addComponent<HeartSystemModule>();
    w.canvas = l.node("Canvas");
    w.canvas->addComponent<Canvas>();

    layOutCounters(l, w);
    layOutHearts(l, w);
    layOutTopBar(w);
    if (index == kMainMenuWorld)
        layOutMainMenu(l, w);
    if (index == kRoadMapWorld)
        layOutRoadMapScreen(l, w);
    if (index == kGarageWorld)
        layOutGarageScreen(l, w);
    if (index == kPlayWorld) {
        layOutPlayWorld(l, w, config);
        layOutPlayHud(l, w);
        layOutWinLose(l, w);
        layOutLeave(l, w);
    }
    layOutOverlays(l, w);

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
    ui.uiController = w.ui;

    w.hearts->uiController = w.ui;
    w.reloading->uiController = w.ui;
    w.reloading->gameController = w.game;

    // Last, so that everything it hands over to exists when it starts.
    w.loading = l.node("LoadingSystem")->addComponent<LoadingSystem>();
    w.loading->gameController = w.game;
    w.loading->mainConfig = &config;
    w.loading->gameData = &data;
    w.loading->metaData = &metaData;
    w.loading->heartSystemModule = w.hearts;
}

} // namespace

void registerGameWorlds(Engine& engine, const std::filesystem::path& dataDir) {
    auto metaData =
        std::make_shared<const MetaData>(MetaData::LoadOrBuiltIn(dataDir / "meta_data.json", std::cerr));
    if (const std::string error = GameData::Shared().Load(dataDir); !error.empty())
        std::cerr << "error: the catalogue was refused, no level can be played: " << error << '\n';
    // The car templates are built in code, one per catalogue car.
    fillCarTemplates(GameData::Shared());
    for (int index = 0; index < Engine::kWorldCount; ++index)
        engine.registerWorld(index, [index, metaData](World& world) { buildWorld(world, index, *metaData); });
}

} // namespace tv

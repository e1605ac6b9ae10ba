#include "worlds/Worlds.h"

#include "cameras/CameraController.h"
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

// Interface objects are named after the fields that reference them.
class Layout {
public:
    explicit Layout(World& world) : world_(world) {}

    Object* node(const std::string& name, Object* parent = nullptr, bool active = true) {
        Object* o = world_.createObject(name, parent ? &parent->node() : nullptr);
        o->setActive(active);
        return o;
    }
    Object* rect(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, bool active = true) {
        Object* o = node(name, parent, active);
        o->addComponent<UiRect>()->place(anchor, position, size);
        return o;
    }
    Label* label(const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 position,
                 float fontSize = 56.0f) {
        Label* l = rect(name, parent, anchor, position, {360.0f, 90.0f})->addComponent<Label>();
        l->fontSize = fontSize;
        return l;
    }
    Object* screen(const std::string& name, Object* parent, glm::vec4 color, bool active) {
        Object* o = node(name, parent, active);
        o->addComponent<UiRect>()->stretch();
        o->addComponent<Image>()->color = color;
        return o;
    }
    Object* fade(const std::string& name, Object* canvas, float from, float to) {
        Object* o = screen(name, canvas, {0.0f, 0.0f, 0.0f, 1.0f}, false);
        o->getComponent<Image>()->blocksAll = true;
        o->addComponent<Animation>()->addClip(AnimationClip::fade(from, to, 0.4f));
        return o;
    }

private:
    World& world_;
};

struct WorldParts {
    LoadingSystem* loading;
    GameController* game;
    UiController* ui;
    HeartSystemModule* hearts;
    ReloadingController* reloading;
    Object* canvas;
};

void layOutHearts(Layout& l, WorldParts& w) {
    HeartSystemModule& h = *w.hearts;
    const glm::vec2 top{0.5f, 0.0f};
    h.HeartsValueTxt.push_back(l.label("HeartsValueTxt", w.canvas, top, {0.0f, 80.0f}));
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
    UiController& ui = *w.ui;
    ui.MoneyText = l.label("MoneyText", w.canvas, {0.0f, 0.0f}, {220.0f, 80.0f});
    ui.PremMoneyText = l.label("PremMoneyText", w.canvas, {1.0f, 0.0f}, {-220.0f, 80.0f});
    ui.MoneyRemoveNode = l.rect("MoneyRemoveNode", w.canvas, {0.0f, 0.0f}, {220.0f, 160.0f}, {10.0f, 10.0f});
    ui.PremMoneyRemoveNode =
        l.rect("PremMoneyRemoveNode", w.canvas, {1.0f, 0.0f}, {-220.0f, 160.0f}, {10.0f, 10.0f});
}

void layOutMainMenu(Layout& l, WorldParts& w) {
    UiController& ui = *w.ui;
    Object* menu = l.node("Mainmenu", w.canvas);
    ui.Mainmenu = menu;
    ui.mainLevelTxt = l.label("mainLevelTxt", menu, {0.5f, 1.0f}, {0.0f, -420.0f}, 64.0f);
    Object* play = l.rect("Play", menu, {0.5f, 1.0f}, {0.0f, -260.0f}, {520.0f, 170.0f});
    play->addComponent<Image>()->color = {0.2f, 0.6f, 1.0f, 1.0f};
    UiController* controller = &ui;
    play->addComponent<Button>()->onClick = [controller] { controller->Play(); };
    ui.RuletkaNotific = l.rect("RuletkaNotific", menu, {1.0f, 0.5f}, {-100.0f, 0.0f}, {60.0f, 60.0f}, false);
    ui.HapticsOffMark = l.rect("HapticsOffMark", menu, {0.0f, 0.5f}, {100.0f, 0.0f}, {60.0f, 60.0f}, false);
    w.game->MainMenuStartNode = l.node("MainMenuStartNode");
}

void layOutPlay(Layout& l, WorldParts& w, MainConfig& config) {
    UiController& ui = *w.ui;
    GameController& game = *w.game;
    Object* hud = l.node("PlayMode", w.canvas, false);
    ui.PlayMode = hud;
    Object* lists = l.node("CheckLists", hud);
    for (int i = 0; i < 5; ++i)
        ui.CheckLists.push_back(l.rect("CheckLists" + std::to_string(i), lists, {0.5f, 0.0f}, {0.0f, 260.0f},
                                       {120.0f * static_cast<float>(i + 1), 80.0f}, false));
    ui.UnlockMenu = l.screen("UnlockMenu", w.canvas, {0.0f, 0.0f, 0.0f, 0.7f}, false);
    ui.FullAnlockMenu = l.screen("FullAnlockMenu", w.canvas, {0.0f, 0.0f, 0.0f, 0.7f}, false);
    ui.LeavePanel = l.screen("LeavePanel", w.canvas, {0.0f, 0.0f, 0.0f, 0.7f}, false);

    Object* level = l.node("LevelBuilder");
    LevelBuilder* builder = level->addComponent<LevelBuilder>();
    builder->gameData = &GameData::Shared();
    builder->mainConfig = &config;
    builder->LevelHolder = l.node("LevelHolder");
    game.levelBuilder = builder;
    game.ParkingCarHolder = l.node("ParkingCarHolder");
    CameraController* camera = l.node("CameraController")->addComponent<CameraController>();
    game.cameraController = camera;
    PlayerController* player = l.node("PlayerController")->addComponent<PlayerController>();
    player->cameraController = camera;
    game.playerController = player;
    game.pathController = l.node("PathController")->addComponent<PathController>();
    game.FowCamera = l.node("FowCamera", nullptr, false);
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
    if (index == kMainMenuWorld)
        layOutMainMenu(l, w);
    if (index == kPlayWorld)
        layOutPlay(l, w, config);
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
    for (int index = 0; index < Engine::kWorldCount; ++index)
        engine.registerWorld(index, [index, metaData](World& world) { buildWorld(world, index, *metaData); });
}

} // namespace tv

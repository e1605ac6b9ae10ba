/*
 * Runs a world according to its mode and, in play, carries an attempt from build to current move.
 * FullRestartLevel clears the attempt's counters, has CreateLevel build the level, then sets up
 * the car, the screens and the fog camera. SetLevelSettings makes the move numbered MoveCount
 * current: car, camera, path, guide and traffic all follow that index. It runs after each build
 * and again when a parked car leaves further moves to play. Lose must survive until the build has
 * read it and is cleared only afterwards. The remaining methods drive the garage preview and pass
 * requests to the ads and analytics services, which may be absent.
 */
#include "game_flow/GameController.h"

#include "cameras/CameraController.h"
#include "driving/CarController.h"
#include "driving/CarVisualController.h"
#include "driving/PathController.h"
#include "driving/PlayerController.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/AdsService.h"
#include "platform/services/AnalyticsService.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

#include <utility>

namespace tv {

namespace {

// Bounds-checked lookup: a negative index or one past the end gives null, so callers can pass
// MoveCount or a preview index unchecked.
template <class T> T* at(const std::vector<Ref<T>>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].get()
                                                                  : nullptr;
}

} // namespace

LevelBuilder* GameController::levelbult() const {
    return levelBuilder.get();
}

// Asked for afresh at each use instead of being stored, because a rebuild during a routine's wait
// can change the answer.
LevelController* GameController::Level() const {
    return levelBuilder ? levelBuilder->levelController() : nullptr;
}

void GameController::Initialization() {
    if (uiController)
        uiController->Initialization(mode);
    AnalyticsService* analytics = engine().services().analytics;
    switch (mode) {
    case Mode::RoadMap:
    case Mode::GarrageMenu:
        return;
    case Mode::Playmode:
        if (levelBuilder)
            levelBuilder->Initialization();
        // The first build takes the stored random level past the end of the catalogue.
        Lose = true;
        FullRestartLevel();
        if (analytics)
            analytics->gameplayStarted();
        return;
    case Mode::Mainmenu:
        ShowMainMenuCar();
        if (analytics)
            analytics->mainMenuLoaded();
        return;
    }
}

// Shows the player's chosen car under MainMenuStartNode with the saved lamp and colour. Car 0 is
// made from its body template alone and gets its own scale and offset; other indices use the full
// car template. An index the catalogue lacks shows nothing, while FullRestartLevel falls back to
// car 0.
void GameController::ShowMainMenuCar() {
    if (!gameData || !MainMenuStartNode)
        return;
    World& w = *world();
    Node* parent = &MainMenuStartNode->node();
    if (Profile::PlayerCarIndex != 0) {
        const Object* car = gameData->carTemplate(Profile::PlayerCarIndex);
        if (!car)
            return;
        Object* shown = w.instantiate(*car, parent);
        if (CarController* controller = shown->getComponent<CarController>()) {
            if (CarVisualController* visual = controller->carVisualController.get()) {
                visual->SetupLamp(Profile::PlayerLampIndex);
                visual->SetupSkin(Profile::PlayerColorIndex);
            }
            // The full template is made for driving, so its gameplay-only elements are turned off
            // for display.
            controller->DisableNotGamePlayedElements();
        }
        return;
    }
    const Object* body = gameData->carBody(0);
    if (!body)
        return;
    Object* shown = w.instantiate(*body, parent);
    if (CarVisualController* visual = shown->getComponent<CarVisualController>()) {
        visual->SetupLamp(Profile::PlayerLampIndex);
        visual->SetupSkin(Profile::PlayerColorIndex);
    }
    shown->node().setLocalScale({0.95f, 1.0f, 1.0f});
    shown->node().setLocalPosition({0.0f, -0.03f, 0.0f});
}

// Starts an attempt from nothing, for the first build and for restarts alike. The counters are
// reset before CreateLevel because SetLevelSettings, which it calls, picks the path by MoveCount.
void GameController::FullRestartLevel() {
    MoveCount = 0;
    Score = 0;
    IsTimeIsOver = false;
    TaskComplete = false;
    TaskTime = false;
    TimePlus = 0;
    // Win subtracts this from the current time and compares the whole seconds with the level's
    // BeatTime.
    attemptStart_ = engine().time();
    CreateLevel();
    LevelController* level = Level();
    if (playerController && level && gameData) {
        // A stored car index the catalogue does not have drives car 0.
        const Object* car = gameData->carTemplate(Profile::PlayerCarIndex);
        if (!car)
            car = gameData->carTemplate(0);
        playerController->CarSetup(car, &level->object(), static_cast<int32_t>(level->PlayerPaths.size()),
                                   level->PlayerPaths);
    }
    if (ParkingCarHolder) {
        Node& holder = ParkingCarHolder->node();
        // Detaching removes child 0 from the holder, so the next car moves into that place: with
        // three cars, child 0 is taken three times. The count is read once, before the list starts
        // to shrink.
        for (int count = holder.childCount(); count > 0; --count) {
            Object& parked = holder.child(0)->object();
            parked.node().setParent(nullptr);
            world()->destroy(&parked);
        }
    }
    const int32_t paths = level ? static_cast<int32_t>(level->PlayerPaths.size()) : 0;
    // This is the index of the last move: 2 for three paths, and -1 when there is no level.
    if (uiController)
        uiController->SetCheckList(paths - 1);
    if (FowCamera)
        FowCamera->setActive(level && level->IsUndergroundParking);
    // Cleared only now, since BuildLevel needed the old value. Wincheck ignores calls while Lose
    // is set.
    Lose = false;
    WinBool = false;
    if (uiController) {
        // Switched off first so that switching on is a real change even when a restart finds play
        // mode already on.
        uiController->SetPlayMode(false);
        uiController->SetPlayMode(true);
        uiController->SetUnlockMenu(false);
        uiController->SetFullAnlockMenu(false);
    }
    // Lvl counts from zero and analytics from one, so Lvl 0 is reported as level 1.
    if (AnalyticsService* analytics = engine().services().analytics)
        analytics->levelStarted(Profile::Lvl + 1);
}

void GameController::CreateLevel() {
    if (!levelBuilder)
        return;
    // Lose still holds the outcome of the previous attempt.
    levelBuilder->BuildLevel(Lose);
    LevelController* level = Level();
    if (!level)
        return;
    // The controller receives the whole list here; SetLevelSettings then selects the current path
    // from it.
    if (pathController)
        pathController->SetupPath(level->PlayerPaths);
    SetLevelSettings();
}

// Makes move MoveCount current. WinCheckIE raises MoveCount before calling this for the next car.
// Without a path at that index it returns early and leaves the previous move's state as it was.
void GameController::SetLevelSettings() {
    LevelController* level = Level();
    if (!level)
        return;
    BezierPathComponent* path = at(level->PlayerPaths, MoveCount);
    if (!path)
        return;
    // The cast is sound because at() found a path, which rules out a negative MoveCount.
    // ParkingTypes may be shorter than PlayerPaths; moves beyond its end park as Usual.
    const size_t move = static_cast<size_t>(MoveCount);
    const auto parkingType =
        move < level->ParkingTypes.size() ? level->ParkingTypes[move] : ParkingType::Usual;
    if (playerController)
        playerController->SetCar(path, MoveCount, parkingType);
    FrameMove(path->node());
    if (pathController)
        pathController->SetPath(path);
    // Hides every guide before showing one, so the guide of the previous move or attempt does not
    // stay visible.
    for (const Ref<BezierPathComponent>& guide : level->MovesToParking)
        if (guide)
            guide->object().setActive(false);
    if (BezierPathComponent* guide = at(level->MovesToParking, MoveCount))
        guide->object().setActive(true);
    // Lets Wincheck accept the next parking; it ignores calls while this flag is set.
    WinCheck = false;
    CheckObstacleCarPath();
}

// Gives the camera two point sets: the whole lot, and the part that concerns this move. It reads
// the description by the index actually built, which can differ from Profile::Lvl when a random
// level is played.
void GameController::FrameMove(const Node& path) {
    if (!cameraController || !gameData || !levelBuilder || levelBuilder->builtLevelIndex() < 0)
        return;
    const LevelDesc* level = gameData->levelDesc(static_cast<size_t>(levelBuilder->builtLevelIndex()));
    const auto move = static_cast<size_t>(MoveCount);
    if (!level || move >= level->moves.size())
        return;
    // The lot's corners, just outside its walls.
    const glm::vec2 half = level->lotSize * 0.5f + glm::vec2(0.4f);
    // The lot is centred on the origin: a 20 by 30 lot gives corners at x = ±10.4 and z = ±15.4.
    std::vector<glm::vec3> whole;
    for (const float x : {-half.x, half.x})
        for (const float z : {-half.y, half.y})
            whole.emplace_back(x, 0.0f, z);
    // The car at its start, roof high, and the bay it parks in.
    std::vector<glm::vec3> clear;
    // Eight corners of a box 2 wide, 4.4 long and 1.5 high, moved by onLot from the car's own
    // space to its start pose.
    const Pose& start = level->moves[move].path.pose;
    for (const float x : {-1.0f, 1.0f})
        for (const float z : {-2.2f, 2.2f})
            for (const float y : {0.0f, 1.5f})
                clear.push_back(onLot(start, {x, y, z}));
    // If no marking holds the parking spot, the car's box alone makes up this set.
    if (const MarkingDesc* bay = bayHolding(*level, spotOf(level->moves[move])))
        for (const glm::vec3& corner : cornersOf(*bay))
            clear.push_back(corner);
    cameraController->SetCamFrame(path, whole, clear);
}

void GameController::CheckObstacleCarPath() {
    startRoutine("StartObstacleCarMove", StartObstacleCarMove());
}

// Holds the traffic back for half a second if the camera is still moving. The level and MoveCount
// are read after the wait, so they are the ones current by then.
Routine GameController::StartObstacleCarMove() {
    if (cameraController && cameraController->CamMove)
        co_await WaitSeconds{0.5f};
    if (LevelController* level = Level())
        level->CheckObstacleCarPath(MoveCount);
    stopRoutine("StartObstacleCarMove");
}

// WinCheckIE calls this before it raises MoveCount, so it stops the traffic of the move just
// finished.
void GameController::StopObstacleCarPath() {
    if (LevelController* level = Level())
        level->StopObstacleCarPath(MoveCount);
}

// PreviewCarIndex is set first because PreviewSkin and PreviewLamp find their target through it.
// Both are applied again so that the newly shown car takes the colour and lamp already chosen.
void GameController::PreviewCar(int32_t Index) {
    PreviewCarIndex = Index;
    for (size_t i = 0; i < GarrageCarVisualControllers.size() && i < GarrageCarsObjects.size(); ++i)
        if (GarrageCarsObjects[i])
            GarrageCarsObjects[i]->setActive(false);
    if (Object* shown = at(GarrageCarsObjects, Index))
        shown->setActive(true);
    PreviewSkin(PreviewSkinIndex);
    PreviewLamp(PreviewLampIndex);
}

// The choice is stored even when no visual exists at PreviewCarIndex, and the next PreviewCar
// applies it.
void GameController::PreviewSkin(int32_t Index) {
    PreviewSkinIndex = Index;
    if (CarVisualController* visual = at(GarrageCarVisualControllers, PreviewCarIndex))
        visual->SetupSkin(Index);
}

void GameController::PreviewLamp(int32_t Index) {
    PreviewLampIndex = Index;
    if (CarVisualController* visual = at(GarrageCarVisualControllers, PreviewCarIndex))
        visual->SetupLamp(Index);
}

// Win raises Lvl and sets IsNewLevel before calling this: after winning level 4, Lvl is 5 and the
// progress goes to 4.
void GameController::SaveLevelProgress() {
    // The win has already moved Lvl on while its rewards are pending.
    const int32_t level = Profile::IsNewLevel ? Profile::Lvl - 1 : Profile::Lvl;
    SaveSystem::SaveLevelProgress(level, 3);
}

// Win has already added this amount to Profile::Money, so the caller must not add it again. A
// second call returns 0.
int32_t GameController::TakeWinReward() {
    return std::exchange(WinReward, 0);
}

// Lose is passed on to the build as the caller left it, for example set by Retry.
void GameController::ReloadLevel() {
    FullRestartLevel();
}

// Only starts the video. Payment comes in the close handler, and only if the reward event has set
// RewardBool by then.
void GameController::ShowRewardedVideo(const std::string& newPlacementName) {
    AdsService* ads = engine().services().ads;
    if (!ads || !ads->isRewardedVideoAvailable()) {
        if (uiController)
            uiController->AdsNotAvilliable();
        return;
    }
    // The close and show-failed handlers lift this block again.
    if (uiController)
        uiController->SetUiBlocker(true);
    RewardBool = false;
    ads->showRewardedVideo(newPlacementName);
    PlacementName = newPlacementName;
}

// Does not check whether an ad is ready; InterReadyToShow answers that.
void GameController::ShowInterAd(const std::string& Placement) {
    if (AdsService* ads = engine().services().ads)
        ads->showInterstitial(Placement);
}

bool GameController::InterReadyToShow() const {
    const AdsService* ads = engine().services().ads;
    return ads && ads->isInterstitialReady();
}

// Uses the same one-based level number as levelStarted, passed as a float.
void GameController::AnalyticsLevelFailed(const std::string& Reason) {
    if (AnalyticsService* analytics = engine().services().analytics)
        analytics->levelFailed(Reason, static_cast<float>(Profile::Lvl + 1));
}

void GameController::AnalyticsDesignEvent(const std::string& name, const std::string& value) {
    if (AnalyticsService* analytics = engine().services().analytics)
        analytics->designEvent(name, {value, "", "", ""});
}

} // namespace tv

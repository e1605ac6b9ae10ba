#pragma once
// The spine of every world: prepares the world for its mode and, in the play
// world, builds the level, makes each car's move current in turn, releases
// the move's traffic and restarts the level on demand. In the garage it
// shows the previewed car, colour and lamp.

#include "common/GameFlowLink.h"
#include "common/GameScreens.h"
#include "common/RouletteLink.h"
#include "common/Vocabulary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct AdInfo;
class AdsService;
class CameraController;
class CarVisualController;
class GameData;
class LevelBuilder;
class LevelController;
class MainConfig;
class PathController;
class PlayerController;

class GameController final : public ComponentOf<GameController, GameFlowLink> {
public:
    using Mode = GameMode;

    Ref<GameScreens> uiController;
    // The main menu's roulette, paid by the "Spin" video.
    Ref<RouletteLink> ruletkaModule;
    Ref<LevelBuilder> levelBuilder;
    Ref<PlayerController> playerController;
    Ref<PathController> pathController;
    GameData* gameData = nullptr;
    MainConfig* mainConfig = nullptr;
    Ref<CameraController> cameraController;
    Ref<Object> EnergyEffect;
    Ref<Object> FuelEffect;
    Ref<Object> ParkingCarHolder;
    int32_t MoveCount = 0;
    Mode mode = Mode::Mainmenu;
    Ref<Object> FowCamera;
    Ref<Object> MainMenuStartNode;
    bool TaskComplete = false;
    bool TaskTime = false;
    Ref<Object> TutorialPanel;
    Ref<Object> MapButton;
    int32_t TimePlus = 0;
    int32_t TimeMinus = 0;
    bool Lose = false;
    float ReloadTime = 0.5f;
    bool isRewaind = false;
    bool isLastChance = false;
    bool IsTimeIsOver = false;
    bool WinCheck = false;
    bool WinBool = false;
    int32_t Score = 0;
    bool TaskNoCrashes = false;
    std::vector<Ref<Object>> GarrageCarsObjects;
    std::vector<Ref<CarVisualController>> GarrageCarVisualControllers;
    int32_t PreviewCarIndex = 0;
    int32_t PreviewSkinIndex = 0;
    int32_t PreviewLampIndex = 0;
    bool RewardBool = false;
    std::string PlacementName;
    // What the win of this attempt paid when it was won: the level's reward
    // (until the coins show it or a retry takes it back) and whether it
    // completed a group of wins that gives a ticket.
    int32_t WinReward = 0;
    bool WinTicket = false;
    // This win gave the first level its first stars: the win screen of the
    // very first win offers no video.
    bool WinFirstStars = false;

    LevelBuilder* levelbult() const;
    Mode curentMode() const { return mode; }
    bool taskComplete() const { return TaskComplete; }
    bool taskTime() const { return TaskTime; }
    int32_t timePlus() const { return TimePlus; }
    int32_t timeMinus() const { return TimeMinus; }
    bool loseBool() const override { return Lose; }
    bool winBool() const { return WinBool; }
    int32_t score() const { return Score; }
    bool taskNoCrashes() const { return TaskNoCrashes; }

    void Initialization() override;
    void CheckObstacleCarPath();
    void StopObstacleCarPath();
    void PreviewCar(int32_t Index);
    void PreviewSkin(int32_t Index);
    void PreviewLamp(int32_t Index);
    void SaveLevelProgress();
    // The reward the win paid and nothing has shown or taken back yet; 0 after the call.
    int32_t TakeWinReward();
    void ReloadLevel();
    // Also the end of the in-place rebuild fade (ReloadingController).
    void FullRestartLevel();

    // How a move and a level end.
    void Wincheck() override;
    void DinamycLose() override;
    void StaticLose() override;
    void LoseVoid(float newReloadTime) override;
    void Retry();
    void RewaindHod();
    void RewardAddLastChance();
    void CarsOut();

    // Ads and analytics.
    void ShowRewardedVideo(const std::string& newPlacementName);
    void ShowInterAd(const std::string& Placement);
    bool InterReadyToShow() const;
    void AnalyticsLevelFailed(const std::string& Reason);
    void AnalyticsDesignEvent(const std::string& name, const std::string& value);

    // The ads service's events, heard for the life of the world (GameControllerAds.cpp).
    void OnRewardedVideoAdRewardedEvent(const std::string& reward, const AdInfo& info);
    void OnRewardedVideoAdClosedEvent(const AdInfo& info);
    void OnRewardedVideoAdShowFailedEvent(const AdInfo& info);
    void OnInterstitialAdClosedEvent(const AdInfo& info);
    void OnInterstitialAdShowFailedEvent(const AdInfo& info);
    void onStart() override;
    void onDestroy() override;

    unsigned phases() const override { return 0; }

private:
    void CreateLevel();
    void SetLevelSettings();
    // Points the play camera at the current move: the lot, the car and its bay.
    void FrameMove(const Node& path);
    Routine StartObstacleCarMove();
    void ShowMainMenuCar();
    LevelController* Level() const;
    void Win();
    Routine WinCheckIE();
    Routine WinIE();
    Routine ReloadIE();

    // Ads (GameControllerAds.cpp).
    void PayRewardedPlacement();
    // The service heard, and the id to stop hearing it by.
    AdsService* adsService_ = nullptr;
    int adsListener_ = 0;

    // Game time at the build of the current attempt; TimePlus counts from it.
    double attemptStart_ = 0.0;
};

} // namespace tv

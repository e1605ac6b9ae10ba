#pragma once
// The interface controller of a world: counters, overlays, the input
// blocker, the main menu and navigation, the play HUD's check list, the win,
// unlock and lose screens and the hearts hooks. Game logic reaches the
// screens only through these operations.

#include "common/GameScreens.h"
#include "common/RoadMapLinks.h"
#include "game_flow/GameController.h"
#include "platform/core/Component.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class Animation;
class Animator;
class BuyButton;
class CountUp;
class Button;
class GameData;
class GarrageButton;
class HeartSystemModule;
class Label;
struct LevelDesc;
class MainConfig;
class MoneyEffect;
class ParticleSystem;
class NewLevelEffectModule;
class ReloadingController;
class Slider;

class UiController final : public ComponentOf<UiController, GameScreens> {
public:
    enum class Mode : int32_t { Mainmenu = 0, Playmode = 1, RoadMap = 2, GarrageMenu = 3 };

    MainConfig* mainConfig = nullptr;
    GameData* gameData = nullptr;
    Ref<GameController> gameController;
    Ref<HeartSystemModule> heartSystemModule;
    Ref<ReloadingController> reloadingController;
    Ref<UiController> uiController;
    Mode mode = Mode::Mainmenu;
    std::string InterPlacement;
    bool leaving = false;
    bool isLeaving() const override { return leaving; }

    Ref<Label> MoneyText;
    Ref<Animation> MoneyAnim;
    Ref<Object> EffectMoneyRemove;
    Ref<Object> MoneyRemoveNode;
    int32_t VisualMoney = 0;
    Ref<Label> PremMoneyText;
    Ref<Animation> PremMoneyAnim;
    Ref<Object> PremEffectMoneyRemove;
    Ref<Object> PremMoneyRemoveNode;
    int32_t PremVisualMoney = 0;

    Ref<Object> BlackoutOn;
    Ref<Object> BlackoutOff;
    Ref<Object> BlacoutOnSceneManager;
    Ref<Object> UIBlocker;

    Ref<Object> Mainmenu;
    Ref<Label> mainLevelTxt;
    Ref<Object> RuletkaNotific;
    Ref<Object> HapticsOffMark;
    Ref<Object> SoundOffMark;
    Ref<Object> LeavePanel;
    Ref<Object> DebugPanel;
    // The play HUD's pause control and the panel it opens.
    Ref<Object> PauseButton;
    Ref<Object> PausePanel;

    // Play HUD.
    Ref<Object> PlayMode;
    Ref<Label> LevelTxt;
    // List k (child k) serves a level of k + 1 cars; each slot's child 0 is
    // the tick, child 1 the cross.
    Ref<Object> CheckLists;
    int32_t MoveCountMax = 0;
    Ref<Object> SucsesfullTxtObject;
    Ref<Object> OopsTxtObject;
    Ref<Object> FailTxtObject;
    Ref<Object> CarsOutTxt;
    Ref<Object> TimeIsUpTxt;
    bool IsTimeOver = false;
    Ref<Object> MoveToControl;
    Ref<Label> playmode_TimerTxt;
    std::vector<Ref<Label>> playmode_CarsParkingTxt;
    std::vector<Ref<Animation>> CarsTxtAnim;
    int32_t MaxCarCount = 0;
    Ref<Object> OtmenaHodaButton;
    Ref<Image> OtmenaHodaImage;
    Sprite OtmenaHodaDostupno;
    Sprite OtmenaHodaNeDostupno;
    std::vector<Ref<Label>> OtmenaCostTxt;
    std::vector<Ref<Object>> OtmenaCostTextObject;
    Ref<Object> OtmenaFreeTextObject;
    int32_t CancelMoveCounter = 0;
    Ref<Object> TutorialRewaindButton;
    Ref<Object> UnlockMenu;
    Ref<Object> FullAnlockMenu;
    Ref<Object> AdsNedostupnoPanel;

    // Navigation: the level chosen on the road map.
    int32_t ChooseLevelIndex = 0;

    // Win menu (UiControllerWinLose.cpp).
    Ref<Object> WinMenu;
    Ref<Animator> WinMenuAnimator;
    Ref<Label> PlayerScoreCounterTxt;
    Ref<Label> PlayerPlaceTxt;
    std::vector<Ref<Label>> NamesLeaderBoard;
    std::vector<Ref<Label>> WinCounterTexts;
    std::vector<Ref<Label>> PlaceCountersText;
    Ref<Object> Reward1Lvl;
    Ref<Object> Reward3Lvl;
    Ref<Object> ContinueButton;
    Ref<Object> winmenu_ContinueButton;
    Ref<Object> winmenu_AdsButton;
    Ref<Label> TextPlayerTimeBeatTxt;
    Ref<Object> RewardText;
    Ref<Object> RecivedText;
    std::vector<Ref<Label>> winmenu_RewardTxt;
    std::vector<Ref<Object>> winmenu_RewardTxtObjects;

    // Unlock progress screen.
    Ref<Slider> PercentSlider;
    Ref<Label> PercentText;
    Ref<Image> UnlockRender1;
    Ref<Image> UnlockRender2;
    std::vector<Sprite> CarRenders;
    Ref<Object> UnlockCarRenderBlackObject;
    Ref<Object> UnlockCarRenderObject;
    Ref<Object> UnlockContinueButton;
    Ref<Object> UnlockRewardButton;
    Ref<Object> UnlockLoseCarButton;
    // The unlock card's hint, which gives way to the full bar's "Unlocked".
    Ref<Object> UnlockHint;
    // The car on the car-unlocked panel.
    Ref<Image> FullAnlockRender;
    bool PercentStart = false;
    float UnlockSliderSpeed = 1.0f;
    float HapticForUnlock = 0.0f;

    // Lose menu and lock notice.
    Ref<Object> LoseMenu;
    Ref<Object> losemenu_RestartButton;
    Ref<Object> losemenu_AdsButton;
    Ref<Object> TryAgainTxt;
    Ref<Object> LockMenu;
    Ref<Label> LockFromText;

    // Garage: the tab pages and their tabs (paired by index), a card per
    // priced car and colour, the buy buttons (0 the car, 1 the colour) shown
    // while the previewed item is locked, the premium money video button.
    std::vector<Ref<Object>> GarrageWindows;
    std::vector<Ref<Button>> GarrageVkladkiButtons;
    std::vector<Ref<GarrageButton>> CarCards;
    std::vector<Ref<GarrageButton>> SkinCards;
    std::vector<Ref<BuyButton>> GarrageBuyButtons;
    std::vector<Ref<Object>> GarrageBuyButtonsObjects;
    Ref<Object> GarrageRvButton;
    std::vector<Ref<Label>> GarrageRvButtonText;
    std::vector<Ref<Object>> GarrageRvButtonTextObjects;
    int32_t CarPreviewIndex = 0;
    int32_t SkinPreviewIndex = 0;
    int32_t LampPreviewIndex = 0;
    Ref<ParticleSystem> BuyCarParticle;

    // Garage (UiControllerGarage.cpp).
    void SetGarrageWindow(int32_t WindowIndex);
    // Previews the car; an owned one becomes the player's car at once.
    void ChooseCar(int32_t Index, bool IsUnlock);
    // Previews the colour; an owned one becomes the player's colour at once.
    void ChooseSkin(int32_t Index, bool IsUnlock);
    // Each checks the balance when pressed; an item not covered or already
    // owned is refused with a failure pulse.
    void BuyCar();
    void BuySkin();
    void BuyLamp();
    void PreviewCar(int32_t Index);
    void PreviewSkin(int32_t Index);
    void PreviewLamp(int32_t Index);
    void RewardGarrageMoney();
    // Each buy button can be pressed while premium money covers its previewed price.
    void RefreshGarrageBuyButtons();

    // Road map (UiControllerRoadMap.cpp). The points are laid out by
    // roadMapPoints when the map is set up, once the profile is loaded.
    Ref<RoadMapPointsLink> roadMapPoints;
    std::vector<Ref<LevelPointLink>> rm_LevelPoints;
    Ref<MapMooverLink> mapMoover;
    Ref<RoadMapCarLink> roadMapCarMoover;
    Ref<NewLevelEffectModule> newLevelEffectModule;
    Ref<LevelPointLink> CurrentLevel;
    Ref<LevelPointLink> NewLevel;
    // The offer whose video is running.
    Ref<MapOfferLink> roadMapOffer;
    // Laid out for star counts of one, two and three digits.
    Ref<Label> GlobalStarsText1;
    Ref<Label> GlobalStarsText10;
    Ref<Label> GlobalStarsText100;
    Ref<Object> RoadMap;

    // Level card (UiControllerLevelCard.cpp).
    Ref<Object> LevelCardMenu;
    Ref<Label> levelCardMenu_LevelTxt;
    Ref<Label> levelCardMenu_BeatLessText;
    Ref<Label> levelCardMenu_TargetPakringTxt;
    Ref<Label> levelCardMenu_TimerTxt;
    std::vector<Ref<Object>> levelCardMenu_Stars;

    // Core (UiControllerCore.cpp).
    void Initialization(GameMode newMode) override;
    void UpdateMoneyText(bool Anim, int32_t MoneyMinus);
    void UpdatePremMoneyText(bool Anim, int32_t MoneyMinus);
    void UpdateVisualText(int32_t Nominal);
    void UpdatePremVisualText(int32_t Nominal);
    void SetBlackoutOn();
    void SetBlackOutOff() override;
    void SetUiBlocker(bool State) override;
    void SetMainMenu(bool state);
    void SetLeavePanel(bool state) override;
    void SetDebugPanel(bool State);
    void Play();

    // Main menu and navigation (UiControllerNavigation.cpp).
    void PlayLevel();
    void InterClosedOrFailedToLoad() override;
    void HomeButton();
    void OpenLeavePanel();
    void LeaveVoid();
    void CloseLeavePanel();
    // Credits the reward at once; the counter counts up to it.
    void MoneyEffectActive(glm::vec3 position, int32_t Reward);
    void OpenRoadMap();
    // Remembers the world to come back to.
    void OpenGarrageMenu();
    // Back to the world the garage was opened from.
    void CloseGarrageMenu();

    // The haptics and sound switches (UiControllerSound.cpp).
    void SetHaptic();
    void SetSound();
    // Pause in play (UiControllerPause.cpp). While the panel is up no game
    // time passes; losing the focus opens it too, and only a tap goes on.
    void SetPausePanel(bool State);
    void OpenPausePanel();
    void PauseContinue();
    // Plays the level again from its start, as leaving it would count.
    void PauseRestart();
    void PauseHome();
    bool paused() const;
    void onApplicationFocus(bool focused) override;
    // A pause asked for while a fade or the blocker takes every press waits
    // for it to end, so that the panel can always be tapped.
    void PausePendingStep();
    bool PausePending = false;
    // The drift arena, world 4, and the way back from it (UiControllerArena.cpp).
    void OpenDriftArena();
    // The arena's way back to the main menu it is reached from.
    void CloseDriftArena();

    // Win, unlock and lose screens (UiControllerWinLose.cpp).
    void CallWinMenu(int32_t LevelIndex) override;
    void NextLevel();
    void ContinueVoid();
    void LoseCarVoid();
    void GetCarVoid();
    void Restart();
    void SetLoseMenu(bool State);
    void TimeIsOver();
    void SetTrayAgaingTxt();
    void SetLockText(int32_t Level);
    void SetLockMenu(bool State);
    void RewardGetX3money();
    void RewardUnlockCar();
    void RewardAddLastChance();
    void StartWinMenuReveal();
    void StartLosePresentation();
    void physicsStep(float dt) override;

    // Hearts hooks and the heart shop (UiControllerHearts.cpp).
    void DisplayHearts() override;
    void DisplayTimer(int32_t Timer) override;
    void SetHeartsPanel() override;
    void ChangeLivesToBuy() override;
    void SetLivesBuyCostText();
    void BuyHeart() override;
    void RewardAddHeart() override;
    void AdsNotAvilliable() override;
    void SetAdsNedostupnoPanel(bool State);

    // Play HUD (UiControllerPlay.cpp).
    void SetPlayMode(bool State) override;
    void SetCheckList(int32_t newMoveCountMax) override;
    void SucsesfullParking(int32_t MoveCount) override;
    void FailParking(int32_t MoveCount) override;
    void CrashCar(int32_t MoveCount) override;
    void SetMoveToControl() override;
    void DisabledMoveToControl() override;
    void SetOtmenaHodaButton(bool State) override;
    void CheckCancelMooveButtonState();
    void RewaindLastHod();
    void CheckTutorialForOtmenaHoda() override;
    void SetTimerTxt(int32_t time);
    void SetTryCountText(int32_t DefenceCount);
    // Road map (UiControllerRoadMap.cpp).
    int32_t mapOfferCost() const override;
    // The star total of the levels on the map, out of three for each point.
    void SetGlobalRoadStars();
    void SetRoadMap(bool State);
    void RewardRoadMapOffer(MapOfferLink* offer);
    // The levels the map holds, from the first: every level of the sequence
    // and every level the profile has reached.
    int32_t LevelsOnMap() const;
    static constexpr int32_t kStarsPerPoint = 3;
    static constexpr int64_t kMaxPointsPastSequence = 500;

    // Level card (UiControllerLevelCard.cpp).
    // Opens the card of level Index, or the hearts-out panel without hearts.
    void ChooseLevel(int32_t Index, bool Haptic) override;
    void SetLevelCardMenu(bool State);
    // A level time as the card shows it: minutes and seconds, each of at least two digits.
    static std::string LevelCardTime(int32_t seconds);

    // The crash outcome: rebuild while hearts remain, else off to the road map.
    void CarsOut() override;
    void SetUnlockMenu(bool State) override;
    void SetFullAnlockMenu(bool state) override;

    // Premium money effect (UiControllerPremMoney.cpp); credited at once,
    // the counter counts up to it.
    void AddPremValuta(int32_t value);
    void PremVMoneyEffectActive(int32_t value);

    // Developer commands (UiControllerDebug.cpp). TestAddMoney only opens the panel.
    void TestAddMoney();
    void TestAddMoneyTest();
    void TestResetAllProgressTest();
    void TestUnlockAllLevelsTest();

    // The unlock screen's fill runs per physics step.
    unsigned phases() const override { return kPhysicsStep; }

private:
    // The garage's purchase check: false (buttons refreshed, failure pulse) when refused.
    bool CanBuy(bool owned, int32_t price);
    void MediumPulse();
    // Flips a switch's service, with the button's pulse after the flip (so
    // switching haptics on is felt), stores the new state and shows the off
    // mark while it is off (UiControllerSound.cpp).
    template <class Service>
    void FlipSwitch(Service* service, void (*store)(bool), const Ref<Object>& offMark);
    void Pulse(HapticPulse kind);
    Routine ActivePlaymodeIE();

    // Navigation (UiControllerNavigation.cpp).
    bool InterReadyToShow() const;
    void NavigateThroughInter(bool enabled, const std::string& placement);
    void PlayLevelAfterInter();
    void LoadWorld(WorldIndex index);

    // Win, unlock and lose (UiControllerWinLose.cpp).
    void NextAfterInter();
    // Shows the coins of the level's reward, which the win has already paid
    // (a larger one, the video's, adds the difference), then goes on.
    void GoOnWithLevelReward(int32_t reward);
    // The coins of Reward, of which alreadyPaid is in the profile already:
    // the counter counts up from before that part.
    void StartMoneyEffect(int32_t Reward, int32_t alreadyPaid);
    void ContinueLevelAfterInter();
    void RestartAfterInter();
    int32_t CarCount() const;
    Routine PlayerPlaceTxtIE();
    Routine CallWinMenuIE();
    Routine NextLevelIE(float Time);
    Routine UnlockMenuIE();
    Routine LoseIE();
    Routine MoneyEffectIE(int32_t Nominal);

    // Garage (UiControllerGarage.cpp).
    void GarrageInitialization();

    // Road map and level card.
    void RoadMapInitialization();
    Routine RoadMapEffectIE();
    // The level data the card shows for a road-map index.
    const LevelDesc* CardLevel(int32_t index) const;

    // Play HUD (UiControllerPlay.cpp).
    void PlaymodeInitialization();
    void PlaymodeFadeIn();
    void UpdateCheckLists();
    void markSlot(int32_t MoveCount, int mark);
    Routine CheckListEnabledIe();
    Routine RedMoneyTxtIE();

    // Premium money effect (UiControllerPremMoney.cpp).
    Routine PremMoneyEffectIE(int32_t Nominal);

public:
    // Rewarded videos and what they pay, the heart purchase, the no-video
    // panel and the money effects (UiControllerRewards.cpp, which also holds
    // the video requests, BuyHeart, RewardAddHeart, AdsNotAvilliable,
    // SetAdsNedostupnoPanel and MoneyEffectActive declared above).
    std::vector<Ref<MoneyEffect>> moneyEffects;
    std::vector<Ref<MoneyEffect>> PremMoneyEffects;
    // The amount on the win menu's reward badges.
    std::vector<Ref<Label>> winmenu_LevelRewardTxt;
    // The badges' amounts count up as the card opens.
    std::vector<Ref<CountUp>> winmenu_LevelRewardCountUps;

    // The road map's offer pays in UiControllerRoadMap.cpp.
    void GetRewardRoadMapOffer() override;
    void GetRewardAddLastChance() override;
    void GetRewardGetX3money() override;
    void GetRewardExtraMoney() override;
    void GetRewardGarrageMoney() override;
    void GetRewardAddHeart() override;
    void GetRewardUnlocCar() override;
    // The win menu's badges show the level's money; the extra-money display is hidden.
    void SetWinRewards();
};

} // namespace tv

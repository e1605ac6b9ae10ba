#pragma once
// The interface controller of a world: counters, overlays, the input
// blocker, the main menu, the play HUD's check list and the hearts hooks.
// Game logic reaches the screens only through these operations.

#include "game_flow/GameController.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class Animation;
class GameData;
class HeartSystemModule;
class Label;
class MainConfig;
class ReloadingController;

class UiController final : public ComponentOf<UiController> {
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
    Ref<Object> LeavePanel;
    Ref<Object> DebugPanel;

    // Play HUD.
    Ref<Object> PlayMode;
    std::vector<Ref<Object>> CheckLists;
    int32_t MoveCountMax = 0;
    Ref<Object> UnlockMenu;
    Ref<Object> FullAnlockMenu;
    Ref<Object> AdsNedostupnoPanel;

    // Core (UiControllerCore.cpp).
    void Initialization(GameController::Mode newMode);
    void UpdateMoneyText(bool Anim, int32_t MoneyMinus);
    void UpdatePremMoneyText(bool Anim, int32_t MoneyMinus);
    void UpdateVisualText(int32_t Nominal);
    void UpdatePremVisualText(int32_t Nominal);
    void SetBlackoutOn();
    void SetBlackOutOff();
    void SetUiBlocker(bool State);
    void SetMainMenu(bool state);
    void SetLeavePanel(bool state);
    void SetDebugPanel(bool State);
    void Play();

    // Hearts hooks and the heart shop (UiControllerHearts.cpp).
    void DisplayHearts();
    void DisplayTimer(int32_t Timer);
    void SetHeartsPanel();
    void ChangeLivesToBuy();
    void SetLivesBuyCostText();
    void BuyHeart();
    void RewardAddHeart();
    void AdsNotAvilliable();
    void SetAdsNedostupnoPanel(bool State);

    // Play HUD (UiControllerPlay.cpp).
    void SetPlayMode(bool State);
    void SetCheckList(int32_t newMoveCountMax);
    void SetUnlockMenu(bool State);
    void SetFullAnlockMenu(bool state);

    unsigned phases() const override { return 0; }

private:
    void MediumPulse();
    Routine ActivePlaymodeIE();
};

} // namespace tv

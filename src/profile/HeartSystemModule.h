#pragma once
// Hearts: the count's labels, the regeneration timer (also counting the time
// the game was away) and the hearts-out panel with its shop. The count
// itself is Profile::Hearts.

#include "common/GameScreens.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class Animation;
class Button;
class Label;
class Slider;

class HeartSystemModule final : public ComponentOf<HeartSystemModule> {
public:
    int64_t ts = 0; // seconds away, from the last catch-up
    int64_t dt = 0; // the stored "LastSessionTime", epoch seconds
    int32_t OfflineSeconds = 0;
    Ref<GameScreens> uiController;
    std::vector<Ref<Label>> HeartsCostText;
    std::vector<Ref<Object>> HeartsCostTextObjects;
    Ref<Label> HeartsPanelMainTxt;
    Ref<Object> HeartsPanel;
    std::vector<Ref<Label>> HeartTimerTxt;
    std::vector<Ref<Label>> HeartsValueTxt;
    std::vector<Ref<Object>> HeartsTimerObjects;
    Ref<Object> HeartsOutPanel;
    Ref<Button> HeartsBuyButton;
    // Says how much money is missing while the purchase cannot be made.
    Ref<Label> HeartsShortText;
    int32_t HearthsLifeTime = 0;
    int32_t Timer = 0;
    Ref<Object> HeartsRemoveEffect;
    Ref<Animation> HeartsAnim;
    bool TimerStarted = false;
    int32_t TimerMinutes = 0;
    int32_t TimerSecornds = 0;
    std::string HeartsTimeValue;
    Ref<Slider> LivesCountSlider;
    Ref<Label> LivesCountToBuyTxt;

    Slider* livesCountSlider() const;

    void Initialization(int32_t newHearthsLifeTime);
    void CheckTime();
    void MinusHearts();
    void AddHearts(bool IsBuyHearts, int32_t Count);
    void ResetTimer();
    void DisplayHeartsFromUI();
    void DisplayTimer(int32_t Timer);
    void SetHeartsOutPanel();
    void CloseHeartsOutPanel();
    void SetLivesBuyCostText(int32_t HeartsCost);
    void ChangeLivesToBuy();
    void BuyHeart();
    void OpenHeartsPanel();
    void RewardAddHeart();
    void SetHeartsPanel(bool State);
    void SetHeartsRemoveEffect(bool State);
    void LoseEffectFromUI();
    void LoseEffectDopFromUI();

    // "mm:ss" of a number of seconds.
    static std::string TimerText(int32_t seconds);
    // The frame variant for a price text of that many characters.
    static int CostFrameVariant(size_t length);

    unsigned phases() const override { return 0; }

private:
    // The catch-up shared by Initialization and CheckTime.
    void CatchUp();
    void StartTimer();
    void StopTimer();
    Routine TimerIE();
    void ShowCount();
    void ShowTimer();
    void MediumPulse();
    int64_t Now() const;
    int32_t LivesToBuy() const;
};

} // namespace tv

/*
 * Regenerates hearts over time and shows the count, the countdown and the price of more.
 * Initialization supplies the period and must come before CheckTime has any effect; both use
 * CatchUp to turn the stored moment and countdown into hearts and a new Timer. TimerIE then ticks
 * once a second, and AddHearts restarts or stops it. Count and countdown are shown through
 * uiController when it is set, otherwise on this component's own labels. Purchases are passed on
 * to uiController.
 */
#include "profile/HeartSystemModule.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tv {

namespace {

// The same limit is written out in countText and in the comparisons with 4 throughout this code,
// so they have to change together.
constexpr int32_t kFullHearts = 5;

int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string countText(int32_t hearts) {
    return std::to_string(hearts) + " / 5";
}

} // namespace

Slider* HeartSystemModule::livesCountSlider() const {
    return LivesCountSlider.get();
}

std::string HeartSystemModule::TimerText(int32_t seconds) {
    return minutesSeconds(seconds);
}

// Lengths follow Profile::CostToString: "250" takes variant 0, "1.5K" 1, "12.5K" 2 and "120.0K" 3.
int HeartSystemModule::CostFrameVariant(size_t length) {
    switch (length) {
    case 6:
        return 3;
    case 5:
        return 2;
    case 4:
        return 1;
    default:
        return 0;
    }
}

int64_t HeartSystemModule::Now() const {
    const LocalClock* clock = world() ? engine().services().clock : nullptr;
    return clock ? clock->now() : 0;
}

void HeartSystemModule::MediumPulse() {
    pulse(*this, HapticPulse::Medium);
}

void HeartSystemModule::Initialization(int32_t newHearthsLifeTime) {
    HearthsLifeTime = newHearthsLifeTime;
    // Comes before StartTimer so that the routine counts down from the restored Timer and is not
    // started when the time away has filled the hearts.
    CatchUp();
    if (Profile::Hearts <= 4)
        StartTimer();
    ShowCount();
    ShowTimer();
}

void HeartSystemModule::CheckTime() {
    // With a period of zero, the loop in CatchUp would fill every heart at once.
    if (HearthsLifeTime == 0)
        return;
    CatchUp();
    if (Profile::Hearts > 4)
        StopTimer();
    ShowCount();
    ShowTimer();
}

void HeartSystemModule::CatchUp() {
    if (Profile::Hearts > 4)
        return;
    // An unparsable stored time counts as no time away.
    if (const auto stored = SaveSystem::GetLastSessionMoment()) {
        dt = *stored;
        ts = Now() - dt;
    } else {
        ts = 0;
    }
    // Years away must not wrap round; the clamp still fills every heart.
    OfflineSeconds = clampToInt32(ts);
    // The timer never holds more than a full period, whatever was stored or
    // however far the clock was set back.
    Timer = std::min(SaveSystem::GetHeartsTime(), HearthsLifeTime);
    // Whole periods come off first, one heart each. With a period of 600, a stored timer of 200, 1
    // heart and 1300 seconds away, two hearts are added, 100 seconds remain and Timer becomes 100.
    while (Profile::Hearts <= 4 && OfflineSeconds >= HearthsLifeTime) {
        OfflineSeconds -= HearthsLifeTime;
        Profile::Hearts += 1;
    }
    if (Profile::Hearts <= 4) {
        // Zero means no countdown was left to resume. ResetTimer also overwrites the stored
        // moment, which is why that was read above.
        if (Timer == 0)
            ResetTimer();
        Timer = clampToInt32(static_cast<int64_t>(Timer) - OfflineSeconds);
        if (Timer <= 0) {
            Profile::Hearts += 1;
            Timer = clampToInt32(static_cast<int64_t>(HearthsLifeTime) - OfflineSeconds);
        }
        // A clock set back makes OfflineSeconds negative, so the subtraction raises Timer: 200
        // with -900 would give 1100, held here at the period.
        Timer = std::min(Timer, HearthsLifeTime);
    }
}

void HeartSystemModule::StartTimer() {
    // A second routine would take two seconds off the timer every second.
    if (TimerStarted)
        return;
    TimerStarted = true;
    startRoutine("TimerIE", TimerIE());
}

void HeartSystemModule::StopTimer() {
    TimerStarted = false;
    stopRoutine("TimerIE");
}

Routine HeartSystemModule::TimerIE() {
    for (;;) {
        Timer -= 1;
        ShowTimer();
        if (Timer <= 0) {
            AddHearts(false, 1);
        } else {
            // Both values are saved together because CatchUp subtracts the time since the stored
            // moment from the stored timer; a fresh one beside a stale one would miscount the time
            // away.
            SaveSystem::SetHeartsTime(Timer);
            SaveSystem::SetLastSessionTime(formatDateTime(Now()));
        }
        co_await WaitSeconds{1.0f};
    }
}

void HeartSystemModule::ResetTimer() {
    Timer = HearthsLifeTime;
    SaveSystem::SetHeartsTime(Timer);
    SaveSystem::SetLastSessionTime(formatDateTime(Now()));
    ShowTimer();
}

void HeartSystemModule::AddHearts(bool IsBuyHearts, int32_t Count) {
    Profile::Hearts = limits::addClamped(Profile::Hearts, Count, 0, limits::kMaxHearts);
    // A regenerated heart has used up the countdown, so it starts afresh. A bought one that still
    // leaves the count below five lets the current countdown run on.
    if (Profile::Hearts > 4)
        StopTimer();
    else if (!IsBuyHearts)
        ResetTimer();
    ShowCount();
    CloseHeartsOutPanel();
}

void HeartSystemModule::MinusHearts() {
    // A negative count (a bad stored value) is treated like none left.
    if (Profile::Hearts <= 0)
        return;
    // Only the drop from exactly five starts a countdown. Below that one is already under way, and
    // resetting it would delay the next heart; from 7 to 6 the count is still full.
    if (Profile::Hearts == kFullHearts) {
        ResetTimer();
        StartTimer();
    }
    Profile::Hearts -= 1;
    // Switched off first so that an effect still active from the last loss starts again.
    setActive(HeartsRemoveEffect, false);
    setActive(HeartsRemoveEffect, true);
    ShowCount();
}

void HeartSystemModule::ShowCount() {
    if (uiController)
        uiController->DisplayHearts();
    else
        DisplayHeartsFromUI();
}

void HeartSystemModule::ShowTimer() {
    if (uiController)
        uiController->DisplayTimer(Timer);
    else
        DisplayTimer(Timer);
}

void HeartSystemModule::DisplayHeartsFromUI() {
    for (size_t i = 0; i < HeartsValueTxt.size(); ++i) {
        const bool full = Profile::Hearts > 4;
        // Exactly five reads "FULL", while a larger count shows as a number, such as "7 / 5". The
        // timer objects are hidden in both cases.
        if (Label* label = HeartsValueTxt[i].get())
            label->setText(Profile::Hearts == kFullHearts ? "FULL" : countText(Profile::Hearts));
        if (i < HeartsTimerObjects.size())
            setActive(HeartsTimerObjects[i], !full);
    }
    if (HeartsAnim)
        HeartsAnim->Play();
}

void HeartSystemModule::DisplayTimer(int32_t newTimer) {
    // 125 seconds gives 2 minutes and 5 seconds.
    TimerMinutes = static_cast<int32_t>(std::floor(newTimer / 60.0));
    TimerSecornds = newTimer - TimerMinutes * 60;
    HeartsTimeValue = TimerText(newTimer);
    for (const Ref<Label>& label : HeartTimerTxt)
        if (label)
            label->setText(HeartsTimeValue);
}

// Expects the heart to be gone from the count already and shows the value before the loss: "FULL"
// when 4 are left, "3 / 5" when 2 are. LoseEffectDopFromUI then shows the current count.
void HeartSystemModule::LoseEffectFromUI() {
    if (Profile::Hearts <= 0)
        return;
    for (size_t i = 0; i < HeartsValueTxt.size(); ++i) {
        const bool wasFull = Profile::Hearts == 4;
        if (Label* label = HeartsValueTxt[i].get())
            label->setText(wasFull ? "FULL" : countText(Profile::Hearts + 1));
        if (i < HeartsTimerObjects.size())
            setActive(HeartsTimerObjects[i], !wasFull && Profile::Hearts < kFullHearts);
    }
}

void HeartSystemModule::LoseEffectDopFromUI() {
    for (size_t i = 0; i < HeartsValueTxt.size(); ++i) {
        if (Label* label = HeartsValueTxt[i].get())
            label->setText(countText(Profile::Hearts));
        if (i < HeartsTimerObjects.size())
            setActive(HeartsTimerObjects[i], Profile::Hearts <= 4);
    }
    if (HeartsAnim)
        HeartsAnim->Play();
}

void HeartSystemModule::SetHeartsOutPanel() {
    setActive(HeartsOutPanel, true);
    if (HeartsPanelMainTxt)
        HeartsPanelMainTxt->setText(Profile::Hearts > 0 ? "You can buy more hearts"
                                                        : "You've run out of hearts");
}

void HeartSystemModule::CloseHeartsOutPanel() {
    setActive(HeartsOutPanel, false);
    MediumPulse();
}

int32_t HeartSystemModule::LivesToBuy() const {
    return LivesCountSlider ? static_cast<int32_t>(LivesCountSlider->value()) : 1;
}

void HeartSystemModule::SetLivesBuyCostText(int32_t HeartsCost) {
    // Multiplied in 64 bits so that a large price cannot wrap. The button compares the full
    // product with the money; only the label's text is clamped.
    const int64_t price = static_cast<int64_t>(HeartsCost) * LivesToBuy();
    const std::string text = Profile::CostToString(clampToInt32(price));
    for (const Ref<Label>& label : HeartsCostText)
        if (label)
            label->setText(text);
    if (HeartsBuyButton)
        HeartsBuyButton->interactable = Profile::Money >= price;
    for (const Ref<Object>& frame : HeartsCostTextObjects)
        setActive(frame, false);
    const Label* first = HeartsCostText.empty() ? nullptr : HeartsCostText.front().get();
    // Measures the text just set on the first label, so the labels have to be filled before a
    // frame is chosen.
    const size_t variant = static_cast<size_t>(CostFrameVariant(first ? first->text().size() : 0));
    if (variant < HeartsCostTextObjects.size())
        setActive(HeartsCostTextObjects[variant], true);
}

void HeartSystemModule::ChangeLivesToBuy() {
    // The slider is raised to at least 1 before LivesToBuy reads it below, so the label never
    // offers zero hearts.
    if (LivesCountSlider) {
        // Without notifying: the slider's own handler is this operation.
        if (LivesCountSlider->value() < 1.0f)
            LivesCountSlider->setValueWithoutNotify(1.0f);
        if (LivesCountSlider->value() > 1.0f)
            MediumPulse();
    }
    if (LivesCountToBuyTxt)
        LivesCountToBuyTxt->setText(std::to_string(LivesToBuy()));
    if (uiController)
        uiController->ChangeLivesToBuy();
}

void HeartSystemModule::BuyHeart() {
    if (uiController)
        uiController->BuyHeart();
}

void HeartSystemModule::OpenHeartsPanel() {
    if (uiController)
        uiController->SetHeartsPanel();
    MediumPulse();
}

void HeartSystemModule::RewardAddHeart() {
    // The reward itself is left to the controller; the pulse is given with or without one.
    if (uiController)
        uiController->RewardAddHeart();
    MediumPulse();
}

void HeartSystemModule::SetHeartsPanel(bool State) {
    setActive(HeartsPanel, State);
}

void HeartSystemModule::SetHeartsRemoveEffect(bool State) {
    setActive(HeartsRemoveEffect, State);
}

} // namespace tv

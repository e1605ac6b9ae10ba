/*
 * Runs the prize wheel from payment to payout. A ticket or a video reward leads to SpinStart,
 * which draws an index, and SpinTo fixes the prize before the wheel moves. Then physicsStep speeds
 * the wheel up, brakes it and starts PrizeIE, which opens the prize panel after a pause; GetReward
 * pays. RandomIndex carries the prize through these stages, so GetReward belongs after a finished
 * spin: it pays whatever RandomIndex holds.
 */
#include "roadmap/RuletkaModule.h"

#include "common/ScreenKit.h"
#include "common/Vocabulary.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "ui/UiController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace tv {

namespace {

void setSpinFlag(const Ref<Animator>& animator, bool spinning) {
    if (animator)
        animator->SetBool("Spin", spinning);
}

const RoulettePrize* prizeAt(int32_t index) {
    if (index < 0 || index >= RuletkaModule::kPrizeCount)
        return nullptr;
    return &RuletkaModule::kPrizes[static_cast<size_t>(index)];
}

} // namespace

void RuletkaModule::Pulse(HapticPulse kind) const {
    pulse(*this, kind);
}

void RuletkaModule::ShowTickets() {
    if (SpinButton)
        SpinButton->interactable = Profile::Tickets > 0;
    if (TicketTxt)
        TicketTxt->setText(std::to_string(Profile::Tickets));
}

void RuletkaModule::OpenRoulet() {
    setActive(RuletkaNotific, false);
    setSpinFlag(RouletAnimator, false);
    setActive(RuletkaMenu, true);
    ShowTickets();
    Pulse(HapticPulse::Medium);
}

void RuletkaModule::CloseRoulet() {
    setActive(RuletkaMenu, false);
    Pulse(HapticPulse::Medium);
}

void RuletkaModule::SpeedTicket() {
    // A spin already running, or an earlier prize still to claim, keeps the ticket.
    if (Profile::Tickets <= 0 || SpinBool || TicketSpin)
        return;
    SpinStart();
    // Copies SpinBool instead of setting true: if SpinTo ignored the index, no spin runs and no
    // ticket is owed.
    TicketSpin = SpinBool;
    Pulse(HapticPulse::Medium);
}

void RuletkaModule::SpeedReward() {
    if (gameController)
        gameController->ShowRewardedVideo(placement::kSpin);
    Pulse(HapticPulse::Medium);
}

void RuletkaModule::GetSpeedReward() {
    SpinStart();
}

void RuletkaModule::SpinStart() {
    // The engine is asked only when there is a world; otherwise ownRandom_ draws.
    Random* random = world() ? engine().services().random : nullptr;
    SpinTo((random ? *random : ownRandom_).range(0, kPrizeCount));
}

void RuletkaModule::SpinTo(int32_t index) {
    const RoulettePrize* prize = prizeAt(index);
    if (!prize)
        return;
    // Nothing else can be pressed until the prize is shown.
    if (uiController)
        uiController->SetUiBlocker(true);
    SpinBool = true;
    setSpinFlag(RouletAnimator, true);
    RandomIndex = index;
    SpeenMaxSpeed = prize->TopSpeed;
}

void RuletkaModule::physicsStep(float) {
    if (!SpinBool)
        return;
    // Speed changes by a fixed amount per step and the step's duration is ignored, so the stopping
    // angle depends only on the gain, the loss and the top speed. Changing any of them shifts
    // where the wheel stops. The top can be overshot: with a gain of 0.5 and a top speed of 8.1,
    // step 16 reaches 8.0 and step 17 reaches 8.5, where braking begins.
    if (MaxSpeed) {
        RotateSpeed -= SpeenTormoz;
        if (RotateSpeed <= 0.0f) {
            SpinBool = false;
            MaxSpeed = false;
            // Zero rather than a negative rest, so the last step does not turn the wheel backwards
            // and the next spin starts from standstill.
            RotateSpeed = 0.0f;
            startRoutine("PrizeIE", PrizeIE());
        }
    } else {
        RotateSpeed += SpinAcselerate;
        // The step that reaches the top speed still turns at that speed.
        if (RotateSpeed >= SpeenMaxSpeed)
            MaxSpeed = true;
    }
    VibrCounerActive += RotateSpeed;
    // The excess over the threshold is dropped. With VibrCounter at 20 and a speed of 8 the sum
    // runs 8, 16, 24, so the third step ticks and counting restarts at 0.
    if (VibrCounerActive >= static_cast<float>(VibrCounter)) {
        VibrCounerActive = 0.0f;
        Pulse(HapticPulse::Selection);
        playSound(*this, sounds::kRouletteTick);
    }
    if (SpinCircle) {
        // A negative turn about z is clockwise on screen.
        Node& wheel = SpinCircle->node();
        const glm::quat turn = glm::angleAxis(glm::radians(-RotateSpeed), glm::vec3(0.0f, 0.0f, 1.0f));
        // Normalizing at each step keeps rounding errors from building up over the many small
        // turns of a spin.
        wheel.setLocalRotation(glm::normalize(wheel.localRotation() * turn));
    }
}

Routine RuletkaModule::PrizeIE() {
    co_await WaitSeconds{0.5f};
    ShowPrize();
    Pulse(HapticPulse::Success);
    stopRoutine("PrizeIE");
}

void RuletkaModule::ShowPrize() {
    if (uiController)
        uiController->SetUiBlocker(false);
    setActive(RuletkaMenu, false);
    // All pictures go off first, since the one from the previous prize may still be on.
    for (const Ref<Object>& image : PrizeImages)
        setActive(image, false);
    if (const RoulettePrize* prize = prizeAt(RandomIndex)) {
        const auto picture = static_cast<size_t>(prize->Kind);
        if (picture < PrizeImages.size())
            setActive(PrizeImages[picture], true);
        if (PrizeText)
            PrizeText->setText(prize->Text);
    }
    setActive(RewardMenu, true);
}

void RuletkaModule::GetReward() {
    // The count is checked again because the ticket was only looked at when the spin began. Taking
    // it before ShowTickets makes the label and the button show the new count.
    if (TicketSpin && Profile::Tickets > 0)
        Profile::Tickets -= 1;
    TicketSpin = false;
    setSpinFlag(RouletAnimator, false);
    setActive(RuletkaMenu, true);
    ShowTickets();
    // Every spin starts from the rest angle.
    if (SpinCircle)
        SpinCircle->node().setLocalEulerAngles(glm::vec3(0.0f));
    setActive(RewardMenu, false);
    if (const RoulettePrize* prize = prizeAt(RandomIndex))
        Pay(*prize);
    Pulse(HapticPulse::Medium);
}

void RuletkaModule::Pay(const RoulettePrize& prize) {
    switch (prize.Kind) {
    case PrizeKind::Hearts:
        if (heartSystemModule)
            heartSystemModule->AddHearts(true, prize.Amount);
        break;
    case PrizeKind::PremMoney:
        if (uiController)
            uiController->AddPremValuta(prize.Amount);
        break;
    case PrizeKind::Money:
        if (uiController) {
            uiController->MoneyEffectActive(glm::vec3(0.0f), prize.Amount);
            // The wheel stays usable while the coins count up.
            uiController->SetUiBlocker(false);
        }
        break;
    }
}

float RuletkaModule::wheelAngle() const {
    if (!SpinCircle)
        return 0.0f;
    // Follows where the wheel's x axis points. After a quarter turn clockwise it points to (0,
    // -1), atan2 gives -90 and the result is 90; after three quarters atan2 gives 90, which
    // becomes -90 and then 270. At rest the 0 is raised to 360, and the return line brings it back
    // to 0.
    const glm::vec3 x = SpinCircle->node().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // The node's angle runs counter-clockwise; the player sees the wheel turn the other way.
    float clockwise = -glm::degrees(std::atan2(x.y, x.x));
    // Also turns -0 into 0.
    if (clockwise <= 0.0f)
        clockwise += 360.0f;
    return clockwise >= 360.0f ? 0.0f : clockwise;
}

} // namespace tv

#pragma once
// The main menu's prize wheel. A spin costs a ticket or a watched "Spin"
// video. The prize is drawn when the spin starts and its top speed is looked
// up: the fixed acceleration and braking then carry the wheel to that
// prize's sector. The prize panel shows it; claiming pays it out and turns
// the wheel back to rest.

#include "common/RouletteLink.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tv {

class Animator;
class Button;
class GameController;
class HeartSystemModule;
class Label;
class UiController;

// What a prize pays; also the index of its picture in PrizeImages.
enum class PrizeKind : int32_t { PremMoney = 0, Money = 1, Hearts = 2 };

struct RoulettePrize {
    float TopSpeed; // degrees per physics step
    PrizeKind Kind;
    const char* Text;
    int32_t Amount;
};

class RuletkaModule final : public ComponentOf<RuletkaModule, RouletteLink> {
public:
    static constexpr int kPrizeCount = 12;
    // Every prize has the same chance; the fastest spin pays the least.
    static constexpr std::array<RoulettePrize, kPrizeCount> kPrizes{{
        {8.0f, PrizeKind::Hearts, "3", 3},
        {8.1f, PrizeKind::Money, "1.0K", 1000},
        {8.2f, PrizeKind::PremMoney, "10", 10},
        {8.3f, PrizeKind::Money, "250", 250},
        {8.4f, PrizeKind::PremMoney, "100", 100},
        {8.5f, PrizeKind::Money, "500", 500},
        {8.6f, PrizeKind::PremMoney, "50", 50},
        {8.8f, PrizeKind::PremMoney, "25", 25},
        {9.6f, PrizeKind::Money, "100", 100},
        {9.9f, PrizeKind::Hearts, "2", 2},
        {10.1f, PrizeKind::Hearts, "5", 5},
        {10.3f, PrizeKind::Hearts, "1", 1},
    }};

    // The wheel; turned about its local z axis.
    Ref<Object> SpinCircle;
    bool SpinBool = false;
    // The top speed has been reached: the wheel brakes.
    bool MaxSpeed = false;
    // Degrees per step gained each step while speeding up.
    float SpinAcselerate = 0.0f;
    float SpeenMaxSpeed = 0.0f;
    // Degrees per step lost each step while braking.
    float SpeenTormoz = 0.0f;
    float RotateSpeed = 0.0f;
    Ref<UiController> uiController;
    Ref<GameController> gameController;
    Ref<HeartSystemModule> heartSystemModule;
    // Its flag "Spin" is set while the wheel turns.
    Ref<Animator> RouletAnimator;
    int32_t RandomIndex = 0;
    // The running spin was paid with a ticket. The ticket is taken with the
    // claim, in the same save as the prize: a game that ends before the claim
    // has neither taken the ticket nor given the prize.
    bool TicketSpin = false;
    Ref<Object> RuletkaMenu;
    Ref<Object> RewardMenu;
    Ref<Label> TicketTxt;
    Ref<Button> SpinButton;
    // Degrees of turning between two haptic ticks.
    int32_t VibrCounter = 0;
    float VibrCounerActive = 0.0f;
    Ref<Object> RuletkaNotific;
    // Premium money, money, hearts.
    std::vector<Ref<Object>> PrizeImages;
    Ref<Label> PrizeText;

    void OpenRoulet();
    void CloseRoulet();
    // Spends a ticket on a spin.
    void SpeedTicket();
    // Asks for the "Spin" video; its reward is GetSpeedReward.
    void SpeedReward();
    void GetSpeedReward() override;
    // Claims the prize shown on the prize panel.
    void GetReward();
    // The spin start once the prize is drawn: the wheel heads for prize index
    // (0 to 11; any other index is ignored).
    void SpinTo(int32_t index);

    // How far the wheel has turned from rest, clockwise as the player sees
    // it, in [0, 360).
    float wheelAngle() const;

    void physicsStep(float dt) override;
    unsigned phases() const override { return kPhysicsStep; }

private:
    void SpinStart();
    void ShowPrize();
    void Pay(const RoulettePrize& prize);
    void ShowTickets();
    void Pulse(HapticPulse kind) const;
    Routine PrizeIE();

    // Draws when the engine has no random service (a world in a test).
    Random ownRandom_;
};

} // namespace tv

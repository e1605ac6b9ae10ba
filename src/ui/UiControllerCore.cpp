/*
 * Sets up the screen when a world opens and keeps its shared parts current: both money labels, the
 * blackout, the blocker and the panels. Initialization runs the setup of the mode it is given,
 * then refreshes money, hearts and the off marks whatever the mode. Each money label has two
 * sources: UpdateMoneyText and UpdatePremMoneyText show the balance in Profile, while the visual
 * variants show a separate running figure and leave the balance alone.
 */
#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "game_flow/ReloadingController.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "tuning/MainConfig.h"

namespace tv {

void UiController::MediumPulse() {
    pulse(*this, HapticPulse::Medium);
}

void UiController::Pulse(HapticPulse kind) {
    pulse(*this, kind);
}

void UiController::Initialization(GameMode newMode) {
    // Stored first, since the branches below and SetBlackOutOff further down all read it.
    mode = static_cast<Mode>(newMode);
    if (mode == Mode::Mainmenu) {
        SetGlobalRoadStars();
        if (Profile::Tickets > 0)
            setActive(RuletkaNotific, true);
        if (mainLevelTxt)
            mainLevelTxt->setText("Level " + std::to_string(Profile::Lvl + 1));
        // CarsOut raises this flag when the hearts are gone. It is cleared even if a heart has
        // come back since, so the panel opens at most once for it.
        if (Profile::HeartsOut) {
            if (Profile::Hearts == 0)
                SetHeartsPanel();
            Profile::HeartsOut = false;
        }
    }
    if (mode == Mode::Playmode)
        PlaymodeInitialization();
    if (mode == Mode::GarrageMenu)
        GarrageInitialization();
    if (mode == Mode::RoadMap)
        RoadMapInitialization();
    UpdateMoneyText(false, 0);
    UpdatePremMoneyText(false, 0);
    if (heartSystemModule)
        heartSystemModule->Initialization(mainConfig ? mainConfig->HeartsSpawnTime : 0);
    SetBlackOutOff();
    // The services are asked for only when there is a world; without one the off marks keep their
    // state.
    const Haptics* haptics = world() ? engine().services().haptics : nullptr;
    if (haptics && !haptics->enabled())
        setActive(HapticsOffMark, true);
    const AudioService* audio = world() ? engine().services().audio : nullptr;
    if (audio && !audio->enabled())
        setActive(SoundOffMark, true);
}

namespace {

// The floating "-amount" label under its node.
void spawnMinusLabel(Object* effect, Object* parent, int32_t MoneyMinus, World* world) {
    if (!effect || !world)
        return;
    Object* copy = world->instantiate(*effect, parent ? &parent->node() : nullptr);
    // MoneyMinus arrives negative, so -50 is turned into 50 before formatting and the sign is put
    // in front by hand.
    if (Label* label = copy->getComponentInChildren<Label>(true))
        label->setText(std::string("-").append(Profile::CostToString(-MoneyMinus)));
}

} // namespace

// MoneyMinus is the signed change: a spend is passed as a negative number, and zero or a gain
// spawns no label. Profile::Money must be changed before the call, as the text is read from it.
void UiController::UpdateMoneyText(bool Anim, int32_t MoneyMinus) {
    if (MoneyText)
        MoneyText->setText(Profile::CostToString(Profile::Money));
    if (Anim && MoneyAnim)
        MoneyAnim->Play();
    if (MoneyMinus < 0)
        spawnMinusLabel(EffectMoneyRemove.get(), MoneyRemoveNode.get(), MoneyMinus, world());
}

void UiController::UpdatePremMoneyText(bool Anim, int32_t MoneyMinus) {
    if (PremMoneyText)
        PremMoneyText->setText(Profile::CostToString(Profile::PremMoney));
    if (Anim && PremMoneyAnim)
        PremMoneyAnim->Play();
    if (MoneyMinus < 0)
        spawnMinusLabel(PremEffectMoneyRemove.get(), PremMoneyRemoveNode.get(), MoneyMinus, world());
}

// The next UpdateMoneyText puts the real balance back on the label, but VisualMoney keeps its own
// sum.
void UiController::UpdateVisualText(int32_t Nominal) {
    VisualMoney = limits::addMoney(VisualMoney, Nominal);
    if (MoneyText)
        MoneyText->setText(Profile::CostToString(VisualMoney));
}

void UiController::UpdatePremVisualText(int32_t Nominal) {
    PremVisualMoney = limits::addMoney(PremVisualMoney, Nominal);
    if (PremMoneyText)
        PremMoneyText->setText(Profile::CostToString(PremVisualMoney));
}

void UiController::SetBlackoutOn() {
    setActive(BlackoutOn, true);
}

// Activates an object of its own instead of hiding the one SetBlackoutOn shows.
void UiController::SetBlackOutOff() {
    setActive(BlackoutOff, true);
    if (mode == Mode::Playmode) {
        // A level built in place starts without the previous attempt's win screen.
        setActive(WinMenu, false);
        PlaymodeFadeIn();
    }
}

void UiController::SetUiBlocker(bool State) {
    setActive(UIBlocker, State);
}

void UiController::SetMainMenu(bool state) {
    setActive(Mainmenu, state);
}

void UiController::SetLeavePanel(bool state) {
    setActive(LeavePanel, state);
}

void UiController::SetDebugPanel(bool State) {
    setActive(DebugPanel, State);
}

// Without hearts the panel opens in place of the world, and no pulse is given.
void UiController::Play() {
    if (Profile::Hearts <= 0) {
        SetHeartsPanel();
        return;
    }
    LoadWorld(WorldIndex::Play);
    MediumPulse();
}

} // namespace tv

/*
 * Runs the heads-up display of a level: the check list of moves, the cancel-move button, the timer
 * and the count of cars. Setup comes first: PlaymodeInitialization loads the stored cancel counter
 * and writes the price, and SetCheckList picks the list that later parking results are marked in.
 * CancelMoveCounter, set against the configured number of free uses, decides whether a cancel is
 * free or paid, and both the button's look and RewaindLastHod go by it. Delayed appearances run as
 * named routines, so that a later call can stop them.
 */
#include "ui/UiController.h"

#include "common/Limits.h"
#include "common/ScreenKit.h"
#include "game_flow/ReloadingController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

#include <cstdio>

namespace tv {

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int kSuccessMark = 0;
constexpr int kFailureMark = 1;
// The timer turns red for the last seconds.
constexpr int32_t kTimerWarning = 5;

// Deactivating first makes the banner's appearance play again.
void replay(const Ref<Object>& object) {
    setActive(object, false);
    setActive(object, true);
}

// Gives null for a null parent or an index outside the children, so lookups can be nested without
// checks between them, as markSlot does.
Object* childAt(Object* parent, int32_t index) {
    if (!parent || index < 0 || index >= parent->node().childCount())
        return nullptr;
    Node* child = parent->node().child(index);
    return child ? &child->object() : nullptr;
}

} // namespace

void UiController::PlaymodeInitialization() {
    SetOtmenaHodaButton(false);
    CancelMoveCounter = SaveSystem::GetMoveCancelCounter();
    // The price has to be in the labels before CheckCancelMooveButtonState runs, because that
    // method measures the first label's text to choose a frame.
    const std::string price = std::to_string(mainConfig ? mainConfig->OtmenaHodaCost : 0);
    for (const Ref<Label>& label : OtmenaCostTxt)
        if (label)
            label->setText(price);
    CheckCancelMooveButtonState();
}

void UiController::PlaymodeFadeIn() {
    UpdateCheckLists();
    for (const Ref<Object>* banner : {&SucsesfullTxtObject, &OopsTxtObject, &FailTxtObject, &CarsOutTxt,
                                      &TimeIsUpTxt, &TutorialRewaindButton})
        setActive(*banner, false);
}

void UiController::SetPlayMode(bool State) {
    if (State) {
        startRoutine("ActivePlaymodeIE", ActivePlaymodeIE());
    } else {
        // Stopping the routine first keeps a show still waiting out its 0.3 seconds from bringing
        // the screen back after it was hidden.
        stopRoutine("ActivePlaymodeIE");
        setActive(PlayMode, false);
    }
    setActive(UIBlocker, false);
}

Routine UiController::ActivePlaymodeIE() {
    co_await WaitSeconds{0.3f};
    setActive(PlayMode, true);
    stopRoutine("ActivePlaymodeIE");
}

void UiController::SetCheckList(int32_t newMoveCountMax) {
    MoveCountMax = newMoveCountMax;
    if (!CheckLists)
        return;
    Node& lists = CheckLists->node();
    // Marks are cleared in the hidden lists too, so a list used earlier comes back blank when its
    // move count is chosen again.
    for (int i = 0; i < lists.childCount(); ++i) {
        Object* list = &lists.child(i)->object();
        for (int slot = 0; slot < list->node().childCount(); ++slot) {
            Object* s = &list->node().child(slot)->object();
            for (int mark : {kSuccessMark, kFailureMark})
                if (Object* m = childAt(s, mark))
                    m->setActive(false);
        }
        list->setActive(false);
    }
    // The move count is itself the child index: 5 moves show the sixth child. A count with no such
    // child leaves the lists hidden.
    if (Object* shown = childAt(CheckLists.get(), MoveCountMax))
        shown->setActive(true);
}

void UiController::UpdateCheckLists() {
    if (LevelTxt)
        LevelTxt->setText("LEVEL " + std::to_string(Profile::Lvl + 1));
    startRoutine("CheckListEnabledIe", CheckListEnabledIe());
}

Routine UiController::CheckListEnabledIe() {
    setActive(CheckLists, false);
    co_await WaitSeconds{0.75f};
    setActive(CheckLists, true);
    stopRoutine("CheckListEnabledIe");
}

void UiController::markSlot(int32_t MoveCount, int mark) {
    // MoveCount counts slots from zero. With MoveCountMax 5, MoveCount 2 and a failure, this turns
    // on the second child of the third slot in list 5. A missing list, slot or mark is passed
    // over.
    Object* slot = childAt(childAt(CheckLists.get(), MoveCountMax), MoveCount);
    if (Object* m = childAt(slot, mark))
        m->setActive(true);
}

void UiController::SucsesfullParking(int32_t MoveCount) {
    markSlot(MoveCount, kSuccessMark);
}

void UiController::FailParking(int32_t MoveCount) {
    markSlot(MoveCount, kFailureMark);
    replay(OopsTxtObject);
    // With no hearts left the slot and banner still show the failure, but nothing is deducted.
    if (Profile::Hearts > 0 && heartSystemModule)
        heartSystemModule->MinusHearts();
}

void UiController::CrashCar(int32_t MoveCount) {
    markSlot(MoveCount, kFailureMark);
    replay(FailTxtObject);
    if (Profile::Hearts > 0 && heartSystemModule)
        heartSystemModule->MinusHearts();
}

void UiController::SetMoveToControl() {
    if (Profile::Lvl == 0)
        setActive(MoveToControl, true);
}

void UiController::DisabledMoveToControl() {
    setActive(MoveToControl, false);
}

void UiController::SetOtmenaHodaButton(bool State) {
    setActive(OtmenaHodaButton, State);
    const int32_t cost = mainConfig ? mainConfig->OtmenaHodaCost : 0;
    const int32_t free = mainConfig ? mainConfig->OtmenaHodaFreeCounter : 0;
    // The sprite matters just for a visible, paid button. Money equal to the cost counts as
    // enough, matching the test in RewaindLastHod.
    if (!State || CancelMoveCounter < free || !OtmenaHodaImage)
        return;
    OtmenaHodaImage->sprite = Profile::Money < cost ? OtmenaHodaNeDostupno : OtmenaHodaDostupno;
}

void UiController::CheckCancelMooveButtonState() {
    for (const Ref<Object>& variant : OtmenaCostTextObject)
        setActive(variant, false);
    // With 3 free uses, counters 0, 1 and 2 show the free text and counter 3 shows the first
    // price.
    if (CancelMoveCounter < (mainConfig ? mainConfig->OtmenaHodaFreeCounter : 0)) {
        setActive(OtmenaFreeTextObject, true);
        return;
    }
    // The frame follows the number of characters: "250" takes variant 1, "1500" variant 2 and
    // "12000" variant 3. Other lengths, an empty or missing label included, take variant 0.
    const size_t length = !OtmenaCostTxt.empty() && OtmenaCostTxt[0] ? OtmenaCostTxt[0]->text().size() : 0;
    const size_t variant = length == 5 ? 3 : length == 4 ? 2 : length == 3 ? 1 : 0;
    if (variant < OtmenaCostTextObject.size())
        setActive(OtmenaCostTextObject[variant], true);
    setActive(OtmenaFreeTextObject, false);
}

void UiController::RewaindLastHod() {
    const int32_t cost = mainConfig ? mainConfig->OtmenaHodaCost : 0;
    if (CancelMoveCounter >= (mainConfig ? mainConfig->OtmenaHodaFreeCounter : 0)) {
        if (Profile::Money < cost) {
            UpdateMoneyText(true, 0);
            // An earlier flash is stopped so that its pending return to white cannot cut the new
            // one short. The refusal leaves money, counter and moves as they were.
            stopRoutine("RedMoneyTxtIE");
            startRoutine("RedMoneyTxtIE", RedMoneyTxtIE());
            Pulse(HapticPulse::Failure);
            return;
        }
        Profile::Money -= cost;
        UpdateMoneyText(true, -cost);
    }
    SetBlackoutOn();
    if (gameController)
        gameController->RewaindHod();
    // Free and paid cancels both count. The counter stays within 0 and kMaxCounter and is stored
    // at once, since PlaymodeInitialization reads it back from the save.
    CancelMoveCounter = limits::addClamped(CancelMoveCounter, 1, 0, limits::kMaxCounter);
    SaveSystem::SetMoveCancelCounter(CancelMoveCounter);
    MediumPulse();
}

Routine UiController::RedMoneyTxtIE() {
    if (MoneyText)
        MoneyText->color = kRed;
    co_await WaitSeconds{0.2f};
    if (MoneyText)
        MoneyText->color = kWhite;
    stopRoutine("RedMoneyTxtIE");
}

void UiController::CheckTutorialForOtmenaHoda() {
    if (!OtmenaHodaButton || !OtmenaHodaButton->activeSelf())
        return;
    // The hint needs a stored score above zero on the first level and no stored cancel counter. It
    // takes the place of the movement hint.
    if (SaveSystem::GetPlayerScore(0) <= 0 || SaveSystem::HasMoveCancelCounter())
        return;
    setActive(TutorialRewaindButton, true);
    setActive(MoveToControl, false);
}

void UiController::SetTimerTxt(int32_t time) {
    // A negative time left reads as none left.
    if (!playmode_TimerTxt)
        return;
    playmode_TimerTxt->setText(minutesSeconds(time < 0 ? 0 : time));
    // Six seconds left are still white; five and below are red.
    playmode_TimerTxt->color = time > kTimerWarning ? kWhite : kRed;
}

void UiController::SetTryCountText(int32_t DefenceCount) {
    const std::string text = std::to_string(DefenceCount) + " / " + std::to_string(MaxCarCount);
    for (const Ref<Label>& label : playmode_CarsParkingTxt) {
        if (!label)
            continue;
        label->setText(text);
        label->color = DefenceCount > 0 ? kWhite : kRed;
    }
    for (const Ref<Animation>& anim : CarsTxtAnim)
        if (anim)
            anim->Play();
    // The button is refreshed along with the count, so its free or paid look follows the current
    // CancelMoveCounter.
    CheckCancelMooveButtonState();
}

void UiController::SetUnlockMenu(bool State) {
    setActive(UnlockMenu, State);
}

void UiController::SetFullAnlockMenu(bool state) {
    setActive(FullAnlockMenu, state);
}

void UiController::CarsOut() {
    playSound(*this, sounds::kLose);
    // With hearts left the screen goes to blackout; with none the player is sent to the road map
    // with HeartsOut raised.
    if (Profile::Hearts != 0) {
        SetBlackoutOn();
        return;
    }
    LoadWorld(WorldIndex::RoadMap);
    Profile::HeartsOut = true;
}

} // namespace tv

#include "ui/UiController.h"

#include "platform/core/Object.h"

namespace tv {

namespace {

void setActive(const Ref<Object>& object, bool active) {
    if (object)
        object->setActive(active);
}

} // namespace

void UiController::SetPlayMode(bool State) {
    if (State) {
        startRoutine("ActivePlaymodeIE", ActivePlaymodeIE());
    } else {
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
    for (const Ref<Object>& list : CheckLists)
        setActive(list, false);
    if (MoveCountMax >= 0 && static_cast<size_t>(MoveCountMax) < CheckLists.size())
        setActive(CheckLists[static_cast<size_t>(MoveCountMax)], true);
}

void UiController::SetUnlockMenu(bool State) {
    setActive(UnlockMenu, State);
}

void UiController::SetFullAnlockMenu(bool state) {
    setActive(FullAnlockMenu, state);
}

} // namespace tv

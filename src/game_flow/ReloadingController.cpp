#include "game_flow/ReloadingController.h"

#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace tv {

void ReloadingController::Reloading() {
    if (uiController)
        uiController->SetBlackOutOff();
    if (gameController)
        gameController->FullRestartLevel();
    DeactiveObject();
}

void ReloadingController::DeactiveObject() {
    object().setActive(false);
}

int32_t ReloadingController::GetSceneIndex() const {
    return world() ? engine().activeWorldIndex() : -1;
}

void ReloadingController::LoadWorld() {
    // An index no world answers to would leave the player on a black screen.
    if (world() && engine().hasWorld(SceneIndex))
        engine().loadWorld(SceneIndex);
}

} // namespace tv

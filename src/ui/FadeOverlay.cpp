/*
 * Waits for Duration after each enable, then acts on the chosen end.
 */
#include "ui/FadeOverlay.h"

#include "game_flow/ReloadingController.h"
#include "platform/core/Object.h"

namespace tv {

void FadeOverlay::onEnable() {
    startRoutine("FadeIE", FadeIE(Duration));
}

Routine FadeOverlay::FadeIE(float seconds) {
    co_await WaitSeconds{seconds};
    switch (end) {
    case End::Hide:
        object().setActive(false);
        break;
    case End::Rebuild:
        // With no controller to do the rebuild, the overlay hides itself so that it does not stay
        // over the screen.
        if (reloadingController)
            reloadingController->Reloading();
        else
            object().setActive(false);
        break;
    case End::LoadWorld:
        if (reloadingController)
            reloadingController->LoadWorld();
        break;
    }
}

} // namespace tv

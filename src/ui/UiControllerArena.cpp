/*
 * Switches to the drift arena's world and back to the main menu.
 */
#include "ui/UiController.h"

namespace tv {

void UiController::OpenDriftArena() {
    LoadWorld(WorldIndex::DriftArena);
    MediumPulse();
}

void UiController::CloseDriftArena() {
    LoadWorld(WorldIndex::MainMenu);
    MediumPulse();
}

} // namespace tv

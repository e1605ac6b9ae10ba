#include "ui/UiController.h"

namespace tv {

void UiController::OpenDriftArena() {
    LoadWorld(WorldIndex::DriftArena);
    MediumPulse();
}

} // namespace tv

/*
 * Backs a debug panel whose actions add money, wipe the store or record full scores by writing to
 * Profile and SaveSystem directly.
 */
#include "ui/UiController.h"

#include "common/Limits.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

#include <cstdint>

namespace tv {

// Only opens the panel; TestAddMoneyTest does the adding.
void UiController::TestAddMoney() {
    SetDebugPanel(true);
    MediumPulse();
}

void UiController::TestAddMoneyTest() {
    Profile::Money = limits::addMoney(Profile::Money, 1000);
    UpdateMoneyText(false, 0);
    MediumPulse();
}

void UiController::TestResetAllProgressTest() {
    // The next world loads the profile and the tuning again, from an empty store.
    SaveSystem::SetInit(false);
    SaveSystem::DeleteAll();
    LoadWorld(WorldIndex::RoadMap);
    Profile::PlayerCarIndex = 0;
    Profile::PlayerColorIndex = 0;
    Profile::PlayerLampIndex = 0;
    Profile::Lvl = 0;
    Profile::RecordLvl = 0;
    Profile::Money = 0;
    Profile::Hearts = 5;
    MediumPulse();
}

void UiController::TestUnlockAllLevelsTest() {
    // With 10 levels the loop scores 0 to 9 and the record becomes 9. Without a config the count
    // is zero, so no score is written and the record stays.
    const auto count = static_cast<int32_t>(mainConfig ? mainConfig->LevelsSequence.size() : 0);
    for (int32_t level = 0; level < count; ++level)
        SaveSystem::SaveLevelProgress(level, 3);
    if (count > 0)
        Profile::RecordLvl = count - 1;
    LoadWorld(WorldIndex::Garage);
    MediumPulse();
}

} // namespace tv

/*
 * Opens the level card for a chosen level and fills it in. ChooseLevel records the index and lets
 * the hearts decide between the card and the hearts panel; SetLevelCardMenu then reads that index
 * for the number, the limits and the stars.
 */
#include "ui/UiController.h"

#include "common/ScreenKit.h"
#include "levels/GameData.h"
#include "levels/LevelBuilder.h"
#include "levels/LevelFile.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace tv {

namespace {

void setText(const Ref<Label>& label, const std::string& text) {
    if (label)
        label->setText(text);
}

} // namespace

std::string UiController::LevelCardTime(int32_t seconds) {
    return minutesSeconds(seconds);
}

const LevelDesc* UiController::CardLevel(int32_t index) const {
    if (!gameData || gameData->levelCount() == 0)
        return nullptr;
    // The level the play world builds for that number (a random one still to
    // be drawn reads as the first that can be drawn).
    const int entry = LevelBuilder::StartLevelIndex(index, static_cast<int>(gameData->levelCount()));
    return gameData->levelDesc(static_cast<size_t>(entry >= 0 ? entry : LevelBuilder::kFirstRandomLevel));
}

void UiController::ChooseLevel(int32_t Index, bool Haptic) {
    // Stored first because SetLevelCardMenu reads it, and PlayLevelAfterInter later makes it the
    // level to play.
    ChooseLevelIndex = Index;
    if (Profile::Hearts < 1)
        SetHeartsPanel();
    else
        SetLevelCardMenu(true);
    if (Haptic)
        MediumPulse();
}

void UiController::SetLevelCardMenu(bool State) {
    setActive(LevelCardMenu, State);
    // Closing gives its own pulse; on opening the pulse is left to ChooseLevel.
    if (!State) {
        MediumPulse();
        return;
    }
    // Widened before adding 1, so the largest index cannot overflow; index 0 reads as LEVEL 1.
    setText(levelCardMenu_LevelTxt, "LEVEL " + std::to_string(static_cast<int64_t>(ChooseLevelIndex) + 1));
    if (const LevelDesc* level = CardLevel(ChooseLevelIndex)) {
        setText(levelCardMenu_BeatLessText,
                "Beat the level in <color=#53FF00>" + std::to_string(level->BeatTime) + "s</color> or less");
        setText(levelCardMenu_TargetPakringTxt, "0 / " + std::to_string(level->moves.size()));
        setText(levelCardMenu_TimerTxt, LevelCardTime(level->TimeForLevel));
    }
    // The card is reused, so stars of the previous level are cleared first.
    for (const Ref<Object>& star : levelCardMenu_Stars)
        setActive(star, false);
    // A score of 2 lights stars 0 and 1; 5 counts as 3 and -1 as none.
    const int32_t stars = std::clamp(SaveSystem::GetPlayerScore(ChooseLevelIndex), 0, 3);
    for (size_t i = 0; i < levelCardMenu_Stars.size() && static_cast<int32_t>(i) < stars; ++i)
        setActive(levelCardMenu_Stars[i], true);
}

} // namespace tv

/*
 * Drives one level button through outside calls. SetIndex comes first: it stores the zero-based
 * level and the three colours that SetUnlock then uses to show the record. LoadLevel writes the
 * index to Profile::Lvl before handing over to the UI controller. Nothing here follows later
 * changes, so a new record or level shows only when a setter is called again.
 */
#include "roadmap/LevelButtonSC.h"

#include "common/ScreenKit.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "ui/UiController.h"

#include <cmath>
#include <cstdio>

namespace tv {

namespace {

// What the store says when no record was ever set.
constexpr float kNoRecord = 1000.0f;

} // namespace

std::string LevelButtonSC::RecordText(float seconds) {
    if (!std::isfinite(seconds))
        return {};
    char buffer[64];
    // A float times ten is exact in a double, so halves round as written.
    const double tenths = std::round(static_cast<double>(seconds) * 10.0);
    // 12.34 becomes 123 tenths and prints "12.3s". The sign is written apart because -5 / 10 is 0
    // and would lose it: -0.5 prints "-0.5s". The bound keeps the cast within long long.
    if (std::abs(tenths) < 1e15) {
        const auto whole = static_cast<long long>(tenths);
        const long long magnitude = whole < 0 ? -whole : whole;
        std::snprintf(buffer, sizeof buffer, "%s%lld.%llds", whole < 0 ? "-" : "", magnitude / 10,
                      magnitude % 10);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.1fs", static_cast<double>(seconds));
    }
    return buffer;
}

void LevelButtonSC::SetIndex(int32_t Value, ::tv::UiController* NewUIController, glm::vec4 newRed,
                             glm::vec4 newGreen, glm::vec4 newYellow) {
    UiController = NewUIController;
    Red = newRed;
    Green = newGreen;
    Yellow = newYellow;
    Index = Value;
    // Level 0 is shown as 1; widening first keeps the highest int32_t from overflowing.
    if (LvlTxt)
        LvlTxt->setText(std::to_string(static_cast<int64_t>(Value) + 1));
    setActive(Select, Index == Profile::Lvl);
}

void LevelButtonSC::LoadLevel() {
    Profile::Lvl = Index;
    if (UiController)
        UiController->PlayLevel();
}

void LevelButtonSC::SetLock() {
    setActive(Lock, true);
    setActive(Unlock, false);
}

void LevelButtonSC::SetUnlock() {
    setActive(Lock, false);
    setActive(Unlock, true);
    const float time = SaveSystem::GetPlayerTimeRecord(Index);
    // Exact comparison works because 1000 has an exact float form.
    const std::string text = time == kNoRecord ? std::string() : RecordText(time);
    if (text.empty()) {
        // No record (or one that is not a number) shows nothing rather than a time.
        if (TimeTxt)
            TimeTxt->setText("");
        setActive(RecordPanel, false);
        return;
    }
    if (TimeTxt) {
        TimeTxt->setText(text);
        const std::string colour = SaveSystem::GetPlayerColor(Index);
        // Any other text leaves the label's colour unchanged.
        if (colour == "Yellow")
            TimeTxt->color = Yellow;
        else if (colour == "Green")
            TimeTxt->color = Green;
        else if (colour == "Red")
            TimeTxt->color = Red;
    }
    setActive(RecordPanel, true);
}

void LevelButtonSC::SetSelect(bool State) {
    setActive(Select, State);
}

} // namespace tv

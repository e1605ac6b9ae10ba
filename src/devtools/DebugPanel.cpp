/*
 * Each button handler passes straight to one interface controller command and holds no state;
 * without a controller set the press does nothing.
 */
#include "devtools/DebugPanel.h"

#include "ui/UiController.h"

namespace tv {

void DebugPanel::AddMoney() {
    if (uiController)
        uiController->TestAddMoneyTest();
}

void DebugPanel::ResetProgress() {
    if (uiController)
        uiController->TestResetAllProgressTest();
}

void DebugPanel::UnlockAllLevels() {
    if (uiController)
        uiController->TestUnlockAllLevelsTest();
}

void DebugPanel::ClosePanel() {
    if (uiController)
        uiController->SetDebugPanel(false);
}

} // namespace tv

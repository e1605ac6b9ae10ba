/*
 * Builds the developer menu in two parts: an invisible tap zone over the title, and a panel of
 * command buttons that starts hidden. Taps on the zone go to a DebugPanelTaps component, and most
 * of the panel's buttons call a DebugPanel component. Both hold the UiController, which also keeps
 * the reference to the panel.
 */
#include "worlds/WorldLayout.h"

#include "devtools/DebugPanel.h"
#include "devtools/DebugPanelTaps.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UiController.h"

namespace tv {

void layOutDebugPanel(Layout& l, WorldParts& w, Object& menu) {
    using namespace palette;
    const glm::vec2 top{0.5f, 0.0f};
    UiController& ui = *w.ui;

    // Over the game's title, drawing nothing: five quick taps open the panel.
    Image* hidden =
        l.panel("TestAddMoney", &menu, top, {0.0f, 330.0f}, {900.0f, 150.0f}, glm::vec4(0.0f), 0.0f);
    DebugPanelTaps* taps = hidden->object().addComponent<DebugPanelTaps>();
    taps->uiController = w.ui;
    // The button is what catches the taps on the transparent panel. Its sound is off, so an
    // ordinary touch on the title goes unheard.
    Button* zone = hidden->object().addComponent<Button>();
    zone->onClick = [taps] { taps->Tap(); };
    zone->tapSound = false;

    Object* panel = l.screen("DebugPanel", w.canvas, kShade, false);
    ui.DebugPanel = panel;
    DebugPanel* commands = panel->addComponent<DebugPanel>();
    commands->uiController = w.ui;
    Object* card =
        &l.panel("DebugPanelCard", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 1100.0f}, kCard, 56.0f)
             ->object();
    l.icon("DebugPanelIcon", card, top, {0.0f, 120.0f}, 130.0f, Icon::Gear, kGrey);
    l.label("DebugPanelTitle", card, top, {0.0f, 250.0f}, {780.0f, 90.0f}, 72.0f, kInk)->setText("DEVELOPER");
    l.label("DebugPanelLine", card, top, {0.0f, 320.0f}, {780.0f, 60.0f}, 40.0f, kGrey)
        ->setText("For testing only");
    // Buttons 150 tall at steps of 180 leave gaps of 30. The arena button is 130 tall and only 170
    // further down, which keeps the same gap and ends at 1065 on a card of 1100.
    const glm::vec2 size{760.0f, 150.0f};
    l.button("AddMoney", card, top, {0.0f, 470.0f}, size, kOrange, Icon::Coin, "+1000 MONEY",
             [commands] { commands->AddMoney(); });
    l.button("UnlockAllLevels", card, top, {0.0f, 650.0f}, size, kBlue, Icon::Lock, "UNLOCK LEVELS",
             [commands] { commands->UnlockAllLevels(); });
    l.button("ResetProgress", card, top, {0.0f, 830.0f}, size, kRed, Icon::Back, "RESET PROGRESS",
             [commands] { commands->ResetProgress(); });
    // Our own free-driving world, which no screen of the game leads to.
    UiController* arena = w.ui;
    l.button("OpenDriftArena", card, top, {0.0f, 1000.0f}, {760.0f, 130.0f}, kPurple, Icon::CarSilhouette,
             "DRIFT ARENA", [arena] { arena->OpenDriftArena(); });
    l.button("ClosePanel", card, {1.0f, 0.0f}, {-20.0f, 20.0f}, {120.0f, 120.0f}, kGreen, Icon::Cross, "",
             [commands] { commands->ClosePanel(); });
}

} // namespace tv

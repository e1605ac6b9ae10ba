/*
 * Builds the pause button and the pause panel with its continue, restart, home, sound and
 * vibration controls. The button goes on the play HUD when that exists, so the HUD has to be laid
 * out first, while the panel hangs directly on the canvas. Taps are forwarded to the UiController,
 * which also receives the objects it needs later.
 */
#include "worlds/WorldLayout.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UiController.h"

namespace tv {

namespace {

constexpr glm::vec2 kMid{0.5f, 0.5f};

// Two upright bars, the pause sign, over a control's face.
void pauseSign(Layout& l, Object* face, float height) {
    for (int side = 0; side < 2; ++side) {
        // For a height of 130 the centres lie at -28.6 and 28.6 and each bar is 26 wide, so the
        // gap between them is about 31.
        const float x = (side == 0 ? -1.0f : 1.0f) * height * 0.22f;
        Image* bar = l.panel("PauseBar" + std::to_string(side), face, kMid, {x, -4.0f},
                             {height * 0.2f, height * 0.62f}, palette::kWhite, height * 0.06f);
        // The bars cover part of the button, so they must let taps through to it.
        bar->raycastTarget = false;
    }
}

// A round switch with its icon, crossed out while off.
Object* toggle(Layout& l, Object* card, const std::string& name, glm::vec2 at, Icon which,
               const std::string& caption, std::function<void()> onClick) {
    Button* b = l.button(name, card, {0.5f, 1.0f}, at, {150.0f, 150.0f}, palette::kBlue, which, "",
                         std::move(onClick));
    l.label(name + "Caption", card, {0.5f, 1.0f}, {at.x, at.y + 110.0f}, {240.0f, 56.0f}, 40.0f,
            palette::kInk)
        ->setText(caption);
    // Returns the cross and not the button, since the mark is what the caller stores in the
    // controller.
    return &l.icon(name + "OffMark", &b->object(), kMid, {30.0f, 30.0f}, 80.0f, Icon::Cross, palette::kRed,
                   false)
                ->object();
}

} // namespace

void layOutPause(Layout& l, WorldParts& w) {
    using namespace palette;
    UiController* ui = w.ui;
    // Falls back to the canvas when no play HUD has been stored yet.
    Object* hud = ui->PlayMode ? ui->PlayMode.get() : w.canvas;
    // Opposite the leave control, level with the level's name.
    Button* open = l.button("PauseButton", hud, {1.0f, 0.0f}, {-110.0f, 262.0f}, {130.0f, 130.0f}, kPill,
                            Icon::None, "", [ui] { ui->OpenPausePanel(); });
    // The height matches the 130 side of the button, so change both together.
    pauseSign(l, &open->object(), 130.0f);
    ui->PauseButton = &open->object();

    Object* panel = l.screen("PausePanel", w.canvas, kShade, false);
    ui->PausePanel = panel;
    Image* card = l.panel("PauseCard", panel, kMid, {0.0f, 0.0f}, {860.0f, 1060.0f}, kCard, 56.0f);
    Object* c = &card->object();
    l.label("PauseTitle", c, {0.5f, 0.0f}, {0.0f, 120.0f}, {780.0f, 110.0f}, 84.0f, kInk)->setText("PAUSED");
    l.button("PauseContinue", c, {0.5f, 0.0f}, {0.0f, 320.0f}, {640.0f, 180.0f}, kGreen, Icon::Play,
             "CONTINUE", [ui] { ui->PauseContinue(); });
    // Two buttons 310 wide at 165 either side of the centre leave a gap of 20 and together span
    // 640, the width of the continue button above.
    l.button("PauseRestart", c, {0.5f, 0.0f}, {-165.0f, 540.0f}, {310.0f, 150.0f}, kOrange, Icon::Back,
             "Restart", [ui] { ui->PauseRestart(); });
    l.button("PauseHome", c, {0.5f, 0.0f}, {165.0f, 540.0f}, {310.0f, 150.0f}, kPurple, Icon::Home, "Home",
             [ui] { ui->PauseHome(); });
    // The same switches as the main menu's, under the same names.
    ui->SoundOffMark =
        toggle(l, c, "SetSound", {-150.0f, -280.0f}, Icon::Speaker, "Sound", [ui] { ui->SetSound(); });
    ui->HapticsOffMark =
        toggle(l, c, "SetHaptic", {150.0f, -280.0f}, Icon::Hand, "Vibration", [ui] { ui->SetHaptic(); });
}

} // namespace tv

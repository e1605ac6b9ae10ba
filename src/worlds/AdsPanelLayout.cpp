#include "worlds/WorldLayout.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UiController.h"

namespace tv {

void layOutAdsNedostupnoPanel(Layout& l, WorldParts& w) {
    using namespace palette;
    UiController* ui = w.ui;
    // A world that lays out a panel of its own keeps it.
    if (ui->AdsNedostupnoPanel)
        return;
    // Above the heart shop too, whose free hearts come from a video.
    Object* canvas = l.node("AdsCanvas");
    canvas->addComponent<Canvas>()->sortOrder = 2;
    Object* panel = l.screen("AdsNedostupnoPanel", canvas, kShade, false);
    ui->AdsNedostupnoPanel = panel;
    Object* card =
        &l.panel("AdsNedostupnoCard", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 640.0f}, kCard, 56.0f)
             ->object();
    l.icon("AdsNedostupnoIcon", card, {0.5f, 0.0f}, {0.0f, 140.0f}, 150.0f, Icon::VideoCamera, kGrey);
    l.label("AdsNedostupnoTitle", card, {0.5f, 0.0f}, {0.0f, 290.0f}, {780.0f, 90.0f}, 64.0f, kInk)
        ->setText("No video right now");
    l.label("AdsNedostupnoLine", card, {0.5f, 0.0f}, {0.0f, 360.0f}, {780.0f, 60.0f}, 42.0f, kGrey)
        ->setText("Please try again later");
    l.button("SetAdsNedostupnoPanel", card, {0.5f, 1.0f}, {0.0f, -110.0f}, {420.0f, 130.0f}, kGreen,
             Icon::None, "OK", [ui] { ui->SetAdsNedostupnoPanel(false); });
}

} // namespace tv

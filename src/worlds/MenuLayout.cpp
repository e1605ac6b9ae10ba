/*
 * Builds the main menu, both its 3D showroom with stand, camera and light and its canvas widgets,
 * and separately the dialog that confirms leaving a level. Objects are created through Layout, and
 * those needed later are stored in the controllers that WorldParts points to, so these must exist
 * before the functions run. The button callbacks hold no logic of their own and only forward to
 * the UiController. Widget positions are offsets from an anchor on the parent with y growing
 * downwards, so items tied to a bottom edge have a negative y.
 */
#include "worlds/WorldLayout.h"

#include "game_flow/GameController.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/UiController.h"
#include "worlds/RoadMapLayout.h"
#include "worlds/TurnTable.h"

#include <vector>

namespace tv {

namespace {

// Each profile lists radius and height pairs that are swept round the vertical axis. The two slabs
// meet at height -0.16, and the upper one is 0.25 narrower, which leaves the visible step.
std::shared_ptr<Mesh> standMesh() {
    // A low stepped plinth with a light rim.
    MeshBuilder b;
    b.color({0.32f, 0.36f, 0.48f, 1.0f})
        .lathe({{0.0f, -0.32f}, {3.0f, -0.32f}, {3.0f, -0.16f}, {0.0f, -0.16f}}, 48);
    b.color({0.9f, 0.93f, 0.98f, 1.0f})
        .lathe({{0.0f, -0.16f}, {2.75f, -0.16f}, {2.75f, -0.02f}, {0.0f, -0.02f}}, 48);
    return b.buildShared();
}

// A flat disc at -0.36, which is 0.04 below the stand's underside at -0.32, so the two surfaces
// never share a plane and flicker.
std::shared_ptr<Mesh> floorMesh() {
    MeshBuilder b;
    b.color({0.55f, 0.66f, 0.86f, 1.0f}).lathe({{0.0f, -0.36f}, {40.0f, -0.36f}}, 48);
    return b.buildShared();
}

} // namespace

void layOutCarStand(Layout& l, WorldParts& w) {
    Object* stand = l.node("CarStand");
    stand->addComponent<MeshRenderer>(standMesh(), Material::make(glm::vec4(1.0f), "Stand"));
    Object* floor = l.node("ShowroomFloor");
    floor->addComponent<MeshRenderer>(floorMesh(), Material::make(glm::vec4(1.0f), "Floor"));
    // A child of the stand, so it follows if the stand is moved.
    Object* start = l.node("MainMenuStartNode", stand);
    start->addComponent<TurnTable>();
    w.game->MainMenuStartNode = start;

    Object* eye = l.node("MainMenuCamera");
    // Far enough back that the whole car fits the narrow portrait view.
    eye->node().setPosition({0.0f, 6.4f, -17.0f});
    // Has to come after setPosition, because the aim is worked out from the current position.
    // Dropping 6.6 over a distance of 17 tilts the view down by about 21 degrees.
    eye->node().lookAt({0.0f, -0.2f, 0.0f});
    Camera* camera = eye->addComponent<Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearColor = {0.42f, 0.6f, 0.92f, 1.0f};
    Object* sun = l.node("MainMenuLight");
    sun->node().setEulerAngles({50.0f, 30.0f, 0.0f});
    Light* light = sun->addComponent<Light>();
    light->intensity = 0.8f;
    light->ambientSky = {0.7f, 0.74f, 0.84f};
}

void layOutMainMenu(Layout& l, WorldParts& w) {
    using namespace palette;
    // The callbacks capture this pointer by value, not the WorldParts reference, so they do not
    // depend on w after the function returns. The controller must outlive the buttons.
    UiController* ui = w.ui;
    Object* menu = l.node("Mainmenu", w.canvas);
    ui->Mainmenu = menu;
    layOutCarStand(l, w);

    Label* title = l.label("GameTitle", menu, {0.5f, 0.0f}, {0.0f, 330.0f}, {900.0f, 150.0f}, 120.0f, kWhite);
    title->setText("TARVELLO");
    Label* motto = l.label("GameMotto", menu, {0.5f, 0.0f}, {0.0f, 430.0f}, {900.0f, 60.0f}, 44.0f,
                           {1.0f, 1.0f, 1.0f, 0.85f});
    motto->setText("Bend the route. Park the car.");
    layOutGlobalStars(l, *ui, menu, {0.5f, 0.0f}, {0.0f, 540.0f});

    const glm::vec2 bottom{0.5f, 1.0f};
    Image* levelPill = l.panel("MainLevelPill", menu, bottom, {0.0f, -560.0f}, {380.0f, 96.0f}, kPill, 48.0f);
    ui->mainLevelTxt = l.label("mainLevelTxt", &levelPill->object(), {0.5f, 0.5f}, {0.0f, 0.0f},
                               {360.0f, 90.0f}, 56.0f, kWhite);
    l.button("Play", menu, bottom, {0.0f, -380.0f}, {640.0f, 200.0f}, kGreen, Icon::Play, "PLAY",
             [ui] { ui->Play(); });

    // The three buttons of this row are 300 wide with centres 330 apart, which leaves gaps of 30.
    // The row spans -480 to 480 and so fits the 1080 wide reference canvas with 60 to spare on
    // each side.
    l.button("OpenGarrageMenu", menu, bottom, {-330.0f, -150.0f}, {300.0f, 150.0f}, kOrange,
             Icon::CarSilhouette, "Garage", [ui] { ui->OpenGarrageMenu(); });
    l.button("OpenRoadMap", menu, bottom, {0.0f, -150.0f}, {300.0f, 150.0f}, kBlue, Icon::Star, "Map",
             [ui] { ui->OpenRoadMap(); });
    // Kept in a variable because the badge hangs on it and layOutRoulette takes it below.
    Button* wheel = l.button("OpenRoulet", menu, bottom, {330.0f, -150.0f}, {300.0f, 150.0f}, kPurple,
                             Icon::Ticket, "Spin", {});
    Image* badge = l.panel("RuletkaNotific", &wheel->object(), {1.0f, 0.0f}, {-14.0f, 14.0f}, {64.0f, 64.0f},
                           kRed, 32.0f, false);
    // Lets taps on the badge fall through to the button under it.
    badge->raycastTarget = false;
    l.label("RuletkaNotificTxt", &badge->object(), {0.5f, 0.5f}, {0.0f, -2.0f}, {64.0f, 64.0f}, 44.0f, kWhite)
        ->setText("!");
    ui->RuletkaNotific = &badge->object();

    l.menuSwitch("SetHaptic", menu, {110.0f, 250.0f}, Icon::Hand, "HapticsOffMark", ui->HapticsOffMark,
                 [ui] { ui->SetHaptic(); });
    // Below the hidden developer taps over the title.
    l.menuSwitch("SetSound", menu, {110.0f, 470.0f}, Icon::Speaker, "SoundOffMark", ui->SoundOffMark,
                 [ui] { ui->SetSound(); });
    layOutDebugPanel(l, w, *menu);
    layOutRoulette(l, w, *wheel);
}

void layOutLeave(Layout& l, WorldParts& w, Object& hud) {
    using namespace palette;
    UiController* ui = w.ui;
    // Under the money counter.
    l.button("OpenLeavePanel", &hud, {0.0f, 0.0f}, {110.0f, 262.0f}, {130.0f, 130.0f}, kPill, Icon::Home, "",
             [ui] { ui->OpenLeavePanel(); });
    Object* panel = l.screen("LeavePanel", w.canvas, kShade, false);
    ui->LeavePanel = panel;
    Image* card = l.panel("LeaveCard", panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 640.0f}, kCard, 56.0f);
    Object* c = &card->object();
    l.icon("LeaveIcon", c, {0.5f, 0.0f}, {0.0f, 140.0f}, 150.0f, Icon::Home, kBlue);
    l.label("LeaveTitle", c, {0.5f, 0.0f}, {0.0f, 290.0f}, {780.0f, 90.0f}, 64.0f, kInk)
        ->setText("Leave level?");
    // At 340 wide and 200 either side of the centre, the two buttons span 30 to 370 each way,
    // inside the card's half width of 430.
    l.button("LeaveVoid", c, {0.5f, 1.0f}, {-200.0f, -120.0f}, {340.0f, 140.0f}, kRed, Icon::None, "Leave",
             [ui] { ui->LeaveVoid(); });
    l.button("CloseLeavePanel", c, {0.5f, 1.0f}, {200.0f, -120.0f}, {340.0f, 140.0f}, kGreen, Icon::None,
             "Stay", [ui] { ui->CloseLeavePanel(); });
}

} // namespace tv

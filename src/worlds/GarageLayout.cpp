/*
 * Builds the car shop: a showroom with one hidden body per catalogue car on a turntable, and over
 * it a menu with a page of car cards and a page of colour cards. layOutGarage runs the steps in
 * order. The showroom step fills lists in GameController, while the menu steps fill those in
 * UiController with windows, tabs, cards, buy buttons and price labels. Position in these lists
 * carries meaning: page 0, tab 0 and buy button 0 belong to the cars and number 1 to the colours,
 * so the order of the calls must be kept.
 */
#include "worlds/WorldLayout.h"

#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "levels/GameData.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "ui/BuyButton.h"
#include "ui/GarrageButton.h"
#include "ui/UiController.h"
#include "worlds/TurnTable.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

using namespace palette;

const glm::vec2 kMid{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 0.0f};

constexpr glm::vec4 kStudio{0.17f, 0.2f, 0.3f, 1.0f};
// A locked car is dimmed; a locked colour only a little, so it still shows.
constexpr glm::vec4 kLockedCar{0.06f, 0.07f, 0.13f, 0.34f};
constexpr glm::vec4 kLockedSkin{0.06f, 0.07f, 0.13f, 0.22f};
constexpr glm::vec4 kPricePill{0.42f, 0.25f, 0.78f, 1.0f};
// A buy button the player cannot pay for is a solid grey, with the shortfall over it.
constexpr glm::vec4 kShortTint{0.55f, 0.55f, 0.58f, 1.0f};
constexpr glm::vec4 kShortPill{0.75f, 0.22f, 0.26f, 1.0f};
// Five price frames, one per price length (1 or 2, 3, 4, 5, 6 characters).
constexpr int kCostVariants = 5;

// Where the interface puts things, in reference pixels from the top.
constexpr float kHeaderY = 250.0f;
// The buy row is 150 tall and covers 935 to 1085, the tabs are 110 tall and cover 1095 to 1205,
// and the cards start at 1230. Growing or moving one row means checking its neighbours.
constexpr float kBuyRowY = 1010.0f;
constexpr float kTabsY = 1150.0f;
constexpr float kGridTop = 1230.0f;
constexpr float kGridBottom = 1880.0f;

// ---- The showroom ----

std::shared_ptr<Mesh> plinthMesh() {
    // A low turntable: a dark base, a light top and a thin bright edge.
    MeshBuilder b;
    // The profiles are pairs of radius and height, turned round the vertical axis. The base has
    // radius 3.3 and the top 3.05, which leaves a step for the bright rim. The top ends at -0.02,
    // just under the plinth's origin.
    b.color({0.26f, 0.29f, 0.4f, 1.0f})
        .lathe({{0.0f, -0.34f}, {3.3f, -0.34f}, {3.3f, -0.18f}, {0.0f, -0.18f}}, 56);
    b.color({0.93f, 0.95f, 0.99f, 1.0f})
        .lathe({{0.0f, -0.18f}, {3.05f, -0.18f}, {3.05f, -0.02f}, {0.0f, -0.02f}}, 56);
    return b.buildShared();
}

// A ring lying on the base's step, 0.01 outside the edge of the top. Its profile leaves out the
// inner side, which would face the top disc and not be seen.
std::shared_ptr<Mesh> rimMesh() {
    MeshBuilder b;
    b.color({0.45f, 0.85f, 1.0f, 1.0f})
        .lathe({{3.06f, -0.16f}, {3.22f, -0.16f}, {3.22f, -0.1f}, {3.06f, -0.1f}}, 56);
    return b.buildShared();
}

std::shared_ptr<Mesh> studioFloorMesh() {
    MeshBuilder b;
    // The floor is 0.02 below the plinth's underside at -0.34, so the two do not share a plane and
    // flicker.
    b.color({0.24f, 0.28f, 0.4f, 1.0f}).lathe({{0.0f, -0.36f}, {60.0f, -0.36f}}, 56);
    return b.buildShared();
}

// The burst over the stand when something is bought.
void addBuyBurst(Layout& l, WorldParts& w, Object* stand) {
    Object* burst = l.node("BuyCarParticle", stand);
    burst->node().setLocalPosition({0.0f, 1.2f, 0.0f});
    ParticleSystem* p = burst->addComponent<ParticleSystem>();
    // Rate 0 with a burst of 90 gives one puff instead of a stream. An average particle climbs for
    // 3.2 / 7, about 0.46 seconds, then falls, and has faded out when its 1.3 seconds end.
    p->rate = 0.0f;
    p->burst = 90;
    p->lifetime = 1.3f;
    p->startSize = 0.34f;
    p->endSize = 0.08f;
    p->startColor = {1.0f, 0.84f, 0.3f, 1.0f};
    p->endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    p->velocity = {0.0f, 3.2f, 0.0f};
    p->velocitySpread = 4.0f;
    p->positionSpread = 1.0f;
    p->gravity = {0.0f, -7.0f, 0.0f};
    w.ui->BuyCarParticle = p;
}

// The stand holds one bare body per catalogue car; the game flow shows the
// previewed one.
void layOutShowroom(Layout& l, WorldParts& w, const GameData& data) {
    Object* floor = l.node("GarrageFloor");
    floor->addComponent<MeshRenderer>(studioFloorMesh(), Material::make(glm::vec4(1.0f), "GarrageFloor"));
    Object* plinth = l.node("GarragePlinth");
    plinth->addComponent<MeshRenderer>(plinthMesh(), Material::make(glm::vec4(1.0f), "GarragePlinth"));
    auto glow = Material::make(glm::vec4(1.0f), "GarrageRim");
    // Unlit, so the edge keeps its brightness whatever the light set up below does.
    glow->unlit = true;
    l.node("GarrageRim", plinth)->addComponent<MeshRenderer>(rimMesh(), glow);

    Object* stand = l.node("GarrageStand", plinth);
    // The bodies hang on this node and turn with it, once round in 360 / 14, about 26 seconds. The
    // plinth is its parent and stays still.
    stand->addComponent<TurnTable>()->DegreesPerSecond = 14.0f;
    GameController& game = *w.game;
    for (size_t i = 0; i < data.CarVisualControllers.size(); ++i) {
        const CarVisualController* visual = data.CarVisualControllers[i];
        if (!visual)
            continue;
        Object* car = l.world().instantiate(visual->object(), &stand->node());
        car->setName("GarrageCarsObjects" + std::to_string(i));
        // Hidden until it is previewed. Both lists below get one entry for each body, so the same
        // index gives the object and its visual controller.
        car->setActive(false);
        game.GarrageCarsObjects.emplace_back(car);
        game.GarrageCarVisualControllers.emplace_back(car->getComponent<CarVisualController>());
    }
    // Given the plinth and not the turning stand, so the burst does not rotate with the cars.
    addBuyBurst(l, w, plinth);

    // The stand sits in the upper half, above the buy row and the cards.
    Object* eye = l.node("GarrageCamera");
    eye->node().setPosition({0.0f, 6.6f, -18.0f});
    // Aiming 2.4 below the stand is what lifts it in the picture. The view tilts down by about
    // 26.6 degrees while the stand's origin lies about 20.1 degrees down, so it appears some 6.4
    // degrees above the middle.
    eye->node().lookAt({0.0f, -2.4f, 0.0f});
    Camera* camera = eye->addComponent<Camera>();
    // Clears the one bit of kCarRenderLayer, so this camera draws nothing from that layer and
    // keeps its other layers.
    camera->cullingMask &= ~(1u << kCarRenderLayer);
    camera->fieldOfView = 40.0f;
    camera->clearColor = kStudio;
    Object* sun = l.node("GarrageLight");
    sun->node().setEulerAngles({48.0f, 20.0f, 0.0f});
    Light* light = sun->addComponent<Light>();
    light->intensity = 0.85f;
    light->ambientSky = {0.78f, 0.8f, 0.9f};
    light->ambientGround = {0.45f, 0.44f, 0.5f};
}

// ---- Price labels ----

// Frames of growing width, each with its own gem and price label; the
// garage shows the one that fits the price.
void addCostVariants(Layout& l, const std::string& name, Object* parent, glm::vec2 anchor, glm::vec2 at,
                     float height, float narrowest, float step, glm::vec4 color, float fontSize,
                     std::vector<Ref<Label>>& labels, std::vector<Ref<Object>>& variants) {
    // The frames lie on top of each other at the same spot, and only the first starts visible. For
    // a card they are 104, 122, 140, 158 and 176 wide. The gem takes a square of the frame's
    // height on the left, and the label gets the remaining width, shifted right to clear it. Both
    // lists grow together, so labels[i] is the text inside variants[i] as long as the caller
    // passes lists of equal length.
    for (int i = 0; i < kCostVariants; ++i) {
        const std::string n = std::to_string(i);
        const float width = narrowest + step * static_cast<float>(i);
        Image* frame = l.panel(name + "CostTextObjects" + n, parent, anchor, at, {width, height}, color,
                               height * 0.5f, i == 0);
        frame->raycastTarget = false;
        Object* f = &frame->object();
        const float gem = height * 0.78f;
        l.icon(name + "CostGem" + n, f, {0.0f, 0.5f}, {height * 0.5f, 0.0f}, gem, Icon::Gem, kWhite);
        labels.emplace_back(l.label(name + "CostText" + n, f, kMid, {height * 0.4f, 0.0f},
                                    {width - height, height}, fontSize, kWhite));
        variants.emplace_back(f);
    }
}

// ---- Cards ----

struct Grid {
    int columns = 1;
    glm::vec2 cell{0.0f};
    glm::vec2 card{0.0f};
};

Grid gridFor(size_t count, int columns) {
    // Rounds up: 10 cars in 3 columns give (10 + 2) / 3 = 4 rows. An empty list still counts as
    // one row, which keeps the division below away from zero.
    const int rows = std::max(1, static_cast<int>((count + static_cast<size_t>(columns) - 1) / columns));
    Grid g;
    g.columns = columns;
    g.cell = {1000.0f / static_cast<float>(columns), (kGridBottom - kGridTop) / static_cast<float>(rows)};
    // Four rows share the 650 pixels at 162.5 each. Two rows would get 325, and the cap holds them
    // at 220 so that a few cards do not stretch over the whole page.
    g.cell.y = std::min(g.cell.y, 220.0f);
    g.card = g.cell - glm::vec2(22.0f);
    return g;
}

// Here x counts from the page's middle and y from the top. With 3 columns and cells of 333.3 by
// 162.5, card 4 falls in column 1 and row 1, which gives x = (1 - 1) * 333.3 = 0 and y = 1230 +
// 162.5 * 1.5 = 1473.75.
glm::vec2 cellCentre(const Grid& g, size_t i) {
    const int column = static_cast<int>(i) % g.columns;
    const int row = static_cast<int>(i) / g.columns;
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(g.columns - 1)) * g.cell.x;
    return {x, kGridTop + g.cell.y * (static_cast<float>(row) + 0.5f)};
}

// A card's frame: the selection behind it, the face that takes the tap and
// the selection tick over it, around what the card shows.
struct CardParts {
    GarrageButton* card;
    Object* face;
};

CardParts cardFrame(Layout& l, const std::string& name, Object* page, glm::vec2 centre, glm::vec2 size,
                    GarrageButton::MetaType type) {
    Object* holder = l.rect(name, page, kTop, centre, size);
    GarrageButton* card = holder->addComponent<GarrageButton>();
    card->Type = type;
    // Made before the face so that it lies behind it. It is 18 larger each way, so 9 pixels of
    // gold show on every side while the card is selected.
    Image* ring =
        l.panel(name + "Select", holder, kMid, {0.0f, 0.0f}, size + glm::vec2(18.0f), kGold, 38.0f, false);
    ring->raycastTarget = false;
    card->SelectState.emplace_back(&ring->object());
    Button* face = l.button(name + "Button", holder, kMid, {0.0f, 0.0f}, size, kCard, Icon::None, "",
                            [card] { card->Choose(); });
    return {card, &face->object()};
}

// The locked look: the face dimmed, a lock and the price at the bottom.
void addLockState(Layout& l, const std::string& name, CardParts parts, glm::vec2 size, glm::vec4 dim) {
    Object* lock = l.rect(name + "Lock", parts.face, kMid, {0.0f, 0.0f}, size, false);
    Image* shade =
        l.panel(name + "LockShade", lock, kMid, {0.0f, -6.0f}, size - glm::vec2(16.0f, 28.0f), dim, 24.0f);
    // The shade covers the face, so it has to let taps through; a locked card can then still be
    // chosen.
    shade->raycastTarget = false;
    l.icon(name + "LockIcon", lock, kMid, {0.0f, -28.0f}, size.y * 0.34f, Icon::Lock, kWhite);
    Object* price = l.rect(name + "Price", lock, {0.5f, 1.0f}, {0.0f, -34.0f}, {size.x, 52.0f});
    price->addComponent<GarrageCostPanelButton>();
    addCostVariants(l, name, price, kMid, {0.0f, 0.0f}, 52.0f, 104.0f, 18.0f, kPricePill, 32.0f,
                    parts.card->CostText, parts.card->CostTextObjects);
    parts.card->LockState = lock;
}

void addSelectTick(Layout& l, const std::string& name, CardParts parts, glm::vec2 size) {
    // The badge hangs on the card's holder, not on the face, and is added after the face and its
    // lock. That keeps it on top in the upper right corner, also over a dimmed card. It joins the
    // ring in SelectState, so both mark the selection.
    Image* badge =
        l.panel(name + "Tick", &parts.card->object(), kMid, {size.x * 0.5f - 18.0f, -size.y * 0.5f + 18.0f},
                {56.0f, 56.0f}, kGold, 28.0f, false);
    badge->raycastTarget = false;
    l.icon(name + "TickIcon", &badge->object(), kMid, {0.0f, 0.0f}, 38.0f, Icon::Tick, kWhite);
    parts.card->SelectState.emplace_back(&badge->object());
}

void layOutCarCards(Layout& l, WorldParts& w, Object* page, const GameData& data,
                    const std::vector<Sprite>& renders) {
    const Grid g = gridFor(data.CarVisualControllers.size(), 3);
    for (size_t i = 0; i < data.CarVisualControllers.size(); ++i) {
        const std::string name = "CarCard_" + std::to_string(i);
        CardParts parts = cardFrame(l, name, page, cellCentre(g, i), g.card, GarrageButton::MetaType::Car);
        // The pictures keep the renders' proportions and leave room for the name.
        const float pictureHeight = std::min(g.card.y - 44.0f, (g.card.x - 16.0f) * 0.625f);
        // The renders are 1.6 times as wide as high, and 0.625 is 1 / 1.6. On a card of 311 by
        // 140.5 the limits are 96.5 from the height and about 184.6 from the width, so the picture
        // becomes 154.4 by 96.5.
        Object* picture =
            l.rect(name + "Render", parts.face, kMid, {0.0f, -16.0f}, {pictureHeight * 1.6f, pictureHeight});
        Image* image = picture->addComponent<Image>();
        image->raycastTarget = false;
        if (i < renders.size())
            image->sprite = renders[i];
        // Without a render the image is a plain grey plate, so the card keeps its shape.
        if (image->sprite.texture == 0)
            image->color = {0.55f, 0.58f, 0.66f, 1.0f};
        // The owned look names the car under its picture.
        Label* caption = l.label(name + "Name", parts.face, {0.5f, 1.0f}, {0.0f, -30.0f},
                                 {g.card.x - 20.0f, 44.0f}, 32.0f, kInk);
        caption->setText(i < data.CarList.size() ? data.CarList[i].name : "Car " + std::to_string(i + 1));
        parts.card->UnlockState = &caption->object();
        addLockState(l, name, parts, g.card, kLockedCar);
        addSelectTick(l, name, parts, g.card);
        w.ui->CarCards.emplace_back(parts.card);
    }
}

void layOutSkinCards(Layout& l, WorldParts& w, Object* page, const GameData& data) {
    const CarVisualController* first =
        data.CarVisualControllers.empty() ? nullptr : data.CarVisualControllers[0];
    // The first car's materials stand for the whole page. With no cars, or an empty first entry,
    // the count is 0 and the page gets no cards.
    const size_t count = first ? first->SkinMaterials.size() : 0;
    const Grid g = gridFor(count, 4);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = "SkinCard_" + std::to_string(i);
        CardParts parts = cardFrame(l, name, page, cellCentre(g, i), g.card, GarrageButton::MetaType::Skin);
        // A missing material still gets its card, in grey, so card i keeps standing for skin i.
        const glm::vec4 paint = first->SkinMaterials[i] ? first->SkinMaterials[i]->color : kGrey;
        const glm::vec2 swatchSize = g.card - glm::vec2(28.0f, 40.0f);
        Image* swatch = l.panel(name + "Swatch", parts.face, kMid, {0.0f, -6.0f}, swatchSize, paint, 26.0f);
        swatch->raycastTarget = false;
        // The owned look: a gloss across the paint.
        Image* gloss =
            l.panel(name + "Gloss", parts.face, kMid, {-swatchSize.x * 0.22f, -6.0f - swatchSize.y * 0.3f},
                    {swatchSize.x * 0.38f, 18.0f}, {1.0f, 1.0f, 1.0f, 0.45f}, 9.0f);
        gloss->raycastTarget = false;
        gloss->object().node().setLocalEulerAngles({0.0f, 0.0f, 12.0f});
        parts.card->UnlockState = &gloss->object();
        addLockState(l, name, parts, g.card, kLockedSkin);
        addSelectTick(l, name, parts, g.card);
        w.ui->SkinCards.emplace_back(parts.card);
    }
}

// ---- Buy row, tabs and pages ----

Object* holderOf(Button* button) {
    // heldButton puts the button inside a holder node. Working on the holder also covers what lies
    // beside the button, such as the shortfall pill.
    return button->object().parentObject();
}

void layOutBuyButton(Layout& l, WorldParts& w, Object* page, const std::string& handler,
                     const std::string& caption, std::function<void()> onClick) {
    UiController& ui = *w.ui;
    // The number is the list's length before this button is added: the first call makes holder 0
    // and the second holder 1.
    const std::string holderName = "GarrageBuyButtonsObjects" + std::to_string(ui.GarrageBuyButtons.size());
    Button* button = l.heldButton(holderName, handler, page, kTop, {-150.0f, kBuyRowY}, {620.0f, 150.0f},
                                  kGreen, Icon::None, "", std::move(onClick), false);
    Object* face = &button->object();
    l.label(handler + "Txt", face, {0.0f, 0.5f}, {150.0f, -6.0f}, {250.0f, 100.0f}, 50.0f, kWhite)
        ->setText(caption);
    Object* holder = holderOf(button);
    BuyButton* buy = holder->addComponent<BuyButton>();
    buy->ButtonComponent = button;
    // Not enough money reads as that, not as a broken control.
    button->disabledTint = kShortTint;
    // Beside the face, not under it, so the disabled tint leaves it red.
    Image* shortPill = l.panel(handler + "ShortPill", holder, {0.5f, 0.0f}, {0.0f, -40.0f}, {420.0f, 64.0f},
                               kShortPill, 32.0f, false);
    shortPill->raycastTarget = false;
    buy->ShortText = l.label(handler + "ShortTxt", &shortPill->object(), {0.5f, 0.5f}, {0.0f, 0.0f},
                             {400.0f, 60.0f}, 40.0f, kWhite);
    // The price frames are a darker shade of the button's green. Only the three colour parts are
    // scaled by 0.72, and the alpha is set back to 1 so the frame stays solid.
    addCostVariants(l, handler, face, {1.0f, 0.5f}, {-150.0f, -6.0f}, 96.0f, 190.0f, 24.0f,
                    glm::vec4(glm::vec3(kGreen) * 0.72f, 1.0f), 52.0f, buy->CostText, buy->CostTextObjects);
    ui.GarrageBuyButtons.emplace_back(buy);
    ui.GarrageBuyButtonsObjects.emplace_back(holder);
}

void layOutRvButton(Layout& l, WorldParts& w, Object* root) {
    UiController& ui = *w.ui;
    UiController* controller = w.ui;
    Button* button = l.heldButton(
        "GarrageRvButton", "RewardGarrageMoney", root, kTop, {340.0f, kBuyRowY}, {300.0f, 150.0f}, kBlue,
        Icon::None, "", [controller] { controller->RewardGarrageMoney(); }, false);
    Object* face = &button->object();
    l.icon("RewardGarrageMoneyIcon", face, kMid, {0.0f, -30.0f}, 64.0f, Icon::VideoCamera, kWhite);
    addCostVariants(l, "GarrageRvButton", face, kMid, {0.0f, 30.0f}, 56.0f, 130.0f, 18.0f,
                    glm::vec4(glm::vec3(kBlue) * 0.72f, 1.0f), 36.0f, ui.GarrageRvButtonText,
                    ui.GarrageRvButtonTextObjects);
    // The holder is what the controller keeps, as with the buy buttons, while the price labels
    // went straight into its own lists above.
    ui.GarrageRvButton = holderOf(button);
}

// Three dabs of paint: the colour tab's icon.
void addPaletteIcon(Layout& l, Object* tab) {
    const glm::vec4 dabs[] = {kRed, kGold, kBlue};
    for (int i = 0; i < 3; ++i) {
        // The dabs are 38 wide but only 26 apart, so neighbours overlap by 12. The middle one sits
        // 20 higher than the others.
        Image* dab = l.panel("GarragePaletteDab" + std::to_string(i), tab, {0.0f, 0.5f},
                             {62.0f + 26.0f * static_cast<float>(i), (i == 1 ? -12.0f : 8.0f)},
                             {38.0f, 38.0f}, dabs[i], 19.0f);
        dab->raycastTarget = false;
    }
}

void layOutTabs(Layout& l, WorldParts& w, Object* root) {
    UiController* controller = w.ui;
    const struct {
        Icon icon;
        const char* caption;
    } tabs[] = {{Icon::CarSilhouette, "CARS"}, {Icon::None, "COLOURS"}};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -250.0f : 250.0f;
        // The action copies the controller pointer and i, since both the loop variable and w may
        // be gone when the tab is pressed.
        Button* tab = l.button("GarrageVkladkiButtons" + std::to_string(i), root, kTop, {x, kTabsY},
                               {480.0f, 110.0f}, kOrange, tabs[i].icon, tabs[i].caption,
                               [controller, i] { controller->SetGarrageWindow(i); });
        if (tabs[i].icon == Icon::None) {
            addPaletteIcon(l, &tab->object());
            // The caption steps aside for the dabs, as it does for an icon.
            if (Object* caption = tab->object().findChild(tab->object().name() + "Txt"))
                caption->getComponent<UiRect>()->place(kMid, {44.0f, 0.0f}, {480.0f - 121.0f, 110.0f});
        }
        // The shown page's tab cannot be pressed and stands out; the others step back.
        tab->normalTint = {0.62f, 0.64f, 0.74f, 0.92f};
        tab->disabledTint = glm::vec4(1.0f);
        // The first tab starts out pressed in, which must agree with layOutGarage, where the cars'
        // page is the visible one.
        tab->interactable = i != 0;
        controller->GarrageVkladkiButtons.emplace_back(tab);
    }
}

} // namespace

void layOutGarage(Layout& l, WorldParts& w) {
    UiController* ui = w.ui;
    const GameData& data = GameData::Shared();
    layOutShowroom(l, w, data);

    Object* root = l.node("GarrageMenu", w.canvas);
    l.button("CloseGarrageMenu", root, {0.0f, 0.0f}, {110.0f, kHeaderY}, {130.0f, 130.0f}, kPill, Icon::Back,
             "", [ui] { ui->CloseGarrageMenu(); });
    l.label("GarrageTitle", root, kTop, {0.0f, kHeaderY}, {600.0f, 110.0f}, 84.0f, kWhite)->setText("GARAGE");

    // The pictures have to be ready before the car cards, which look them up by the car's index.
    const std::vector<Sprite> renders = makeCarRenders(l, data);
    Object* cars = l.node("GarrageWindows0", root);
    Object* skins = l.node("GarrageWindows1", root, false);
    ui->GarrageWindows = {cars, skins};
    // Cars before colours: the position in the buy button lists comes from this order and matches
    // that of GarrageWindows.
    layOutBuyButton(l, w, cars, "BuyCar", "BUY", [ui] { ui->BuyCar(); });
    layOutBuyButton(l, w, skins, "BuySkin", "BUY", [ui] { ui->BuySkin(); });
    layOutCarCards(l, w, cars, data, renders);
    layOutSkinCards(l, w, skins, data);
    // Hung on the root rather than on a page, so it stays in view when the tabs switch between
    // cars and colours.
    layOutRvButton(l, w, root);
    layOutTabs(l, w, root);
}

} // namespace tv

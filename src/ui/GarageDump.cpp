/*
 * Builds the garage section as JSON each time the registered callback runs. The callback finds the
 * interface controller among the active objects, and garageJson gathers its previews, page, cards
 * and buttons, adding the stand when there is a game controller. The helpers only read the live
 * components, and a missing reference mostly turns into an empty text, false, -1 or a left-out
 * key.
 */
#include "ui/GarageDump.h"

#include "common/Vocabulary.h"
#include "driving/CarVisualController.h"
#include "game_flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/BuyButton.h"
#include "ui/GarrageButton.h"
#include "ui/UiController.h"

#include <algorithm>

namespace tv {

namespace {

// An object's own switch: a buy button the garage shows stays shown while
// the other page is up.
bool shown(const Ref<Object>& object) {
    return object && object->activeSelf();
}

std::string firstText(const std::vector<Ref<Label>>& labels) {
    return !labels.empty() && labels.front() ? labels.front()->text() : std::string();
}

// The paint a car wears, as an index of its colours; -1 for none of them.
int paintOf(const CarVisualController& visual) {
    // An index below 1 means the paint is read off the first skin mesh; from 1 up it picks from
    // DefaultMaterials. With 3 default materials, index 2 takes the last one, while index 3 is
    // past the end and leaves the paint null, which gives -1.
    std::shared_ptr<Material> paint;
    if (visual.CustomMaterialIndex < 1) {
        if (!visual.SkinMeshes.empty() && visual.SkinMeshes.front())
            paint = visual.SkinMeshes.front()->sharedMaterial();
    } else if (static_cast<size_t>(visual.CustomMaterialIndex) < visual.DefaultMaterials.size()) {
        paint = visual.DefaultMaterials[static_cast<size_t>(visual.CustomMaterialIndex)];
    }
    // The match is by pointer, so an equal-looking copy does not count. The null test on paint
    // matters because a null paint could otherwise match a null entry in SkinMaterials.
    const auto found = std::find(visual.SkinMaterials.begin(), visual.SkinMaterials.end(), paint);
    return paint && found != visual.SkinMaterials.end()
               ? static_cast<int>(found - visual.SkinMaterials.begin())
               : -1;
}

// Takes the first active lamp if several are on; -1 means none is.
int lampOf(const CarVisualController& visual) {
    for (size_t i = 0; i < visual.Lamps.size(); ++i)
        if (visual.Lamps[i] && visual.Lamps[i]->activeSelf())
            return static_cast<int>(i);
    return -1;
}

nlohmann::json standJson(const GameController& game) {
    nlohmann::json stand{{"PreviewCarIndex", game.PreviewCarIndex},
                         {"PreviewSkinIndex", game.PreviewSkinIndex},
                         {"PreviewLampIndex", game.PreviewLampIndex},
                         {"shown", nlohmann::json::array()}};
    for (size_t i = 0; i < game.GarrageCarsObjects.size(); ++i) {
        if (!shown(game.GarrageCarsObjects[i]))
            continue;
        nlohmann::json car{{"car", i}};
        // The two lists are paired by index, and a car without a visual controller is listed by
        // its number alone.
        if (i < game.GarrageCarVisualControllers.size() && game.GarrageCarVisualControllers[i]) {
            car["paint"] = paintOf(*game.GarrageCarVisualControllers[i]);
            car["lamp"] = lampOf(*game.GarrageCarVisualControllers[i]);
        }
        stand["shown"].push_back(car);
    }
    return stand;
}

nlohmann::json cardsJson(const std::vector<Ref<GarrageButton>>& cards) {
    nlohmann::json list = nlohmann::json::array();
    for (const Ref<GarrageButton>& card : cards) {
        if (!card || !card->object().activeSelf())
            continue;
        // Looking at the first highlight is enough, since SetSelect switches them all together.
        nlohmann::json entry{{"Index", card->Index},
                             {"IsUnlock", card->IsUnlock},
                             {"selected", !card->SelectState.empty() && shown(card->SelectState.front())}};
        if (shown(card->LockState))
            entry["price"] = firstText(card->CostText);
        list.push_back(entry);
    }
    return list;
}

// Here 0 is the car's button and 1 the colour's; an absent button still reports whether its object
// is shown, but no price or interactable.
nlohmann::json buyJson(const UiController& ui, size_t which) {
    const BuyButton* buy = which < ui.GarrageBuyButtons.size() ? ui.GarrageBuyButtons[which].get() : nullptr;
    const bool visible =
        which < ui.GarrageBuyButtonsObjects.size() && shown(ui.GarrageBuyButtonsObjects[which]);
    nlohmann::json button{{"shown", visible}};
    if (buy) {
        button["price"] = firstText(buy->CostText);
        button["interactable"] = buy->ButtonComponent && buy->ButtonComponent->interactable;
    }
    return button;
}

nlohmann::json garageJson(const UiController& ui, const GameController* game) {
    // If more than one page is active the last one wins; -1 means none is.
    int window = -1;
    for (size_t i = 0; i < ui.GarrageWindows.size(); ++i)
        if (shown(ui.GarrageWindows[i]))
            window = static_cast<int>(i);
    nlohmann::json garage{
        {"CarPreviewIndex", ui.CarPreviewIndex},
        {"SkinPreviewIndex", ui.SkinPreviewIndex},
        {"LampPreviewIndex", ui.LampPreviewIndex},
        {"window", window},
        {"car_cards", cardsJson(ui.CarCards)},
        {"skin_cards", cardsJson(ui.SkinCards)},
        {"buy_car", buyJson(ui, 0)},
        {"buy_skin", buyJson(ui, 1)},
        {"rv_button", {{"shown", shown(ui.GarrageRvButton)}, {"amount", firstText(ui.GarrageRvButtonText)}}}};
    if (game)
        garage["stand"] = standJson(*game);
    return garage;
}

} // namespace

void addGarageDumpSection(Engine& engine) {
    // The engine is captured by reference, so it must outlive the callback. The world is looked up
    // on each call, and outside the garage the section is null.
    engine.stateDump().addSection("garage", [&engine] {
        World* w = engine.world();
        if (!w || w->buildIndex() != worldNumber(WorldIndex::Garage))
            return nlohmann::json();
        for (Object* o : w->activeObjects())
            if (const UiController* ui = o->getComponent<UiController>())
                return garageJson(*ui, ui->gameController.get());
        return nlohmann::json();
    });
}

} // namespace tv

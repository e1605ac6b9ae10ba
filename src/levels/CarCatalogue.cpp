/*
 * Builds one template per car entry, keeping Cars and CarVisualControllers parallel; both are
 * cleared first, so a repeated call replaces them.
 */
#include "levels/CarCatalogue.h"

#include "driving/CarController.h"
#include "driving/CarTemplates.h"
#include "driving/CarVisualController.h"
#include "levels/GameData.h"
#include "platform/core/ObjectStore.h"

namespace tv {

void fillCarTemplates(GameData& data) {
    std::vector<CarInfo> list = data.CarList;
    // The default entries go into the local copy, so CarList itself stays empty.
    if (list.empty())
        for (size_t i = 0; i < carKinds().size(); ++i)
            list.push_back({carKinds()[i], carKinds()[i], carKindDefaultColor(i)});
    const auto paints = makeCarPaints();
    data.Cars.clear();
    data.CarVisualControllers.clear();
    for (const CarInfo& info : list) {
        std::shared_ptr<Prefab> car = buildCarTemplate(info.kind, info.DefaultColorIndex, paints);
        if (!car)
            car = buildCarTemplate("sedan", info.DefaultColorIndex, paints);
        // The controller is read before the move below, which leaves car empty.
        data.CarVisualControllers.push_back(
            car->root().getComponent<CarController>()->carVisualController.get());
        data.Cars.push_back(std::move(car));
    }
}

} // namespace tv

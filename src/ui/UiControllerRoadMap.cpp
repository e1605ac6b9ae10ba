#include "ui/UiController.h"

#include "platform/core/Object.h"
#include "profile/Profile.h"
#include "tuning/MainConfig.h"

namespace tv {

void UiController::GetRewardRoadMapOffer() {
    const glm::vec3 from = Mainmenu ? Mainmenu->node().position() : glm::vec3(0.0f);
    MoneyEffectActive(from, mainConfig ? mainConfig->RoadMapOfferReward : 0);
    SetUiBlocker(false);
}

} // namespace tv

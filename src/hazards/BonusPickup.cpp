/*
 * A player car entering the trigger hides Model, and that hidden state is itself the collected
 * record; without a Model, collected() stays false.
 */
#include "hazards/BonusPickup.h"

#include "common/ScreenKit.h"
#include "common/Vocabulary.h"
#include "platform/core/Object.h"

namespace tv {

bool BonusPickup::collected() const {
    return Model && !Model->activeSelf();
}

void BonusPickup::onTriggerEnter(const Collision& collision) {
    if (tagOf(collision.otherTag) == Tag::PlayerCar)
        setActive(Model, false);
}

} // namespace tv

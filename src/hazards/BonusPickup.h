#pragma once
// The bonus waiting at a parking spot: a spinning pickup that the player's
// car collects as it drives into the spot.

#include "platform/core/Component.h"

namespace tv {

class BonusPickup final : public ComponentOf<BonusPickup> {
public:
    // The spinning pickup.
    Ref<Object> Model;

    bool collected() const;

    void onTriggerEnter(const Collision& collision) override;
    unsigned phases() const override { return 0; }
};

} // namespace tv

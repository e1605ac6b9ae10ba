#pragma once
// A demonstration pickup: when something tagged "Player" enters its trigger
// zone it leaves its effect where it stood and is gone. Nothing in the game
// uses it.

#include "platform/core/Component.h"

namespace tv {

class PowerUp final : public ComponentOf<PowerUp> {
public:
    // Copied where the pickup stood.
    Ref<Object> pickupEffect;

    void onTriggerEnter(const Collision& collision) override;
    unsigned phases() const override { return 0; }
};

} // namespace tv

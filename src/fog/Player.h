#pragma once
// Player: the fog demo's keyboard mover. A and D move it along x, S and W
// along z, at movementspeed world units per second; it shows two hint
// labels at the top left of the screen.

#include "platform/core/Component.h"

namespace tv {

class Player final : public ComponentOf<Player> {
public:
    float movementspeed = 5.0f;

    void update(float dt) override;
    // The hint labels, drawn each frame once the frame's updates are done.
    void lateUpdate(float dt) override;
    unsigned phases() const override { return kUpdate | kLateUpdate; }
};

} // namespace tv

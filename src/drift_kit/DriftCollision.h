#pragma once
// On the car's body: touching a wall loses the running drift's points (the
// drift itself goes on, its factor still climbing).

#include "platform/core/Component.h"

#include <string>

namespace tv {

class DriftManager;

class DriftCollision final : public ComponentOf<DriftCollision> {
public:
    Ref<DriftManager> manager;
    std::string cornerTag = "Wall";

    void onStart() override;
    void onContactBegin(const Collision& collision) override;
    unsigned phases() const override { return 0; }
};

} // namespace tv

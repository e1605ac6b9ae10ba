#pragma once
// Turns its object to face a target every frame; does nothing without one.

#include "platform/core/Component.h"

namespace tv {

class CamLookAt final : public ComponentOf<CamLookAt> {
public:
    Ref<Object> LookAtTransform;

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }
};

} // namespace tv

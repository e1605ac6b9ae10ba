#pragma once
// The look-at node of the follower rig: it keeps facing the drift aim point,
// and the driven car takes its rotation.

#include "platform/core/Component.h"

namespace tv {

class LookAtToTranform final : public ComponentOf<LookAtToTranform> {
public:
    Ref<Object> LookAtTranform;

    // Faces the target at once, if there is one.
    void UpdateLookAt();

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }
};

} // namespace tv

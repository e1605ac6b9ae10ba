#pragma once
// Removes its object a set time after it is first shown: the short-lived
// copies of an effect template, such as the "-amount" under a counter.

#include "platform/core/Component.h"

namespace tv {

class DestroyAfter final : public ComponentOf<DestroyAfter> {
public:
    float Seconds = 1.0f;

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    float age_ = 0.0f;
};

} // namespace tv

#pragma once
// Counts a money label up from 0 to its amount over a short time, as coins
// pour in; the label reads its final text again once the count is over.

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace tv {

class Label;

class CountUp final : public ComponentOf<CountUp> {
public:
    Ref<Label> label;
    // Seconds from 0 to the amount.
    float Duration = 0.8f;

    // Counts up to amount from the next frame on; the label's text as it
    // stands now is what it shows at the end.
    void Run(int32_t amount);
    bool counting() const { return counting_; }

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }

private:
    int32_t amount_ = 0;
    float elapsed_ = 0.0f;
    bool counting_ = false;
    std::string final_;
};

} // namespace tv

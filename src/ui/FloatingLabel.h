#pragma once
// A label that floats off and goes: its object plays its own appearance
// (laid out with it) and is destroyed once its lifetime is over. The money
// counters' "-amount" labels are copies of one.

#include "platform/core/Component.h"

namespace tv {

class FloatingLabel final : public ComponentOf<FloatingLabel> {
public:
    float Seconds = 1.2f;

    void onEnable() override;
    unsigned phases() const override { return 0; }

private:
    Routine RemoveIE(float seconds);
};

} // namespace tv

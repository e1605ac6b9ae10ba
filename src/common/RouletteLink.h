#pragma once
// What the game flow asks of the main menu's roulette: the payout of the
// "Spin" video. The roulette implements it; the game flow holds a Ref to it,
// laid out with the main menu.

#include "platform/core/Component.h"

namespace tv {

class RouletteLink : public Component {
public:
    virtual void GetSpeedReward() = 0;
};

} // namespace tv

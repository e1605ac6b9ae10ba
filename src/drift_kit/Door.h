#pragma once
// A door that opens for the player: its object's clip plays forward when an
// object tagged "Player" enters the door's trigger zone and backwards from
// wherever it stands when it leaves. The clip is laid out on the object's
// Animation, which should not play on its own (playOnEnable off).

#include "platform/core/Component.h"

#include <string>

namespace tv {

class Animation;

class Door final : public ComponentOf<Door> {
public:
    static constexpr const char* kPlayerTag = "Player";

    Ref<Animation> anim;
    float AnimSpeed = 1.0f;
    std::string _animName;

    void onStart() override;
    void onTriggerEnter(const Collision& collision) override;
    void onTriggerExit(const Collision& collision) override;
    unsigned phases() const override { return 0; }
};

} // namespace tv

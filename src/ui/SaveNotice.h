#pragma once
// The short notice shown over every screen while the save store refuses to
// write (a full disk, I/O errors): the game plays on with the progress in
// memory and the store keeps trying, so the player should know that leaving
// now would lose it.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tv {

class Object;

class SaveNotice final : public ComponentOf<SaveNotice> {
public:
    static constexpr const char* kText = "Progress cannot be saved. Still trying...";

    // Shown while the store refuses.
    Ref<Object> Notice;

    void update(float dt) override;
    unsigned phases() const override { return kUpdate; }
};

} // namespace tv

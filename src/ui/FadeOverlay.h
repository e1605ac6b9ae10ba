#pragma once
// A full-screen fade overlay. Activating it starts the fade; at its end the
// overlay either hands over to the reloading controller (rebuild in place,
// or load the chosen world) or, for the fade-in, hides itself.

#include "platform/core/Component.h"

namespace tv {

class ReloadingController;

class FadeOverlay final : public ComponentOf<FadeOverlay> {
public:
    enum class End { Hide, Rebuild, LoadWorld };

    End end = End::Hide;
    float Duration = 0.4f;
    Ref<ReloadingController> reloadingController;

    void onEnable() override;
    unsigned phases() const override { return 0; }

private:
    Routine FadeIE(float seconds);
};

} // namespace tv

#pragma once
// Ends the two fade-out overlays: the in-place rebuild of the level, or the
// load of the world chosen in SceneIndex.

#include "common/GameScreens.h"

#include <cstdint>

namespace tv {

class GameController;

class ReloadingController final : public ComponentOf<ReloadingController> {
public:
    Ref<GameScreens> uiController;
    Ref<GameController> gameController;
    int32_t SceneIndex = 0;

    // End of BlackoutOn: rebuild the level in place.
    void Reloading();
    void DeactiveObject();
    void SetSceneIndex(int32_t Value) { SceneIndex = Value; }
    int32_t GetSceneIndex() const;
    // End of BlacoutOnSceneManager.
    void LoadWorld();

    unsigned phases() const override { return 0; }
};

} // namespace tv

#pragma once
// Starts every world: fills the tuning record, loads the profile once per
// run and hands over to the game flow. It also watches the focus: leaving
// stores the time and the profile and schedules the heart reminder;
// coming back cancels it and lets the hearts catch up.

#include "common/GameFlowLink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv {

class HeartSystemModule;
class MainConfig;
class MetaData;

class LoadingSystem final : public ComponentOf<LoadingSystem> {
public:
    Ref<GameFlowLink> gameController;
    bool isInit = false;
    MainConfig* mainConfig = nullptr;
    // The catalogue's built-in level sequence, the fallback of the tuned one.
    const std::vector<int32_t>* levelsSequence = nullptr;
    // How many levels the catalogue holds: a tuned sequence names only those.
    size_t catalogueLevelCount = 0;
    const MetaData* metaData = nullptr;
    Ref<HeartSystemModule> heartSystemModule;
    bool Pause = false;
    // The notification channel has been registered in this run.
    static inline bool PushInit = false;

    // Schedules the heart reminder Sec seconds from now.
    void SendHearthsNotiffication(int32_t Sec);

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void onApplicationFocus(bool focus) override;
    unsigned phases() const override { return 0; }

private:
    void Initialization();
    void OnRemoteReady();
    void LoadTuning();

    int readyListener_ = 0;
};

} // namespace tv

#include "profile/LoadingSystem.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/services/LocalClock.h"
#include "platform/services/Notifications.h"
#include "platform/services/RemoteVariables.h"
#include "profile/HeartSystemModule.h"
#include "profile/Profile.h"
#include "profile/SaveSystem.h"
#include "tuning/MainConfig.h"
#include "tuning/MetaData.h"

#include <algorithm>
#include <cstdint>

namespace tv {

void LoadingSystem::onCreate() {
    if (PushInit)
        return;
    PushInit = true;
    if (Notifications* notifications = engine().services().notifications)
        notifications->registerChannel({"default", "Default", "Notifications", 4});
}

void LoadingSystem::onStart() {
    if (isInit)
        return;
    if (RemoteVariables* remote = engine().services().remote)
        readyListener_ = remote->addReadyListener([this] { OnRemoteReady(); });
    Initialization();
}

void LoadingSystem::onDestroy() {
    if (readyListener_ == 0)
        return;
    if (RemoteVariables* remote = engine().services().remote)
        remote->removeReadyListener(readyListener_);
    readyListener_ = 0;
}

void LoadingSystem::LoadTuning() {
    RemoteVariables* remote = engine().services().remote;
    if (!mainConfig || !metaData || !remote)
        return;
    static const std::vector<int32_t> kNoSequence;
    mainConfig->LoadingDefault(*remote, levelsSequence ? *levelsSequence : kNoSequence, *metaData,
                               warningStream(), catalogueLevelCount);
}

void LoadingSystem::Initialization() {
    const RemoteVariables* remote = engine().services().remote;
    if (!SaveSystem::IsInit) {
        // Starting the game is coming back to it: the reminders the last run
        // left are dropped, as on a return, so they never pile up.
        if (Notifications* notifications = engine().services().notifications)
            notifications->cancelAll();
        LoadTuning();
    } else if (mainConfig && !mainConfig->IsRemout && remote && remote->isReady())
        LoadTuning();
    SaveSystem::Initialization();
    if (gameController)
        gameController->Initialization();
    isInit = true;
    // A world loaded while the game is away (a fade that ends after the focus
    // went) starts paused, so that coming back cancels the reminder the last
    // world scheduled and lets the hearts catch up, as it would have there.
    Pause = !engine().focused();
    // A world that starts in focus has the player with it: a reminder left by
    // the last world (whose focus return came before this loader could hear
    // it) must not outlive the return and pile up with the next one.
    if (Notifications* notifications = engine().services().notifications;
        notifications && !Pause && !notifications->scheduled().empty())
        notifications->cancelAll();
}

void LoadingSystem::OnRemoteReady() {
    if (mainConfig && !mainConfig->IsRemout)
        LoadTuning();
}

void LoadingSystem::onApplicationFocus(bool focus) {
    if (!isInit)
        return;
    if (!focus) {
        const LocalClock* clock = engine().services().clock;
        SaveSystem::SetLastSessionTime(formatDateTime(clock ? clock->now() : 0));
        SaveSystem::Save();
        Pause = true;
        if (Profile::Hearts <= 4) {
            const int64_t period = mainConfig ? mainConfig->HeartsSpawnTime : 0;
            const int64_t seconds = SaveSystem::GetHeartsTime() + period * (4 - int64_t{Profile::Hearts});
            // A count far below zero (a bad stored value) must not wrap the time round.
            SendHearthsNotiffication(static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
        }
        return;
    }
    if (!Pause)
        return;
    if (heartSystemModule)
        heartSystemModule->CheckTime();
    Pause = false;
    if (Notifications* notifications = engine().services().notifications)
        notifications->cancelAll();
}

void LoadingSystem::SendHearthsNotiffication(int32_t Sec) {
    Notifications* notifications = engine().services().notifications;
    const LocalClock* clock = engine().services().clock;
    if (!notifications || !clock)
        return;
    ScheduledNotification reminder;
    reminder.channel = "default";
    reminder.title = "Hearts restored!";
    reminder.text = "Tarvello is waiting for you!";
    reminder.smallIcon = "small_icon";
    reminder.largeIcon = "large_icon";
    reminder.fireTime = clock->now() + Sec;
    notifications->schedule(reminder);
}

} // namespace tv

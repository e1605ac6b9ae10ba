#pragma once
// Test double of the local notifications: keeps what it is told in memory.

#include "platform/services/Notifications.h"

namespace tv {

class RecordingNotifications final : public Notifications {
public:
    void registerChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void schedule(const ScheduledNotification& notification) override { pending.push_back(notification); }
    void cancelAll() override {
        pending.clear();
        ++cancelCount;
    }
    std::vector<ScheduledNotification> scheduled() const override { return pending; }

    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> pending;
    int cancelCount = 0;
};

} // namespace tv

#pragma once
// Local notifications: channels, notifications scheduled on a channel for a
// moment of the local clock, and cancelling them all.

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

struct ScheduledNotification {
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTime = 0; // epoch seconds
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    // A notification on a channel that has not been registered is still kept:
    // the platform decides how to show it.
    virtual void schedule(const ScheduledNotification& notification) = 0;
    virtual void cancelAll() = 0;
    // Pending notifications, in the order they were scheduled.
    virtual std::vector<ScheduledNotification> scheduled() const = 0;
};

} // namespace tv

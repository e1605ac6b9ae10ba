#pragma once
// Local notifications on the desktop. The schedule is kept in
// notifications.json in the save directory (replaced whole through a
// temporary file, so a crash leaves the old or the new one), so it outlives
// the run like a phone's. While the game runs, a notification that falls due
// is shown through the desktop's notification service when one is reachable
// and then leaves the schedule. Headless runs never show anything: the
// schedule only changes when the game changes it.
// libnotify is loaded when the first notification is shown; without it
// (or without a session bus) nothing pops up and the game goes on.

#include "platform/core/Engine.h"
#include "platform/services/Notifications.h"

#include <filesystem>
#include <memory>

namespace tv {

class LocalClock;
struct NotifyLibrary;

class DesktopNotifications final : public Notifications, public EngineModule {
public:
    static constexpr const char* kFileName = "notifications.json";

    // Reads the stored schedule; an unreadable file counts as an empty one.
    // Entries already due belonged to a run that has ended and nobody showed
    // them then; they are dropped rather than shown late.
    DesktopNotifications(std::filesystem::path saveDir, const LocalClock& clock, bool showOnDesktop);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void registerChannel(const NotificationChannel& channel) override;
    void schedule(const ScheduledNotification& notification) override;
    void cancelAll() override;
    std::vector<ScheduledNotification> scheduled() const override { return pending_; }

    // Shows what has fallen due (when showing is on).
    void deliverDue();
    void beginFrame(Engine&) override { deliverDue(); }

    // The file could not be written the last time; the schedule in memory is current.
    bool writeFailed() const { return writeFailed_; }

private:
    void load();
    void store();
    bool show(const ScheduledNotification& notification);

    std::filesystem::path file_;
    const LocalClock& clock_;
    bool showOnDesktop_;
    bool serviceUsable_ = true;
    std::unique_ptr<NotifyLibrary> notify_;
    bool writeFailed_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
};

} // namespace tv

/*
 * Keeps the pending notifications in memory, mirrors them to a JSON file and pops up the due ones
 * through a libnotify bound at run time. Construction reads the file and drops entries whose time
 * has passed; later changes are made in memory first and then written out as a whole file.
 * Delivery goes from the frame hook through show(), which loads and initialises the library on
 * first need. A failed load, initialisation or display turns pop-ups off for the rest of the
 * object's life, while the schedule keeps working.
 */
#include "platform/services/DesktopNotifications.h"

#include "platform/core/DataFile.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/SharedLibrary.h"
#include "platform/services/LocalClock.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#ifdef TARVELLO_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace tv {

namespace {

nlohmann::json toJson(const ScheduledNotification& n) {
    return {{"channel", n.channel},      {"title", n.title},          {"text", n.text},
            {"small_icon", n.smallIcon}, {"large_icon", n.largeIcon}, {"fire_time", n.fireTime}};
}

// Checks every field before reading any, so a rejected entry leaves out untouched and no absent
// key is indexed. All five texts must be present, though they may be empty, and a fire time
// written as 1.5e9 is refused because it parses as a floating-point number.
bool fromJson(const nlohmann::json& j, ScheduledNotification& out) {
    if (!j.is_object())
        return false;
    for (const char* key : {"channel", "title", "text", "small_icon", "large_icon"})
        if (!j.contains(key) || !j[key].is_string())
            return false;
    if (!j.contains("fire_time") || !j["fire_time"].is_number_integer())
        return false;
    out.channel = j["channel"].get<std::string>();
    out.title = j["title"].get<std::string>();
    out.text = j["text"].get<std::string>();
    out.smallIcon = j["small_icon"].get<std::string>();
    out.largeIcon = j["large_icon"].get<std::string>();
    out.fireTime = j["fire_time"].get<int64_t>();
    return true;
}

} // namespace

#ifdef TARVELLO_HAVE_LIBNOTIFY
// libnotify's few functions, with the GLib ones that free what it hands out
// (found through libnotify's own dependencies).
struct NotifyLibrary {
    SharedLibrary library;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_uninit) uninit = nullptr;
    decltype(&notify_notification_new) notificationNew = nullptr;
    decltype(&notify_notification_set_urgency) setUrgency = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;

    // Returns null when the library or any one symbol is missing, so a non-null result has every
    // function pointer set and callers need not test them one by one.
    static std::unique_ptr<NotifyLibrary> load(std::string* error) {
        // GLib's D-Bus thread outlives the last notification: the library stays mapped.
        std::optional<SharedLibrary> opened = SharedLibrary::open({"libnotify.so.4", "libnotify.so"},
                                                                  SharedLibrary::Residency::Resident, error);
        if (!opened)
            return nullptr;
        std::unique_ptr<NotifyLibrary> n(new NotifyLibrary{std::move(*opened)});
        const SharedLibrary& l = n->library;
        if (!l.bind(n->init, "notify_init", error) || !l.bind(n->isInitted, "notify_is_initted", error) ||
            !l.bind(n->uninit, "notify_uninit", error) ||
            !l.bind(n->notificationNew, "notify_notification_new", error) ||
            !l.bind(n->setUrgency, "notify_notification_set_urgency", error) ||
            !l.bind(n->show, "notify_notification_show", error) ||
            !l.bind(n->errorFree, "g_error_free", error) || !l.bind(n->objectUnref, "g_object_unref", error))
            return nullptr;
        return n;
    }
};
#else
struct NotifyLibrary {};
#endif

DesktopNotifications::DesktopNotifications(std::filesystem::path saveDir, const LocalClock& clock,
                                           bool showOnDesktop)
    : file_(std::move(saveDir) / kFileName), clock_(clock), showOnDesktop_(showOnDesktop) {
    load();
}

DesktopNotifications::~DesktopNotifications() {
#ifdef TARVELLO_HAVE_LIBNOTIFY
    // The library is loaded only once something is shown, so there may be nothing to shut down
    // here.
    if (notify_ && notify_->isInitted())
        notify_->uninit();
#endif
}

void DesktopNotifications::load() {
    // A schedule is a few entries; anything else in its place is not read.
    constexpr size_t kMaxFileBytes = 1024 * 1024;
    std::string text, error;
    if (!readDataFile(file_, kMaxFileBytes, text, error))
        return;
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below and leaves the schedule empty.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("notifications") || !root["notifications"].is_array())
        return;
    const int64_t now = clock_.now();
    // Counts well-formed entries, including those already due. With three of them and one in the
    // past, read is 3 and two are kept, so the file is rewritten without the stale one. Malformed
    // entries are not counted and by themselves cause no rewrite.
    size_t read = 0;
    for (const nlohmann::json& entry : root["notifications"]) {
        ScheduledNotification n;
        if (!fromJson(entry, n))
            continue;
        ++read;
        // An entry due at exactly this moment is dropped, matching deliverDue(), which also counts
        // equality as due.
        if (n.fireTime > now)
            pending_.push_back(std::move(n));
    }
    if (read != pending_.size())
        store();
}

void DesktopNotifications::store() {
    nlohmann::json list = nlohmann::json::array();
    for (const ScheduledNotification& n : pending_)
        list.push_back(toJson(n));
    const nlohmann::json root = {{"notifications", list}};
    // The temporary file sits beside the real one, so the rename stays within one directory and
    // replaces the old schedule in a single step.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << root.dump(2) << '\n';
        // Flushing pushes buffered text out now, so that a write error shows in the stream's state
        // before the rename.
        out.flush();
        if (!out) {
            writeFailed_ = true;
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    // A successful rename also clears the flag left by an earlier failure.
    writeFailed_ = static_cast<bool>(ec);
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
    // Registering a known id replaces its settings, which keeps ids unique in the list.
    for (NotificationChannel& known : channels_)
        if (known.id == channel.id) {
            known = channel;
            return;
        }
    channels_.push_back(channel);
}

void DesktopNotifications::schedule(const ScheduledNotification& notification) {
    pending_.push_back(notification);
    store();
}

void DesktopNotifications::cancelAll() {
    const bool hadAny = !pending_.empty();
    pending_.clear();
    // An empty list is still written after a failed write, because the file may hold entries that
    // memory has already let go and the next run would load them again.
    if (hadAny || writeFailed_)
        store();
}

void DesktopNotifications::deliverDue() {
    if (!showOnDesktop_ || pending_.empty())
        return;
    const int64_t now = clock_.now();
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        // The result is not looked at: a due entry leaves the schedule whether or not a pop-up
        // appeared, so it is not retried each frame.
        show(*it);
        it = pending_.erase(it);
        changed = true;
    }
    // One write covers everything delivered in this pass.
    if (changed)
        store();
}

bool DesktopNotifications::show(const ScheduledNotification& notification) {
#ifdef TARVELLO_HAVE_LIBNOTIFY
    // Without a session bus libnotify would try to start one; a desktop that
    // has none gets no pop-up, and the game goes on.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A missing bus address does not clear serviceUsable_, so the environment is looked at again
    // for the next notification.
    if (!serviceUsable_ || !bus || !*bus)
        return false;
    if (!notify_) {
        std::string error;
        notify_ = NotifyLibrary::load(&error);
        if (!notify_) {
            reportWarning("notifications: %s; notifications are not shown", error.c_str());
            serviceUsable_ = false;
            return false;
        }
    }
    if (!notify_->isInitted() && !notify_->init("Tarvello")) {
        serviceUsable_ = false;
        return false;
    }
    NotifyNotification* shown =
        notify_->notificationNew(notification.title.c_str(), notification.text.c_str(), nullptr);
    // A notification whose channel was never registered counts as importance 3 and so gets low
    // urgency; 4 and above get normal.
    int importance = 3;
    for (const NotificationChannel& channel : channels_)
        if (channel.id == notification.channel)
            importance = channel.importance;
    notify_->setUrgency(shown, importance >= 4 ? NOTIFY_URGENCY_NORMAL : NOTIFY_URGENCY_LOW);
    GError* error = nullptr;
    const bool ok = notify_->show(shown, &error);
    // GLib hands over ownership of the error, so it is freed here. One such failure ends further
    // attempts, and later due entries leave the schedule silently.
    if (error) {
        notify_->errorFree(error);
        serviceUsable_ = false;
    }
    // Drops the reference that notificationNew() returned, on success and failure alike.
    notify_->objectUnref(shown);
    return ok;
#else
    (void)notification;
    serviceUsable_ = false;
    return false;
#endif
}

} // namespace tv

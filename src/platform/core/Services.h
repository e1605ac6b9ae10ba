#pragma once
// The platform services the game reaches through the engine. Each points at
// a real implementation in the game and at a test double in tests; the app
// owns them and outlives every world.

namespace tv {

class LocalClock;
class Random;
class Haptics;
class PreferenceStore;
class Notifications;
class AdsService;
class AnalyticsService;
class RemoteVariables;
class AudioService;

struct Services {
    LocalClock* clock = nullptr;
    Random* random = nullptr;
    Haptics* haptics = nullptr;
    PreferenceStore* prefs = nullptr;
    Notifications* notifications = nullptr;
    AdsService* ads = nullptr;
    AnalyticsService* analytics = nullptr;
    RemoteVariables* remote = nullptr;
    AudioService* audio = nullptr;
};

} // namespace tv

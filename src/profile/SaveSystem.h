#pragma once
// Persistence of the profile and owner of every stored key of the game.
//
// The app attaches the platform's preference store and local clock once at
// start-up; this is the one place game code reaches the store through. Until
// then reads give their defaults and writes are dropped.
//
// A stored value of the wrong kind (a text under "Lvl") counts as absent: the
// key's documented default applies. A stored count out of the range the game
// holds (common/Limits.h) is brought into it, an index out of range counts as
// absent; either is reported as one line on stderr.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tv {

class PreferenceStore;
class LocalClock;

class SaveSystem {
public:
    SaveSystem() = delete;

    // What the load switches on the platform.
    struct PlatformHooks {
        std::function<void(int)> setTargetFrameRate;
        std::function<void(bool)> setHapticsOn;
        std::function<void(bool)> setSoundOn;
    };

    static void Attach(PreferenceStore* store, const LocalClock* clock, PlatformHooks hooks = {});

    // The profile has been loaded in this run.
    static inline bool IsInit = false;
    static bool isInit() { return IsInit; }
    static void SetInit(bool value) { IsInit = value; }

    // Loads the profile, once per run.
    static void Initialization();
    // Writes the profile and flushes the store; false when the disk refused the flush.
    static bool Save();
    // Hands the profile fields that changed since they were last handed (all
    // of them after a load) to the store. Called at the end of every frame,
    // before its flush, so a change is in the same transaction as the keys
    // written with it (a purchase's price with its unlock flags). Does
    // nothing until the profile is loaded.
    static void WriteProfile();
    // Deletes every stored key (the file follows at the next flush).
    static void DeleteAll();

    // Keeps the higher of the stored and the given score.
    static void SaveLevelProgress(int32_t Level, int32_t Score);
    static int32_t GetPlayerScore(int32_t Index);

    static void SavePlayerRecord(int32_t Index, float Time);
    // 1000 means no record.
    static float GetPlayerTimeRecord(int32_t Index);
    static void SavePlayerRecordColor(int32_t Index, const std::string& Color);
    static std::string GetPlayerColor(int32_t Index);

    // Item 0 is always unlocked.
    static bool GetUnlockCar(int32_t Index);
    static bool GetUnlockSkin(int32_t Index);
    static bool GetUnlockLamp(int32_t Index);
    static void SetUnlockCar(int32_t Index);
    static void SetUnlockSkin(int32_t Index);
    static void SetUnlockLamp(int32_t Index);

    static void SetHeartsTime(int32_t Value);
    static int32_t GetHeartsTime();
    static void SetLastSessionTime(const std::string& Value);
    // The present moment as text when nothing is stored.
    static std::string GetLastSessionTime();
    // The moment of the last session as seconds since 1970, whatever the
    // time zone did since: the zone-free copy the setter keeps beside the
    // text ("LastSessionEpoch"), else the text read in today's zone; none
    // when neither reads.
    static std::optional<int64_t> GetLastSessionMoment();

    static void SetMoveCancelCounter(int32_t Value);
    static int32_t GetMoveCancelCounter();
    // No undo has ever been bought.
    static bool HasMoveCancelCounter();

    static void SetHaptic(bool on);
    // On unless something other than 1 is stored.
    static bool GetHaptic();
    // The sound switch, stored under "Sound" the same way.
    static void SetSound(bool on);
    static bool GetSound();

    static void SetTotalScores(int32_t Value);
    static int32_t GetTotalScores();

    // The drift arena's scoring mode, 0 to 3; any other stored value reads as 0.
    static void SetDriftMode(int32_t Value);
    static int32_t GetDriftMode();
};

} // namespace tv

#pragma once
// The player's state for the whole run: one set of static values that every
// world reads and writes directly. SaveSystem loads and stores it.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tv {

class Profile {
public:
    Profile() = delete;

    static inline int32_t Lvl = 0;
    static inline int32_t RecordLvl = 0;
    static inline int32_t LvlRandom = 0;
    static inline bool IsNewLevel = false;
    static inline int32_t Money = 0;
    static inline int32_t PremMoney = 0;
    static inline int32_t Tickets = 0;
    // 5 is given by the load when nothing is stored.
    static inline int32_t Hearts = 0;
    static inline int32_t Place = 990;
    static inline int32_t PlayerCarIndex = 0;
    static inline int32_t PlayerColorIndex = 0;
    static inline int32_t PlayerLampIndex = 0;
    static inline bool HeartsOut = false;
    static inline int32_t UnlockPercent = 0;
    // -1: the road map has not counted the stars in this run yet.
    static inline int32_t GlobalScoreCount = -1;
    static inline int32_t OpenGarrageSceneIndex = 0;
    // -1 when no car is left to unlock.
    static inline int32_t UnlockCarIndex = 2;
    static inline int32_t LvlReward = 0;
    static inline int32_t LvlInter = 0;

    // Puts every value back to what a new run starts with, before the load.
    static void ResetToDefaults();

    // Money suffixes by threshold.
    static const std::map<int32_t, std::string> abbrevations;

    static int32_t lvl() { return Lvl; }
    static int32_t recordLvl() { return RecordLvl; }
    static int32_t lvlRandom() { return LvlRandom; }
    static bool isNewLevel() { return IsNewLevel; }
    static int32_t money() { return Money; }
    static int32_t premMoney() { return PremMoney; }
    static int32_t tickets() { return Tickets; }
    static int32_t hearts() { return Hearts; }
    static int32_t place() { return Place; }
    static int32_t playerCarIndex() { return PlayerCarIndex; }
    static int32_t playerColorIndex() { return PlayerColorIndex; }
    static int32_t playerLampIndex() { return PlayerLampIndex; }
    static bool heartsOut() { return HeartsOut; }
    static int32_t unlockPercent() { return UnlockPercent; }
    static int32_t globalScoreCount() { return GlobalScoreCount; }
    static int32_t openGarrageSceneIndex() { return OpenGarrageSceneIndex; }
    static int32_t unlockCarIndex() { return UnlockCarIndex; }
    static int32_t lvlReward() { return LvlReward; }
    static int32_t lvlInter() { return LvlInter; }

    static void SetLvl(int32_t value) { Lvl = value; }
    static void SetRecordLvl(int32_t value) { RecordLvl = value; }
    static void SetRandomLvl(int32_t value) { LvlRandom = value; }
    static void SetIsNewLevel(bool value) { IsNewLevel = value; }
    static void SetMoney(int32_t value) { Money = value; }
    static void SetPremMoney(int32_t value) { PremMoney = value; }
    static void SetTickets(int32_t value) { Tickets = value; }
    static void SetHearts(int32_t value) { Hearts = value; }
    static void SetHeartsState(bool value) { HeartsOut = value; }
    static void SetPlace(int32_t value) { Place = value; }
    static void SetCarIndex(int32_t value) { PlayerCarIndex = value; }
    static void SetColorIndex(int32_t value) { PlayerColorIndex = value; }
    static void SetLampIndex(int32_t value) { PlayerLampIndex = value; }
    static void SetUnlockPercent(int32_t value) { UnlockPercent = value; }
    static void SetGlobalScore(int32_t value) { GlobalScoreCount = value; }
    static void SetSceneGarrageIndex(int32_t value) { OpenGarrageSceneIndex = value; }
    static void SetUnlockCarIndex(int32_t value) { UnlockCarIndex = value; }
    static void SetLvlReward(int32_t value) { LvlReward = value; }
    static void SetLvlInter(int32_t value) { LvlInter = value; }

    // Money label: "999", "1.2K", "12.3M", "2.1B" (one truncated decimal).
    static std::string CostToString(int32_t value);

    // Picks the next car to unlock by level progress among cars 0 .. MaxCarCount-1.
    static void GenerateNewUnlockCarIndex(int32_t MaxCarCount);

    // Every field by its name, for state dumps.
    static nlohmann::json toJson();
};

} // namespace tv

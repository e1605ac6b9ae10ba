#include "profile/Profile.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "profile/SaveSystem.h"

namespace tv {

const std::map<int32_t, std::string> Profile::abbrevations{{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};

void Profile::ResetToDefaults() {
    Lvl = 0;
    RecordLvl = 0;
    LvlRandom = 0;
    IsNewLevel = false;
    Money = 0;
    PremMoney = 0;
    Tickets = 0;
    Hearts = 0;
    Place = 990;
    PlayerCarIndex = 0;
    PlayerColorIndex = 0;
    PlayerLampIndex = 0;
    HeartsOut = false;
    UnlockPercent = 0;
    GlobalScoreCount = -1;
    OpenGarrageSceneIndex = 0;
    UnlockCarIndex = 2;
    LvlReward = 0;
    LvlInter = 0;
}

namespace {

// Label of a magnitude (up to 2^31, so that the lowest int has one too).
std::string magnitudeLabel(int64_t amount) {
    auto it = Profile::abbrevations.rbegin();
    while (it != Profile::abbrevations.rend() && it->first > amount) {
        ++it;
    }
    if (it == Profile::abbrevations.rend()) {
        return std::to_string(amount);
    }
    const int64_t threshold = it->first;
    const int64_t remainder = amount % threshold;
    // The quotient and the digit are taken in single precision, as the labels always were;
    // near the top of the billions that rounds the digit up to 10, which is held at 9.
    const float whole = static_cast<float>(amount - remainder) / static_cast<float>(threshold);
    const int64_t tenth = threshold / 10;
    int digit = static_cast<int>(std::floor(static_cast<float>(remainder) / static_cast<float>(tenth)));
    if (digit == 10) {
        digit = 9;
    }
    // General format of a float (seven significant digits): a whole number shows no point.
    char wholeText[32];
    std::snprintf(wholeText, sizeof wholeText, "%.7g", static_cast<double>(whole));
    return std::string(wholeText) + "." + std::to_string(digit) + it->second;
}

} // namespace

std::string Profile::CostToString(int32_t value) {
    // Amounts are never negative in play; should one be, it reads like its magnitude
    // with a minus sign rather than a garbled "-1.-3K".
    if (value < 0) {
        return std::string("-").append(magnitudeLabel(-static_cast<int64_t>(value)));
    }
    return magnitudeLabel(value);
}

void Profile::GenerateNewUnlockCarIndex(int32_t MaxCarCount) {
    if (MaxCarCount < 1) {
        UnlockCarIndex = -1;
        return;
    }
    int32_t lockedCount = 0;
    int32_t onlyLocked = -1;
    int32_t lowestOther = -1;
    for (int32_t car = 0; car < MaxCarCount; ++car) {
        if (SaveSystem::GetUnlockCar(car)) {
            continue;
        }
        ++lockedCount;
        onlyLocked = car;
        if (lowestOther < 0 && car != UnlockCarIndex) {
            lowestOther = car;
        }
    }
    if (lockedCount == 0) {
        UnlockCarIndex = -1;
    } else if (lockedCount == 1) {
        UnlockCarIndex = onlyLocked;
    } else {
        UnlockCarIndex = lowestOther;
    }
}

nlohmann::json Profile::toJson() {
    return nlohmann::json{
        {"Lvl", Lvl},
        {"RecordLvl", RecordLvl},
        {"LvlRandom", LvlRandom},
        {"IsNewLevel", IsNewLevel},
        {"Money", Money},
        {"PremMoney", PremMoney},
        {"Tickets", Tickets},
        {"Hearts", Hearts},
        {"Place", Place},
        {"PlayerCarIndex", PlayerCarIndex},
        {"PlayerColorIndex", PlayerColorIndex},
        {"PlayerLampIndex", PlayerLampIndex},
        {"HeartsOut", HeartsOut},
        {"UnlockPercent", UnlockPercent},
        {"GlobalScoreCount", GlobalScoreCount},
        {"OpenGarrageSceneIndex", OpenGarrageSceneIndex},
        {"UnlockCarIndex", UnlockCarIndex},
        {"LvlReward", LvlReward},
        {"LvlInter", LvlInter},
    };
}

} // namespace tv

#include "profile/SaveSystem.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <utility>

#include "common/Limits.h"
#include "platform/core/Diagnostics.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/LocalClock.h"
#include "profile/Profile.h"

namespace tv {

namespace {

// Borrowed, not owned: whatever is attached must outlive its use here. Null until Attach, which
// the helpers below test for.
PreferenceStore* attachedStore = nullptr;
const LocalClock* attachedClock = nullptr;
SaveSystem::PlatformHooks attachedHooks;

// Joins without a separator: "UnlockCar" and 3 give "UnlockCar3". Changing the pattern would
// orphan records already stored.
std::string indexed(const char* key, int32_t index) {
    return key + std::to_string(index);
}

// The store answers a fallback both for an absent key and for a value of another
// kind; asking with two different fallbacks tells a stored value from neither.
std::optional<int32_t> storedInt(const std::string& key) {
    if (attachedStore == nullptr || !attachedStore->hasKey(key)) {
        return std::nullopt;
    }
    const int32_t value = attachedStore->getInt(key, 0);
    // A stored 0 answers 0 to both questions and is returned. A text answers 0 and then 1, the two
    // fallbacks, so it counts as absent.
    if (value != 0 || attachedStore->getInt(key, 1) == 0) {
        return value;
    }
    return std::nullopt;
}

std::optional<float> storedFloat(const std::string& key) {
    if (attachedStore == nullptr || !attachedStore->hasKey(key)) {
        return std::nullopt;
    }
    const float value = attachedStore->getFloat(key, 0.0f);
    if (value != 0.0f || attachedStore->getFloat(key, 1.0f) == 0.0f) {
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> storedString(const std::string& key) {
    if (attachedStore == nullptr || !attachedStore->hasKey(key)) {
        return std::nullopt;
    }
    std::string value = attachedStore->getString(key, "");
    // A stored empty text stays empty despite the "?" fallback, so it is told apart from a value
    // of another kind.
    if (!value.empty() || attachedStore->getString(key, "?").empty()) {
        return value;
    }
    return std::nullopt;
}

// A stored count outside what the game holds (a hand-edited or broken file)
// is brought to the nearest end of its range, with one line.
int32_t inRange(const char* key, int32_t value, int32_t low, int32_t high) {
    if (value >= low && value <= high) {
        return value;
    }
    const int32_t held = std::clamp(value, low, high);
    warningStream() << "stored " << key << " " << value << " is outside [" << low << ", " << high
                    << "], using " << held << '\n';
    return held;
}

// An absent value leaves the field alone, so the wanted default must be in the field before the
// call.
void loadClamped(const char* key, int32_t& field, int32_t low, int32_t high) {
    if (const auto value = storedInt(key)) {
        field = inRange(key, *value, low, high);
    }
}

// An index outside the range counts as absent: the field keeps its value.
void loadIndex(const char* key, int32_t& field, int32_t low, int32_t high) {
    const auto value = storedInt(key);
    if (!value) {
        return;
    }
    if (*value >= low && *value <= high) {
        field = *value;
        return;
    }
    warningStream() << "stored " << key << " " << *value << " is outside [" << low << ", " << high
                    << "], keeping " << field << '\n';
}

constexpr const char* kLastSessionEpochKey = "LastSessionEpoch";

// Whole decimal seconds, nothing else.
bool parseEpoch(const std::string& text, int64_t& epoch) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, epoch);
    return !text.empty() && error == std::errc() && at == end;
}

// The profile's stored fields, in the order a save writes them.
struct ProfileKey {
    const char* key;
    int32_t* field;
};
const ProfileKey kProfileKeys[] = {
    {"Lvl", &Profile::Lvl},
    {"LvlRandom", &Profile::LvlRandom},
    {"RecordLvl", &Profile::RecordLvl},
    {"Money", &Profile::Money},
    {"PremMoney", &Profile::PremMoney},
    {"Tickets", &Profile::Tickets},
    {"PlayerCarIndex", &Profile::PlayerCarIndex},
    {"PlayerColorIndex", &Profile::PlayerColorIndex},
    {"PlayerLampIndex", &Profile::PlayerLampIndex},
    {"Hearts", &Profile::Hearts},
    {"UnlockPercent", &Profile::UnlockPercent},
    {"UnlockCarIndex", &Profile::UnlockCarIndex},
    {"Place", &Profile::Place},
    {"LvlReward", &Profile::LvlReward},
    {"LvlInter", &Profile::LvlInter},
};

// What each field held when it was last handed to the store; none after a
// load or a clear, so that the first frame after either writes them all.
std::optional<int32_t> handedValues[std::size(kProfileKeys)];

void handProfile() {
    for (size_t i = 0; i < std::size(kProfileKeys); ++i) {
        const int32_t value = *kProfileKeys[i].field;
        if (handedValues[i] != value) {
            attachedStore->setInt(kProfileKeys[i].key, value);
            handedValues[i] = value;
        }
    }
}

void forgetHandedValues() {
    for (std::optional<int32_t>& value : handedValues) {
        value.reset();
    }
}

void writeInt(const std::string& key, int32_t value) {
    if (attachedStore != nullptr) {
        attachedStore->setInt(key, value);
    }
}

} // namespace

void SaveSystem::Attach(PreferenceStore* newStore, const LocalClock* newClock, PlatformHooks newHooks) {
    attachedStore = newStore;
    attachedClock = newClock;
    attachedHooks = std::move(newHooks);
    forgetHandedValues();
}

void SaveSystem::Initialization() {
    if (IsInit) {
        return;
    }
    if (attachedHooks.setTargetFrameRate) {
        attachedHooks.setTargetFrameRate(60);
    }
    // Numbers and dates are always written the en-US way here, so there is no
    // process culture to switch.

    using namespace limits;
    loadClamped("Lvl", Profile::Lvl, 0, kMaxLevel);
    loadClamped("RecordLvl", Profile::RecordLvl, 0, kMaxLevel);
    loadClamped("Money", Profile::Money, 0, kMaxMoney);
    loadClamped("PremMoney", Profile::PremMoney, 0, kMaxMoney);
    loadClamped("Tickets", Profile::Tickets, 0, kMaxMoney);
    loadClamped("LvlReward", Profile::LvlReward, 0, kMaxCounter);
    loadClamped("LvlInter", Profile::LvlInter, 0, kMaxCounter);
    loadIndex("PlayerCarIndex", Profile::PlayerCarIndex, 0, kMaxItemIndex);
    loadIndex("PlayerColorIndex", Profile::PlayerColorIndex, 0, kMaxItemIndex);
    loadIndex("PlayerLampIndex", Profile::PlayerLampIndex, 0, kMaxItemIndex);

    Profile::Hearts = 5;
    loadClamped("Hearts", Profile::Hearts, 0, kMaxHearts);
    if (Profile::Lvl < Profile::RecordLvl) {
        Profile::Lvl = Profile::RecordLvl;
    }

    loadClamped("UnlockPercent", Profile::UnlockPercent, 0, 100);
    loadClamped("Place", Profile::Place, kMinPlace, kMaxPlace);
    loadIndex("UnlockCarIndex", Profile::UnlockCarIndex, -1, kMaxItemIndex);
    loadIndex("LvlRandom", Profile::LvlRandom, 0, kMaxLevel);

    if (attachedHooks.setHapticsOn) {
        attachedHooks.setHapticsOn(GetHaptic());
    }
    if (attachedHooks.setSoundOn)
        attachedHooks.setSoundOn(GetSound());
    forgetHandedValues();
    IsInit = true;
}

bool SaveSystem::Save() {
    if (attachedStore == nullptr) {
        return false;
    }
    handProfile();
    if (!attachedStore->flush()) {
        warningStream() << "the preference store refused to save the profile\n";
        return false;
    }
    return true;
}

void SaveSystem::WriteProfile() {
    // Before the load the fields hold no one's progress; writing them each
    // frame would overwrite the stored one.
    if (attachedStore != nullptr && IsInit) {
        handProfile();
    }
}

void SaveSystem::DeleteAll() {
    if (attachedStore != nullptr) {
        attachedStore->deleteAll();
    }
    forgetHandedValues();
}

void SaveSystem::SaveLevelProgress(int32_t Level, int32_t Score) {
    const std::string key = indexed("LevelProgressScore", Level);
    const auto stored = storedInt(key);
    // The first score is stored even when it is 0. After that only a higher one is: with 2 stored,
    // 2 is ignored and 3 is written.
    if (stored && *stored >= Score) {
        return;
    }
    writeInt(key, Score);
}

int32_t SaveSystem::GetPlayerScore(int32_t Index) {
    return storedInt(indexed("LevelProgressScore", Index)).value_or(0);
}

// Overwrites without comparing, unlike SaveLevelProgress; the caller decides whether the time is a
// record.
void SaveSystem::SavePlayerRecord(int32_t Index, float Time) {
    if (attachedStore != nullptr) {
        attachedStore->setFloat(indexed("PlayerLevelRecordValue", Index), Time);
    }
}

float SaveSystem::GetPlayerTimeRecord(int32_t Index) {
    // LevelButtonSC tests for exactly this 1000 to hide the record, so the two values must change
    // together.
    return storedFloat(indexed("PlayerLevelRecordValue", Index)).value_or(1000.0f);
}

void SaveSystem::SavePlayerRecordColor(int32_t Index, const std::string& Color) {
    if (attachedStore != nullptr) {
        attachedStore->setString(indexed("PlayerLevelRecordColor", Index), Color);
    }
}

std::string SaveSystem::GetPlayerColor(int32_t Index) {
    // "Null" matches none of the colour names LevelButtonSC knows, so its label keeps the colour
    // it had.
    return storedString(indexed("PlayerLevelRecordColor", Index)).value_or("Null");
}

bool SaveSystem::GetUnlockCar(int32_t Index) {
    // The presence of an integer is what counts, not its value: even a stored 0 means unlocked.
    // Skins and lamps follow the same rule.
    return Index == 0 || storedInt(indexed("UnlockCar", Index)).has_value();
}

bool SaveSystem::GetUnlockSkin(int32_t Index) {
    return Index == 0 || storedInt(indexed("UnlockSkin", Index)).has_value();
}

bool SaveSystem::GetUnlockLamp(int32_t Index) {
    return Index == 0 || storedInt(indexed("UnlockLamp", Index)).has_value();
}

void SaveSystem::SetUnlockCar(int32_t Index) {
    writeInt(indexed("UnlockCar", Index), 1);
}

void SaveSystem::SetUnlockSkin(int32_t Index) {
    writeInt(indexed("UnlockSkin", Index), 1);
}

void SaveSystem::SetUnlockLamp(int32_t Index) {
    writeInt(indexed("UnlockLamp", Index), 1);
}

void SaveSystem::SetHeartsTime(int32_t Value) {
    writeInt("HeartsTime", Value);
}

int32_t SaveSystem::GetHeartsTime() {
    const auto stored = storedInt("HeartsTime");
    // LoadingSystem adds this to the time of the missing hearts, so a negative stored value must
    // not shorten the wait.
    return stored ? inRange("HeartsTime", *stored, 0, limits::kMaxSeconds) : 0;
}

void SaveSystem::SetLastSessionTime(const std::string& Value) {
    if (attachedStore == nullptr) {
        return;
    }
    attachedStore->setString("LastSessionTime", Value);
    // The same moment without a zone, read in the zone it was written in.
    if (const auto moment = parseDateTime(Value)) {
        attachedStore->setString(kLastSessionEpochKey, std::to_string(*moment));
    }
}

std::optional<int64_t> SaveSystem::GetLastSessionMoment() {
    const std::optional<int64_t> fromText = parseDateTime(GetLastSessionTime());
    const std::optional<std::string> stored = storedString(kLastSessionEpochKey);
    int64_t epoch = 0;
    if (!stored || !fromText || !parseEpoch(*stored, epoch)) {
        return fromText;
    }
    // Trusted only while it is the moment the text shows in some time zone
    // (zones lie within 26 hours of each other, on quarter hours): a text
    // changed on its own, by hand or by an older game, wins.
    const int64_t apart = *fromText - epoch;
    constexpr int64_t kWidestZoneGap = 26 * 3600;
    constexpr int64_t kZoneStep = 15 * 60;
    if (apart < -kWidestZoneGap || apart > kWidestZoneGap || apart % kZoneStep != 0) {
        return fromText;
    }
    return epoch;
}

std::string SaveSystem::GetLastSessionTime() {
    if (auto stored = storedString("LastSessionTime")) {
        return *stored;
    }
    // With no clock the empty text reads as "now" to every reader anyway.
    return attachedClock != nullptr ? formatDateTime(attachedClock->now()) : std::string();
}

void SaveSystem::SetMoveCancelCounter(int32_t Value) {
    writeInt("MoveCancelCounter", Value);
}

int32_t SaveSystem::GetMoveCancelCounter() {
    const auto stored = storedInt("MoveCancelCounter");
    return stored ? inRange("MoveCancelCounter", *stored, 0, limits::kMaxCounter) : 0;
}

// Tells a counter that has run down to 0 from one never written, which GetMoveCancelCounter
// reports alike as 0.
bool SaveSystem::HasMoveCancelCounter() {
    return storedInt("MoveCancelCounter").has_value();
}

void SaveSystem::SetHaptic(bool on) {
    writeInt("Haptic", on ? 1 : 0);
}

bool SaveSystem::GetHaptic() {
    // Absent or wrong-kind values default to 1 and read as on; a stored 0 or 2 reads as off.
    return storedInt("Haptic").value_or(1) == 1;
}

void SaveSystem::SetSound(bool on) {
    writeInt("Sound", on ? 1 : 0);
}

bool SaveSystem::GetSound() {
    return storedInt("Sound").value_or(1) == 1;
}

void SaveSystem::SetTotalScores(int32_t Value) {
    writeInt("TotalScores", Value);
}

int32_t SaveSystem::GetTotalScores() {
    return storedInt("TotalScores").value_or(0);
}

void SaveSystem::SetDriftMode(int32_t Value) {
    writeInt("DriftMode", Value);
}

int32_t SaveSystem::GetDriftMode() {
    const int32_t mode = storedInt("DriftMode").value_or(0);
    // An unknown mode falls back to 0 rather than to the nearest end, and without a line on
    // stderr: 7 gives 0, not 3.
    return mode >= 0 && mode <= 3 ? mode : 0;
}

} // namespace tv

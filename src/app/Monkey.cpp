/*
 * Plays the game headless with random input drawn from one seed and reports the first breach of
 * the rules its state should keep. A run sets up a scratch folder, may plant odd values in the
 * store and the remote config, then steps the game frame by frame. When the script runner has
 * nothing left to do, a new batch of steps is chosen from what the game shows at that moment,
 * recorded, and appended. Every so many frames, and once more at the end, the state dump is
 * checked for violations. The recorded steps and the last dump can be written out, so a broken run
 * can be examined. All random choices share one generator, so their order is part of what a seed
 * means.
 */
#include "app/Monkey.h"

#include "app/Application.h"
#include "app/Script.h"
#include "common/Limits.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "platform/services/LocalClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiQueries.h"
#include "platform/ui/UiTree.h"
#include "profile/LoadingSystem.h"
#include "worlds/Worlds.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>

namespace tv {

namespace {

namespace fs = std::filesystem;

// 12/23/2026 2:05:09 PM UTC; each run starts somewhere in the years after it.
constexpr int64_t kClockBase = 1798034709;
// How often the dump is checked during the run, in frames.
constexpr long long kCheckEvery = 60;

// One generator feeds every choice of a run. Adding, dropping or reordering a draw shifts all the
// draws after it, so an old seed then plays a different run. The standard leaves the
// distributions' algorithms open, so another standard library may also play a seed differently.
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    // Both ends are included: range(0, 99) has 100 outcomes.
    int range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    double uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    // The list must not be empty: its size less one would give the range 0 to -1, which the
    // distribution does not allow. A list that can be empty has to be tested first, as nextSteps
    // does with the controls.
    template <class T> const T& pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(range(0, static_cast<int>(from.size()) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// Values no play could store: the 32-bit ends, just past the game's ranges.
int32_t hostileInt(Dice& dice) {
    // Four draws in five take one of these 17 edges, so each edge comes up in roughly 5% of draws;
    // the fifth draw is spread over the whole 32-bit range.
    static const std::vector<int32_t> edges{
        INT_MIN, INT_MIN + 1, -100, -1, 0, 1, 2, 4, 5, 6, 99, 100, 101, 1000, 86401, INT_MAX - 100, INT_MAX};
    return dice.chance(0.8) ? dice.pick(edges) : static_cast<int32_t>(dice.range(INT_MIN, INT_MAX));
}

// A store as a broken writer or a hand edit might have left it.
std::string plantStore(const fs::path& save, Dice& dice) {
    // Returns an empty text on success and the reason otherwise, which is how runMonkeyCommand
    // tells the two apart.
    auto opened = SqlitePreferenceStore::open(save);
    if (!opened.store)
        return opened.error;
    PreferenceStore& store = *opened.store;
    const std::vector<std::string> keys{"Lvl",
                                        "RecordLvl",
                                        "LvlRandom",
                                        "Money",
                                        "PremMoney",
                                        "Tickets",
                                        "PlayerCarIndex",
                                        "PlayerColorIndex",
                                        "PlayerLampIndex",
                                        "Hearts",
                                        "UnlockPercent",
                                        "UnlockCarIndex",
                                        "Place",
                                        "LvlReward",
                                        "LvlInter",
                                        "HeartsTime",
                                        "MoveCancelCounter",
                                        "Haptic",
                                        "LevelProgressScore0",
                                        "LevelProgressScore1",
                                        "TotalScores",
                                        "UnlockCar3",
                                        "UnlockSkin2"};
    for (const std::string& key : keys) {
        // Skipped keys let the game meet a store with holes in it. The draws are nested, so of all
        // keys about 30% are absent, 7% hold text, 3% a float (0.7 x 0.9 x 0.05) and 60% an
        // integer.
        if (dice.chance(0.3))
            continue;
        if (dice.chance(0.1))
            store.setString(key, "garbage");
        else if (dice.chance(0.05))
            store.setFloat(key, static_cast<float>(dice.uniform(-1e30, 1e30)));
        else
            store.setInt(key, hostileInt(dice));
    }
    // The first entry is a well-formed time 100000 seconds (about 28 hours) before the earliest
    // clock a run can start with. The others are the far ends of the calendar, texts that are no
    // date, and a 30th of February.
    const std::vector<std::string> sessions{formatDateTime(kClockBase - 100000),
                                            "12/31/9999 11:59:59 PM",
                                            "1/1/0001 12:00:00 AM",
                                            "garbage",
                                            "",
                                            "2/30/2026 1:00:00 AM"};
    if (dice.chance(0.7))
        store.setString("LastSessionTime", dice.pick(sessions));
    // The flush comes before the game opens the same folder, and a failed write has to stop the
    // run, or the start would be called hostile without the planted values.
    return store.flush() ? "" : opened.store->lastError();
}

// Remote values a broken or hostile server might send.
nlohmann::json hostileRemote(Dice& dice) {
    // Keys that should carry integers. Each is left out four times in ten, so the game also has to
    // cope with a partial answer.
    const std::vector<std::string> ints{"I_ECONOMY_HEARTS_RECOVERY_TIME_SECONDS",
                                        "I_ECONOMY_LEVEL_REWARD_DEFAULT",
                                        "I_ECONOMY_LEVEL_REWARD_ADS",
                                        "I_ECONOMY_CANCEL_MOVE_COST",
                                        "I_ECONOMY_GARRAGE_RV_REWARD",
                                        "I_ECONOMY_FREE_CANCEL_MOVE_COUNTER",
                                        "I_ECONOMY_ROADMAP_RV_REWARD",
                                        "I_ECONOMY_HEART_COST",
                                        "I_TIMER_INTERSTITAL_SECONDS",
                                        "I_INTERSTITAL_SECONDS_AFTER_RV",
                                        "I_FIRST_IS_LEVEL_INDEX",
                                        "I_ECONOMY_UNLOCK_PERCENT"};
    const std::vector<std::string> lists{"S_LEVELS_SEQUENCE", "S_ECONOMY_CAR_COSTS", "S_ECONOMY_COLOR_COSTS"};
    const std::vector<std::string> listTexts{"99,-5,2147483647", "",  "0,,1", " 0, 750 ", "1,2,3",
                                             "0,2147483647",     "-1"};
    nlohmann::json remote = nlohmann::json::object();
    for (const std::string& key : ints) {
        if (dice.chance(0.4))
            continue;
        // One case in ten each for a number far beyond any integer type, a boolean, and digits
        // sent as text; the remaining seven in ten are integers from hostileInt, right in type but
        // often not in size.
        const int kind = dice.range(0, 9);
        if (kind == 0)
            remote[key] = 1e300;
        else if (kind == 1)
            remote[key] = true;
        else if (kind == 2)
            remote[key] = "600";
        else
            remote[key] = hostileInt(dice);
    }
    // The lists travel as comma-separated text, so the samples break the text itself: out-of-range
    // numbers, an empty list, an empty item between commas, stray spaces.
    for (const std::string& key : lists)
        if (dice.chance(0.5))
            remote[key] = dice.pick(listTexts);
    // Where a flag is sent, half the time it is a real boolean and half the time the number 1 in
    // its place.
    for (const char* key :
         {"B_INTERSTITIAL_ADS", "B_IS_RETRY_LEVEL", "B_IS_LEVEL_START", "B_IS_LEVEL_COMPLETE"})
        if (dice.chance(0.3))
            remote[key] = dice.chance(0.5) ? nlohmann::json(dice.chance(0.5)) : nlohmann::json(1);
    return remote;
}

// The keys the monkey holds down (the arena drives by them); never the back
// key, which would only end the run.
const char* const kKeyNames[] = {"Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space"};

// The braces give the fields a kind does not use their default values, so no step carries stray
// data.
ScriptStep stepOf(ScriptStep::Kind kind) {
    ScriptStep step{};
    step.kind = kind;
    return step;
}

// The count goes into the same number field that holds seconds for a wait, a clock jump or a key's
// code; the kind decides how it is read.
ScriptStep frames(int count) {
    ScriptStep step = stepOf(ScriptStep::Kind::Frames);
    step.number = count;
    return step;
}

ScriptStep pointer(ScriptStep::Kind kind, glm::vec2 at) {
    ScriptStep step = stepOf(kind);
    step.point = at;
    return step;
}

// A coordinate along a screen side: mostly on it, sometimes well off it,
// now and then as far as a float goes.
float coordinate(Dice& dice, int side) {
    // For a side of 540 pixels, seven draws in ten fall in 0 to 540, two in -5400 to 5940, and one
    // takes a value from the far list.
    const double extent = side;
    const int kind = dice.range(0, 9);
    if (kind < 7)
        return static_cast<float>(dice.uniform(0.0, extent));
    if (kind < 9)
        return static_cast<float>(dice.uniform(-10.0 * extent, 11.0 * extent));
    // The largest entries stay just under the float limit of about 3.4e38, so the cast still gives
    // a finite number.
    static const std::vector<double> far{5e4, -5e4, 1e25, -1e25, 3e38, -3e38};
    return static_cast<float>(dice.pick(far));
}

// The names of the controls shown now, each as a tap finds it.
std::vector<std::string> shownControls(Application& app) {
    // Stays empty when no world is loaded, which the caller treats like a screen without controls.
    std::vector<std::string> names;
    World* world = app.engine().world();
    if (!world)
        return names;
    const WorldProjection projection = app.interfaceProjection();
    // A node counts when it has a button and its name leads to a visible rectangle. The second
    // test goes by name because the tap step carries a name and not the object.
    for (const UiNode& node :
         layoutInterface(*world, glm::vec2(app.engine().input().screenSize()), projection))
        if (node.object->getComponent<Button>() && visibleWidgetRect(*world, node.object->name(), projection))
            names.push_back(node.object->name());
    return names;
}

// The next few steps, ending with one that lets frames pass.
// `loaderStarted`: the world's loader has run its start-up, so a focus loss
// now saves the profile (and `saved` is set).
std::vector<ScriptStep> nextSteps(Application& app, Dice& dice, const MonkeySettings& s, bool loaderStarted,
                                  bool& saved) {
    std::vector<ScriptStep> steps;
    // The roll splits 100 outcomes: 45 tap a control, 20 drag, 5 press and release at one spot, 6
    // lose and regain focus, 6 move the clock, 4 hold a key, 8 let frames pass and 6 wait some
    // seconds.
    const int roll = dice.range(0, 99);
    if (roll < 45) {
        const std::vector<std::string> controls = shownControls(app);
        // With nothing to tap, this branch comes down to letting frames pass. The tap goes first
        // in the batch because the controls were listed for the present state, and later frames
        // could hide them.
        if (!controls.empty()) {
            ScriptStep tap = stepOf(ScriptStep::Kind::Tap);
            tap.text = dice.pick(controls);
            steps.push_back(tap);
        }
        steps.push_back(frames(dice.range(1, 40)));
    } else if (roll < 65) {
        const float y = coordinate(dice, s.height);
        // Half the drags start at the screen's centre line, and four in five moves keep the
        // starting height, so the gesture is often purely horizontal. The release reuses the last
        // drag point, so the pointer does not jump as it lifts.
        glm::vec2 at{dice.chance(0.5) ? s.width / 2.0f : coordinate(dice, s.width), y};
        steps.push_back(pointer(ScriptStep::Kind::Press, at));
        for (int i = dice.range(1, 5); i > 0; --i) {
            at = {coordinate(dice, s.width), dice.chance(0.8) ? y : coordinate(dice, s.height)};
            steps.push_back(pointer(ScriptStep::Kind::Drag, at));
        }
        steps.push_back(pointer(ScriptStep::Kind::Release, at));
        steps.push_back(frames(dice.range(1, 300)));
    } else if (roll < 70) {
        const glm::vec2 at{coordinate(dice, s.width), coordinate(dice, s.height)};
        steps.push_back(pointer(ScriptStep::Kind::Press, at));
        steps.push_back(pointer(ScriptStep::Kind::Release, at));
        steps.push_back(frames(dice.range(1, 30)));
    } else if (roll < 76) {
        // Focus is lost and regained within one batch, so the next batch never starts with the
        // game in the background.
        ScriptStep away = stepOf(ScriptStep::Kind::Focus);
        away.flag = false;
        steps.push_back(away);
        steps.push_back(frames(dice.range(1, 120)));
        ScriptStep back = stepOf(ScriptStep::Kind::Focus);
        back.flag = true;
        steps.push_back(back);
        steps.push_back(frames(1));
        // Once set it stays set. Until the game has saved, the store may still hold the values
        // plantStore wrote, and checking those would blame the game for them.
        saved = saved || loaderStarted;
    } else if (roll < 82) {
        ScriptStep jump = stepOf(ScriptStep::Kind::AdvanceClock);
        // Jumps go both ways, from one second to about 317 years (1e10 seconds). The random ones
        // are rounded to whole seconds.
        static const std::vector<double> jumps{-1e10, -86400, -601, -1, 1, 599, 3600, 86400 * 3, 1e10};
        jump.number = dice.chance(0.7) ? dice.pick(jumps) : std::round(dice.uniform(-1e6, 1e6));
        steps.push_back(jump);
        steps.push_back(frames(1));
    } else if (roll < 86) {
        ScriptStep down = stepOf(ScriptStep::Kind::KeyDown);
        down.number = scriptKeyCode(kKeyNames[dice.range(0, std::size(kKeyNames) - 1)]);
        steps.push_back(down);
        steps.push_back(frames(dice.range(1, 120)));
        // Copying the press keeps the key code the same, and the release closes the batch, so no
        // key stays held into the next one.
        ScriptStep up = down;
        up.kind = ScriptStep::Kind::KeyUp;
        steps.push_back(up);
        steps.push_back(frames(1));
    } else if (roll < 94) {
        steps.push_back(frames(dice.range(1, 240)));
    } else {
        // This branch passes time in seconds rather than frames.
        ScriptStep wait = stepOf(ScriptStep::Kind::Wait);
        wait.number = dice.uniform(2.0, 6.0);
        steps.push_back(wait);
    }
    return steps;
}

// A focus loss saves the profile only once the world's loader has started.
bool loaderHasStarted(Engine& engine) {
    // The first active object with a loading system decides. Without a world or such an object the
    // answer is false, and a focus loss is then not taken as a save.
    if (World* world = engine.world())
        for (Object* o : world->activeObjects())
            if (const LoadingSystem* loading = o->getComponent<LoadingSystem>())
                return loading->isInit;
    return false;
}

// Turns a step into the form a script file holds, so that the list of played steps can be saved as
// a script. The frame count is cast because number is a floating-point field and would otherwise
// be written as 30.0 instead of 30.
nlohmann::json stepJson(const ScriptStep& step) {
    const nlohmann::json at = {step.point.x, step.point.y};
    switch (step.kind) {
    case ScriptStep::Kind::Wait:
        return {{"wait", step.number}};
    case ScriptStep::Kind::Frames:
        return {{"frames", static_cast<long long>(step.number)}};
    case ScriptStep::Kind::Press:
        return {{"press", at}};
    case ScriptStep::Kind::Drag:
        return {{"drag", at}};
    case ScriptStep::Kind::Release:
        return {{"release", at}};
    case ScriptStep::Kind::Tap:
        return {{"tap", step.text}};
    case ScriptStep::Kind::Focus:
        return {{"focus", step.flag}};
    case ScriptStep::Kind::AdvanceClock:
        return {{"advance_clock", step.number}};
    case ScriptStep::Kind::Dump:
        return {{"dump", step.text}};
    case ScriptStep::Kind::Screenshot:
        return {{"screenshot", step.text}};
    case ScriptStep::Kind::KeyDown:
    case ScriptStep::Kind::KeyUp:
        // The step keeps just the key's code, so the name is found by comparing codes. nextSteps
        // draws its keys from this same table, so its steps find a match; a code outside the table
        // becomes null.
        for (const char* name : kKeyNames)
            if (scriptKeyCode(name) == static_cast<int>(step.number))
                return {{step.kind == ScriptStep::Kind::KeyDown ? "key_down" : "key_up", name}};
        return nullptr;
    }
    return nullptr;
}

// Walks the whole dump and builds the path on the way down; array items go by index, as in
// "/config/CarCosts/0". It has to see the values in memory, since the JSON library writes a NaN or
// an infinity as null and the trace would be lost in text.
void nonFinite(const nlohmann::json& j, const std::string& where, std::vector<std::string>& out) {
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        out.push_back(where + " is not a finite number");
    if (j.is_structured())
        for (const auto& [key, value] : j.items())
            nonFinite(value, where + "/" + key, out);
}

// Both bounds are included. A missing value passes without a word, as not every dump has every
// section; a value that is there but is no integer, such as 3.0 or a text, is a violation.
void inRange(const nlohmann::json& dump, const std::string& pointer, long long low, long long high,
             std::vector<std::string>& out) {
    const nlohmann::json::json_pointer place(pointer);
    if (!dump.contains(place))
        return;
    const nlohmann::json& value = dump.at(place);
    if (!value.is_number_integer()) {
        out.push_back(pointer + " is " + value.dump() + ", not a whole number");
        return;
    }
    const long long v = value.get<long long>();
    if (v < low || v > high)
        out.push_back(pointer + " is " + std::to_string(v) + ", outside [" + std::to_string(low) + ", " +
                      std::to_string(high) + "]");
}

void textMatches(const nlohmann::json& dump, const std::string& label, const std::regex& form,
                 const std::function<bool(const std::smatch&)>& fits, std::vector<std::string>& out) {
    const auto& texts = dump.value("texts", nlohmann::json::object());
    // The presence test must come first: on a constant JSON object, looking up a missing key with
    // brackets is undefined. A label that is not in the dump passes.
    if (!texts.contains(label) || !texts[label].is_string())
        return;
    // A named copy is needed because the match keeps iterators into the text, and fits reads them
    // afterwards.
    const std::string text = texts[label].get<std::string>();
    // A label not written yet (a world's first frame) is blank, not wrong.
    if (text.empty())
        return;
    std::smatch m;
    // The form must cover the whole text, and the fits test runs after a match, when the groups
    // are filled. The form judges the shape, fits the size of the numbers.
    if (!std::regex_match(text, m, form) || !fits(m))
        out.push_back("the label " + label + " reads \"" + text + "\"");
}

} // namespace

// Collects every breach in the dump instead of stopping at the first, so one report shows what
// went wrong together. An empty result means the dump keeps the rules. The saved flag says whether
// the stored profile may be judged as well.
std::vector<std::string> monkeyViolations(const nlohmann::json& dump, int worlds, bool saved) {
    using namespace limits;
    std::vector<std::string> out;
    nonFinite(dump, "", out);
    inRange(dump, "/world", 0, worlds - 1, out);

    // The profile, and the stored profile once the game has saved it.
    const std::vector<std::string> places =
        saved ? std::vector<std::string>{"/profile/", "/store/"} : std::vector<std::string>{"/profile/"};
    // The live and the stored profile answer to the same limits, and the path in each message
    // tells which of the two broke one.
    for (const std::string& at : places) {
        inRange(dump, at + "Hearts", 0, kMaxHearts, out);
        inRange(dump, at + "Lvl", 0, kMaxLevel, out);
        inRange(dump, at + "RecordLvl", 0, kMaxLevel, out);
        inRange(dump, at + "LvlRandom", 0, kMaxLevel, out);
        for (const char* money : {"Money", "PremMoney", "Tickets"})
            inRange(dump, at + money, 0, kMaxMoney, out);
        inRange(dump, at + "UnlockPercent", 0, 100, out);
        inRange(dump, at + "LvlReward", 0, kMaxCounter, out);
        inRange(dump, at + "LvlInter", 0, kMaxCounter, out);
        inRange(dump, at + "Place", kMinPlace, kMaxPlace, out);
        // This index may be -1, while the player's own indexes below start at 0.
        inRange(dump, at + "UnlockCarIndex", -1, kMaxItemIndex, out);
        for (const char* index : {"PlayerCarIndex", "PlayerColorIndex", "PlayerLampIndex"})
            inRange(dump, at + index, 0, kMaxItemIndex, out);
    }

    inRange(dump, "/config/HeartsSpawnTime", 1, kMaxSeconds, out);
    for (const char* amount :
         {"LevelReward", "AdsReward", "OtmenaHodaCost", "ShopRvReward", "RoadMapOfferReward", "HeartsCost"})
        inRange(dump, std::string("/config/") + amount, 0, kMaxAmount, out);
    inRange(dump, "/config/UnlockPercentBoost", 0, 100, out);
    inRange(dump, "/config/OtmenaHodaFreeCounter", 0, kMaxFreeUndos, out);
    inRange(dump, "/config/First_is_level_index", 0, kMaxLevel, out);
    const std::pair<const char*, int32_t> lists[] = {
        {"LevelsSequence", kMaxLevel}, {"CarCosts", kMaxAmount}, {"SkinCosts", kMaxAmount}};
    for (const auto& [list, highest] : lists) {
        const nlohmann::json::json_pointer place(std::string("/config/") + list);
        if (!dump.contains(place))
            continue;
        // An empty list is a breach of its own, since the loop over its items would find nothing
        // to complain about.
        if (dump.at(place).empty())
            out.push_back(place.to_string() + " is empty");
        for (size_t i = 0; i < dump.at(place).size(); ++i)
            inRange(dump, place.to_string() + "/" + std::to_string(i), 0, highest, out);
    }

    // The play state: the follower's numbers are there, the cars on the lot.
    if (dump.contains("game")) {
        const nlohmann::json& game = dump["game"];
        // The default is null, so a missing number fails the same test as one of the wrong type.
        // The key is spelled as the dump spells it.
        for (const char* number : {"Position", "Speed"})
            if (!game.contains("folower") || !game["folower"].value(number, nlohmann::json()).is_number())
                out.push_back(std::string("/game/folower/") + number + " is missing or not a number");
        for (const auto& car : game.value("player_cars", nlohmann::json::array())) {
            const nlohmann::json& p = car["position"];
            // The size and type tests come first so that the reads after them cannot throw. A car
            // must be within 1000 units of the origin along both ground axes and above -5 in
            // height: [3, -6, 0] is reported as having fallen. A NaN fails too, because comparing
            // it gives false.
            const bool onLot = p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() &&
                               p[2].is_number() && std::abs(p[0].get<double>()) <= 1000.0 &&
                               std::abs(p[2].get<double>()) <= 1000.0 && p[1].get<double>() > -5.0;
            if (!onLot)
                out.push_back("a player car stands off the lot at " + p.dump());
        }
    }

    // The clock and the reminders read as texts that parse, and never pile up.
    if (dump.contains("clock") && !parseDateTime(dump["clock"].value("text", "")))
        out.push_back("the clock reads \"" + dump["clock"].value("text", "") + "\"");
    const nlohmann::json notifications = dump.value("notifications", nlohmann::json::array());
    // One pending reminder is allowed; a second means an older one was left in place when it was
    // scheduled.
    if (notifications.size() > 1)
        out.push_back(std::to_string(notifications.size()) + " reminders are scheduled");
    for (const auto& n : notifications)
        if (!parseDateTime(n.value("fire_time_text", "")))
            out.push_back("a reminder fires at \"" + n.value("fire_time_text", "") + "\"");

    // What the player reads.
    const std::regex timer("(\\d{2,}):(\\d{2})");
    // The pattern alone would accept "07:75", so the seconds are held under 60 here and the
    // minutes under the longest time the limits allow.
    const auto shortTimer = [](const std::smatch& m) {
        return std::stoll(m[1]) <= kMaxSeconds / 60 && std::stoi(m[2]) < 60;
    };
    // "FULL" leaves the group unmatched, so fewHearts has to ask for that before it reads a
    // number.
    const std::regex count("FULL|(\\d+) / 5");
    const auto fewHearts = [](const std::smatch& m) {
        return !m[1].matched || std::stoll(m[1]) <= kMaxHearts;
    };
    // The stored level is checked from 0 and the label from 1, so the label's upper end is one
    // above the highest stored level.
    const std::regex level("(?:LEVEL|Level) (\\d+)");
    const auto knownLevel = [](const std::smatch& m) {
        return std::stoll(m[1]) >= 1 && std::stoll(m[1]) <= kMaxLevel + 1;
    };
    // Accepts "750" and "1.2K" but not "-5" or "1.25K". The shape is all that is checked, hence
    // the test that accepts any match.
    const std::regex amount("[0-9]+(\\.[0-9][KMB])?");
    const auto any = [](const std::smatch&) { return true; };
    for (const char* label : {"HeartTimerTxt", "HeartsPanelTimerTxt"})
        textMatches(dump, label, timer, shortTimer, out);
    for (const char* label : {"HeartsValueTxt", "HeartsPanelValueTxt"})
        textMatches(dump, label, count, fewHearts, out);
    for (const char* label : {"LevelTxt", "mainLevelTxt"})
        textMatches(dump, label, level, knownLevel, out);
    for (const char* label : {"MoneyText", "PremMoneyText"})
        textMatches(dump, label, amount, any, out);
    return out;
}

// Gives 0 for a sound run whose requested files were written, 1 for a violation or a file that
// could not be written, and 2 when the run could not be set up.
int runMonkeyCommand(const MonkeySettings& s) {
    Dice dice(s.seed);
    std::string pattern =
        (fs::temp_directory_path() / ("tarvello-monkey-" + std::to_string(s.seed) + "-XXXXXX")).string();
    // mkdtemp replaces the X letters in place, so the pattern must be writable and is read as the
    // folder's name only after this call.
    if (!::mkdtemp(pattern.data())) {
        reportError("monkey: no scratch folder under %s", fs::temp_directory_path().c_str());
        return 2;
    }
    const fs::path work = pattern;
    const fs::path save = s.saveDir.empty() ? work / "save" : fs::path(s.saveDir);
    std::error_code made;
    fs::create_directories(save, made);

    AppOptions o;
    o.headless = true;
    o.world = dice.range(0, Engine::kWorldCount - 1);
    o.saveDir = save.string();
    o.dataDir = s.dataDir;
    o.seed = s.seed;
    o.width = s.width;
    o.height = s.height;
    // Up to 100 million seconds, a little over three years, are added to the base.
    o.clock = kClockBase + dice.range(0, 100'000'000);
    o.script = (work / "start.json").string();
    // An empty script leaves the runner with nothing to do, so the loop below supplies the first
    // batch. The stream is a temporary, closed at the end of this statement, so the file is
    // complete before the game reads it.
    std::ofstream(o.script) << "[]";
    const bool hostile = dice.chance(0.5);
    if (hostile) {
        // The values go into whichever save folder is in use, a given one included.
        if (const std::string error = plantStore(save, dice); !error.empty()) {
            reportError("monkey: cannot prepare the store: %s", error.c_str());
            fs::remove_all(work, made);
            return 2;
        }
        o.remoteConfig = (work / "remote.json").string();
        std::ofstream(o.remoteConfig) << hostileRemote(dice).dump();
        // Half the time the remote values are ready at once, otherwise at some moment of the run,
        // so the tuning can change under a game in progress.
        o.remoteReadyAfter = dice.chance(0.5) ? 0.0 : dice.uniform(0.0, s.seconds);
    }

    resetGameForNewRun();
    nlohmann::json played = nlohmann::json::array();
    std::vector<std::string> broken;
    double brokenAt = 0.0;
    int worlds = 0;
    bool saved = false;
    nlohmann::json last;
    {
        // The block ends the application before the results are written and the scratch folder is
        // removed, as the game's store may lie in that folder. What the report needs is kept in
        // the variables declared above.
        Application app(o);
        if (app.startHeadless() != 0) {
            reportError("monkey: the game did not start");
            fs::remove_all(work, made);
            return 2;
        }
        Engine& engine = app.engine();
        // Counts the worlds by asking for each number in turn; the count sets the upper bound for
        // the dump's world number.
        while (engine.hasWorld(worlds))
            ++worlds;

        // At least one frame: before it, the loader has not filled the tuning yet.
        while ((engine.frameCount() == 0 || engine.time() < s.seconds) && !engine.quitRequested() &&
               broken.empty()) {
            // A new batch is chosen after the last one has been played out, so it fits the screen
            // the game shows now. Each step is recorded before it is handed over, so the list also
            // holds the step that breaks the run.
            if (app.scriptDone()) {
                if (!app.scriptError().empty()) {
                    broken.push_back("a step could not be carried out: " + app.scriptError());
                    break;
                }
                const bool loaderStarted = loaderHasStarted(engine);
                const std::vector<ScriptStep> steps = nextSteps(app, dice, s, loaderStarted, saved);
                for (const ScriptStep& step : steps)
                    played.push_back(stepJson(step));
                app.appendScript(steps);
            }
            app.runHeadlessFrame();
            // A check that finds something ends the loop, and the time taken just after it is that
            // of the checked frame.
            if (engine.frameCount() % kCheckEvery == 0)
                broken = monkeyViolations(engine.stateDump().build(), worlds, saved);
            brokenAt = engine.time();
        }
        // No frame runs between a failed check and this dump, so the dump shows the state that was
        // reported. A run without a breach so far is checked once more, which covers the frames
        // since the last regular check.
        last = engine.stateDump().build();
        if (broken.empty())
            broken = monkeyViolations(last, worlds, saved);
    }

    const bool sound = broken.empty();
    // A file named in the settings is written either way. Without a name, a sound run writes
    // nothing and a broken one leaves the file in the scratch folder.
    const std::string scriptFile = !s.scriptFile.empty() ? s.scriptFile
                                   : sound               ? ""
                                                         : (work / "steps.json").string();
    const std::string dumpFile = !s.dumpFile.empty() ? s.dumpFile
                                 : sound             ? ""
                                                     : (work / "dump.json").string();
    const auto write = [](const std::string& file, const std::string& text, const char* what) {
        std::ofstream out(file, std::ios::trunc);
        out << text << '\n';
        // Flushing pushes the buffered text out, so a failed write shows up here and not unnoticed
        // when the stream closes.
        if (out.flush())
            return true;
        reportError("monkey: cannot write the %s to %s", what, file.c_str());
        return false;
    };
    bool written = true;
    if (!scriptFile.empty())
        written = write(scriptFile, played.dump(1), "steps") && written;
    // The call stands before the flag so that the dump is still written when the steps file has
    // failed.
    if (!dumpFile.empty())
        written = write(dumpFile, last.dump(2), "state dump") && written;

    std::printf("monkey: seed %llu: world %d, %s start, %zu steps: %s\n",
                static_cast<unsigned long long>(s.seed), o.world, hostile ? "hostile" : "clean",
                played.size(), sound ? "sound" : "BROKEN");
    if (sound) {
        // The scratch folder holds the run's own files (and its save unless
        // one was given): nothing of a sound run is kept.
        fs::remove_all(work, made);
        return written ? 0 : 1;
    }
    std::printf("  after %.2f s of play:\n", brokenAt);
    for (const std::string& line : broken)
        std::printf("  %s\n", line.c_str());
    // The scratch folder is kept on this path, since the files named here may lie in it.
    std::printf("  again: tarvello monkey --seed %llu --seconds %g (steps in %s, dump in %s, save in %s)\n",
                static_cast<unsigned long long>(s.seed), s.seconds, scriptFile.c_str(), dumpFile.c_str(),
                save.c_str());
    return 1;
}

} // namespace tv

/*
 * Reads a script, a JSON array of one-key objects, into steps. loadScript reads the file up to a
 * size limit and passes its text to parseScript, which parses it strictly and has parseStep check
 * and fill one step at a time. Errors travel as text, empty meaning accepted, and the result is
 * all or nothing: the first refused step drops those before it.
 */
#include "app/Script.h"

#include "platform/core/DataFile.h"
#include "platform/input/Input.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tv {

namespace {

using json = nlohmann::json;

struct NamedKey {
    const char* name;
    int scancode;
};

// The names are also listed in the message for a bad key in parseStep; change both together.
const NamedKey kKeys[] = {{"Up", Input::kKeyUp},       {"Down", Input::kKeyDown}, {"Left", Input::kKeyLeft},
                          {"Right", Input::kKeyRight}, {"W", Input::kKeyW},       {"A", Input::kKeyA},
                          {"S", Input::kKeyS},         {"D", Input::kKeyD},       {"Space", Input::kKeySpace},
                          {"Escape", Input::kBackKey}};

bool finiteNumber(const json& v) {
    // The type is tested first, because get<double>() throws on a value such as a string.
    return v.is_number() && std::isfinite(v.get<double>());
}

// A pixel coordinate: any finite number a float holds (the game takes a
// pointer beyond the screen as its edge).
bool coordinate(const json& v) {
    // ScriptStep keeps its point as floats: 1e39 is finite as a double but too large for one.
    return finiteNumber(v) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A key given twice, named by the step it is in.
std::string repeatedKeyError(const StrictJson& parsed) {
    const std::string twice = "the key \"" + parsed.repeated + "\" appears twice";
    // No pointer means the key was not inside a step, so there is none to name.
    if (parsed.pointer.empty())
        return twice;
    // The search starts after the leading slash. "/3/drag" finds the next slash at 2 and yields
    // "3"; "/12" finds none and the rest, "12", is taken.
    const size_t end = parsed.pointer.find('/', 1);
    return "step " + parsed.pointer.substr(1, end == std::string::npos ? end : end - 1) + ": " + twice;
}

// The longest wait, as for --seconds.
constexpr double kLongestWait = 1e6;

// Fills step from one {"kind": value} object; returns the reason it is refused.
std::string parseStep(const json& item, ScriptStep& step) {
    if (!item.is_object())
        return "a step is an object with one key";
    // Refusing a second key leaves no doubt about which of two actions would come first.
    if (item.size() != 1)
        return "a step has exactly one key, this one has " + std::to_string(item.size());
    const std::string key = item.begin().key();
    const json& v = item.begin().value();
    // This helper and `text` below write to the step only after the value has passed.
    auto point = [&](ScriptStep::Kind kind) -> std::string {
        if (!v.is_array() || v.size() != 2 || !coordinate(v[0]) || !coordinate(v[1]))
            return "\"" + key + "\" wants [x, y] in screen pixels";
        step.kind = kind;
        step.point = {v[0].get<float>(), v[1].get<float>()};
        return {};
    };
    auto text = [&](ScriptStep::Kind kind) -> std::string {
        if (!v.is_string() || v.get<std::string>().empty())
            return "\"" + key + "\" wants a non-empty text";
        step.kind = kind;
        step.text = v.get<std::string>();
        return {};
    };
    if (key == "wait") {
        // The limit is written out in the message too, so it must follow kLongestWait.
        if (!finiteNumber(v) || v.get<double>() < 0 || v.get<double>() > kLongestWait)
            return "\"wait\" wants seconds, a number from 0 to 1000000";
        step.kind = ScriptStep::Kind::Wait;
        step.number = v.get<double>();
        return {};
    }
    if (key == "frames") {
        // 60.0 is refused, as JSON holds it as a floating-point number. An integer too large for
        // long long turns negative in the conversion and fails the test against 0.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 10'000'000)
            return "\"frames\" wants a whole number of frames, 0 or more";
        step.kind = ScriptStep::Kind::Frames;
        step.number = static_cast<double>(v.get<long long>());
        return {};
    }
    if (key == "press")
        return point(ScriptStep::Kind::Press);
    if (key == "drag")
        return point(ScriptStep::Kind::Drag);
    if (key == "release")
        return point(ScriptStep::Kind::Release);
    if (key == "tap")
        return text(ScriptStep::Kind::Tap);
    if (key == "dump")
        return text(ScriptStep::Kind::Dump);
    if (key == "screenshot")
        return text(ScriptStep::Kind::Screenshot);
    if (key == "key_down" || key == "key_up") {
        // A value that is no string gets the same -1 as an unknown name, so one test refuses both.
        const int code = v.is_string() ? scriptKeyCode(v.get<std::string>()) : -1;
        if (code < 0)
            return "\"" + key + "\" wants a key name: Up, Down, Left, Right, W, A, S, D, Space or Escape";
        step.kind = key == "key_down" ? ScriptStep::Kind::KeyDown : ScriptStep::Kind::KeyUp;
        // The scancode travels in the field that holds seconds or a frame count for other kinds.
        step.number = code;
        return {};
    }
    if (key == "focus") {
        if (!v.is_boolean())
            return "\"focus\" wants true or false";
        step.kind = ScriptStep::Kind::Focus;
        step.flag = v.get<bool>();
        return {};
    }
    if (key == "advance_clock") {
        // Unlike a wait, the clock may go backwards: -3600 sets it back one hour.
        if (!finiteNumber(v) || std::fabs(v.get<double>()) > 1e10)
            return "\"advance_clock\" wants seconds";
        step.kind = ScriptStep::Kind::AdvanceClock;
        step.number = v.get<double>();
        return {};
    }
    return "unknown step \"" + key + "\"";
}

} // namespace

int scriptKeyCode(const std::string& name) {
    // Case counts: "up" is not found, "Up" is.
    for (const NamedKey& k : kKeys)
        if (name == k.name)
            return k.scancode;
    return -1;
}

ScriptParseResult parseScript(const std::string& jsonText) {
    ScriptParseResult result;
    const StrictJson parsed = parseStrictJson(jsonText);
    if (!parsed.ok) {
        result.error = parsed.repeatedKey ? repeatedKeyError(parsed) : parsed.error;
        return result;
    }
    const json& doc = parsed.value;
    // An empty array is a valid script: no steps and no error.
    if (!doc.is_array()) {
        result.error = "a script is a JSON array of steps";
        return result;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        // A fresh, zeroed step each time, so no text or number carries over from the one before.
        ScriptStep step{};
        const std::string reason = parseStep(doc[i], step);
        if (!reason.empty()) {
            result.steps.clear();
            // Steps count from 0, so the first one is "step 0".
            result.error = "step " + std::to_string(i) + ": " + reason;
            return result;
        }
        result.steps.push_back(step);
    }
    return result;
}

ScriptParseResult loadScript(const std::string& path) {
    std::string text, error;
    if (!readDataFile(path, kMaxScriptBytes, text, error)) {
        ScriptParseResult r;
        // The reader's error is the end of a sentence and gets its subject here. The one case
        // worded differently is found by its exact text.
        r.error = error == "cannot be read" ? "cannot read the script file" : "the script file " + error;
        return r;
    }
    return parseScript(text);
}

} // namespace tv

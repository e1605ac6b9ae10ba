#pragma once
// Scripts of input steps for headless runs: a JSON array, run in order.
//   {"wait": seconds}        let game time pass
//   {"frames": n}            run n frames
//   {"press": [x, y]}        pointer down at screen pixels (origin top left)
//   {"drag": [x, y]}         pointer moves while down
//   {"release": [x, y]}      pointer up
//   {"tap": "ObjectName"}    press and release at the centre of that visible
//                            interface object
//   {"key_down": "Up"}       a key goes down and stays held (keyName below)
//   {"key_up": "Up"}         the key comes up
//   {"focus": false|true}    the application loses or regains focus
//   {"advance_clock": s}     the local clock jumps; game time does not
//   {"dump": "file"}         write the state dump
//   {"screenshot": "file"}   write a PNG of the next frame
// A script is checked whole before anything runs.

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace tv {

struct ScriptStep {
    enum class Kind {
        Wait,
        Frames,
        Press,
        Drag,
        Release,
        Tap,
        KeyDown,
        KeyUp,
        Focus,
        AdvanceClock,
        Dump,
        Screenshot
    };
    Kind kind;
    double number = 0.0; // wait seconds, frame count, clock jump, key scancode
    glm::vec2 point{0.0f};
    std::string text; // object name or file
    bool flag = false;
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error; // "step 3: ..." when the script is refused
    bool ok() const { return error.empty(); }
};

// The keys a script may hold, by name ("Up", "Down", "Left", "Right", "W",
// "A", "S", "D", "Space", "Escape"): their scancodes, or -1 for another name.
int scriptKeyCode(const std::string& name);

// Largest script file read (docs/automation.md).
inline constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;

ScriptParseResult parseScript(const std::string& jsonText);
ScriptParseResult loadScript(const std::string& path);

} // namespace tv

#pragma once
// Scripts of input steps for headless runs: a JSON array, run in order.
//   {"wait": seconds}        let game time pass
//   {"frames": n}            run n frames
//   {"press": [x, y]}        pointer down at screen pixels (origin top left)
//   {"drag": [x, y]}         pointer moves while down
//   {"release": [x, y]}      pointer up
//   {"tap": "ObjectName"}    press and release at the centre of that visible
//                            interface object
//   {"focus": false|true}    the application loses or regains focus
//   {"advance_clock": s}     the local clock jumps; game time does not
//   {"dump": "file"}         write the state dump
//   {"screenshot": "file"}   write a PNG of the next frame
// A script is checked whole before anything runs.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace tv {

struct ScriptStep {
    enum class Kind { Wait, Frames, Press, Drag, Release, Tap, Focus, AdvanceClock, Dump, Screenshot };
    Kind kind;
    double number = 0.0; // wait seconds, frame count, clock jump
    glm::vec2 point{0.0f};
    std::string text; // object name or file
    bool flag = false;
};

struct ScriptParseResult {
    std::vector<ScriptStep> steps;
    std::string error; // "step 3: ..." when the script is refused
    bool ok() const { return error.empty(); }
};

ScriptParseResult parseScript(const std::string& jsonText);
ScriptParseResult loadScript(const std::string& path);

} // namespace tv

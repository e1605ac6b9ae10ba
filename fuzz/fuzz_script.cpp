// A script's text: refused with a reason, or steps the runner can play
// (finite numbers, waits and jumps within their bounds).

#include "app/Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tv::ScriptParseResult r = tv::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    if (!r.ok() && !r.steps.empty())
        std::abort();
    for (const tv::ScriptStep& step : r.steps) {
        if (!std::isfinite(step.number) || !std::isfinite(step.point.x) || !std::isfinite(step.point.y))
            std::abort();
        if (step.kind == tv::ScriptStep::Kind::Wait && (step.number < 0 || step.number > 1e6))
            std::abort();
    }
    return 0;
}

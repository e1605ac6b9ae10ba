// A level file's text: refused with a reason, or read into a level the
// builder can take (1 to 8 moves of seven points, every spot in a bay).

#include "levels/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tv::LevelParse parse =
        tv::parseLevel(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (parse.level.has_value() == !parse.error.empty())
        std::abort();
    if (parse.level) {
        if (parse.level->moves.empty() || parse.level->moves.size() > 8)
            std::abort();
        for (const tv::MoveDesc& move : parse.level->moves)
            if (move.path.points.size() != 7)
                std::abort();
    }
    return 0;
}

/*
 * Tries one to nine significant digits until the text reads back equal; nine are enough for any
 * finite float.
 */
#include "platform/core/NumberText.h"

#include <cstdio>
#include <cstdlib>

namespace tv {

std::string shortestText(float value) {
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value)
            break;
    }
    return buffer;
}

} // namespace tv

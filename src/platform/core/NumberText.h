#pragma once
// A float as the fewest decimal digits that read back as the same float
// ("1.5", "0.1", "12"), as std::to_chars writes it; the same on every target,
// including C++ libraries without floating-point to_chars.

#include <string>

namespace tv {

std::string shortestText(float value);

} // namespace tv

#pragma once
// The comma-separated integer lists of the tuning ("0,750,1200").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Every part between commas, blanks trimmed, must be a 32-bit decimal integer;
// an empty part (",," or a trailing comma, or an empty text) refuses the list.
// On refusal `why`, when given, says which part and what is wrong with it.
std::optional<std::vector<int32_t>> ParseIntList(std::string_view text, std::string* why = nullptr);

std::string JoinIntList(const std::vector<int32_t>& values);

} // namespace tv

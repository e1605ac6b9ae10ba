/*
 * Converts between comma-separated text and 32-bit integers. ParseIntList cuts the text at commas,
 * passes each part through trimmed and then parsedInt, and gives up at the first bad part, so a
 * caller gets the whole list or nothing. JoinIntList writes the form ParseIntList accepts, except
 * that an empty vector becomes an empty text, which is refused.
 */
#include "tuning/IntList.h"

#include <charconv>

namespace tv {

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<int32_t> parsedInt(std::string_view part, std::string& why) {
    if (part.empty()) {
        why = "is empty";
        return std::nullopt;
    }
    // An explicit plus sign is still a decimal integer.
    std::string_view digits = part;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is dropped first; without this check
        // "+-5" would pass as -5.
        if (digits.empty() || digits.front() == '-') {
            why = "is not a decimal integer";
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range) {
        why = "does not fit 32 bits";
        return std::nullopt;
    }
    // from_chars stops at the first character it cannot use: "12a" gives 12 with end at the a, so
    // the whole part must have been consumed.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        why = "is not a decimal integer";
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::vector<int32_t>> ParseIntList(std::string_view text, std::string* why) {
    std::vector<int32_t> values;
    size_t start = 0;
    for (int partNumber = 1;; ++partNumber) {
        const size_t comma = text.find(',', start);
        const std::string_view part = trimmed(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        std::string reason;
        const auto value = parsedInt(part, reason);
        if (!value) {
            if (why != nullptr) {
                *why = "part " + std::to_string(partNumber) + " (\"" + std::string(part) + "\") " + reason;
            }
            return std::nullopt;
        }
        values.push_back(*value);
        if (comma == std::string_view::npos) {
            return values;
        }
        // After a trailing comma start equals the text's size, which substr allows; the next part
        // is then empty and refuses the list.
        start = comma + 1;
    }
}

std::string JoinIntList(const std::vector<int32_t>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(values[i]);
    }
    return text;
}

} // namespace tv

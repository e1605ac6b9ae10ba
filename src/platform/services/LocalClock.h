#pragma once
// The device's local wall clock, and the "en-US" general date-time text
// ("12/23/2026 2:05:09 PM") used for everything the game stores about time.

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Seconds since the Unix epoch (UTC instant); the local zone applies to texts.
    virtual int64_t now() const = 0;
};

// Local-time text of an instant in the en-US general format
// "M/D/YYYY h:mm:ss AM|PM" (midnight is 12 AM, noon 12 PM). Empty when the
// instant is beyond what the C library can convert.
std::string formatDateTime(int64_t epochSeconds);
// Parses that exact format as local time (the zone's daylight saving rules
// decide). Month, day and hour take one or two digits, the year exactly four,
// minutes and seconds exactly two; nullopt for anything else: missing or
// extra fields, values out of range (month 13, Feb 30, hour 0 or 13, minute
// 60), no AM/PM designator, trailing text.
std::optional<int64_t> parseDateTime(const std::string& text);

} // namespace tv

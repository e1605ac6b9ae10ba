#pragma once
// The device's local wall clock, and the "en-US" general date-time text
// ("12/23/2026 2:05:09 PM") used for everything the game stores about time.

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

// The span the game's own clocks keep to: the second day of year 1 to the last
// day of 9999 (UTC), so that every instant's text has its four-digit year in
// any zone, and sums of clock times and 32-bit seconds never wrap.
inline constexpr int64_t kEarliestClock = -62135510400; // 1/2/0001 12:00:00 AM UTC
inline constexpr int64_t kLatestClock = 253402214400;   // 12/31/9999 12:00:00 AM UTC

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // Seconds since the Unix epoch (UTC instant); the local zone applies to texts.
    virtual int64_t now() const = 0;
};

// Local-time text of an instant in the en-US general format
// "M/D/YYYY h:mm:ss AM|PM" (midnight is 12 AM, noon 12 PM). An instant
// before year 1 or after 9999 reads as the first or last second of that
// span, so the text always parses back.
std::string formatDateTime(int64_t epochSeconds);
// Parses that exact format as local time (the zone's daylight saving rules
// decide). Month, day and hour take one or two digits, the year exactly four,
// minutes and seconds exactly two; nullopt for anything else: missing or
// extra fields, values out of range (month 13, Feb 30, hour 0 or 13, minute
// 60), no AM/PM designator, trailing text.
std::optional<int64_t> parseDateTime(const std::string& text);

} // namespace tv

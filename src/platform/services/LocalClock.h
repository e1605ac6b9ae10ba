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

// Local-time text of an instant in the en-US general format.
std::string formatDateTime(int64_t epochSeconds);
// Parses that exact format (local time); nullopt for anything else.
std::optional<int64_t> parseDateTime(const std::string& text);

} // namespace tv

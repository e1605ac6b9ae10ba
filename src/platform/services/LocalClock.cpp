/*
 * Converts between epoch seconds and local date-time text. Formatting takes the local fields from
 * localtime_r and works out the 12-hour form itself; parsing reads the fields in order through
 * Reader, checks their ranges and lets mktime apply the zone. Reader's failure flag is never
 * reset, so parsing can run through all fields and test the outcome once.
 */
#include "platform/services/LocalClock.h"

#include <cstdio>
#include <ctime>

namespace tv {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table and must be 1 to 12; parseDateTime() tests it earlier in the same
// condition.
int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads the text one field at a time; any deviation leaves ok false.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // A number of minDigits to maxDigits decimal digits.
    int number(size_t minDigits, size_t maxDigits) {
        size_t digits = 0;
        int value = 0;
        while (digits < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        // More digits than allowed is an error, not the start of the next field.
        if (digits < minDigits || (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')) {
            ok_ = false;
        }
        return value;
    }

    void literal(const char* expected) {
        for (const char* c = expected; *c; ++c) {
            if (pos_ >= text_.size() || text_[pos_] != *c) {
                ok_ = false;
                return;
            }
            ++pos_;
        }
    }

    // Compares the whole rest of the text, so "PM" followed by anything else does not match.
    bool startsWith(const char* expected) const {
        return text_.compare(pos_, std::string::npos, expected) == 0;
    }
    bool atEnd() const { return pos_ == text_.size(); }
    bool ok() const { return ok_; }

private:
    // Only a reference: the text must outlive the reader.
    const std::string& text_;
    size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

std::string formatDateTime(int64_t epochSeconds) {
    const auto t = static_cast<std::time_t>(epochSeconds);
    std::tm local{};
    // Conversion can fail for instants whose year does not fit tm_year; the sign of the instant
    // then picks the end of the span.
    const bool converted = localtime_r(&t, &local) != nullptr;
    const int year = converted ? local.tm_year + 1900 : 0;
    if (!converted || year < 1 || year > 9999) {
        // Held to the four-digit years: the first or the last second of them.
        const bool late = converted ? year > 9999 : epochSeconds > 0;
        local = std::tm{};
        local.tm_year = (late ? 9999 : 1) - 1900;
        local.tm_mon = late ? 11 : 0;
        local.tm_mday = late ? 31 : 1;
        local.tm_hour = late ? 23 : 0;
        local.tm_min = late ? 59 : 0;
        local.tm_sec = late ? 59 : 0;
    }
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

std::optional<int64_t> parseDateTime(const std::string& text) {
    Reader in(text);
    const int month = in.number(1, 2);
    in.literal("/");
    const int day = in.number(1, 2);
    in.literal("/");
    const int year = in.number(4, 4);
    in.literal(" ");
    const int hour12 = in.number(1, 2);
    in.literal(":");
    const int minute = in.number(2, 2);
    in.literal(":");
    const int second = in.number(2, 2);
    in.literal(" ");
    const bool pm = in.ok() && in.startsWith("PM");
    // Whatever is not exactly "PM" must be "AM", so a missing or different designator fails here.
    in.literal(pm ? "PM" : "AM");
    if (!in.ok() || !in.atEnd()) {
        return std::nullopt;
    }
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour12 < 1 ||
        hour12 > 12 || minute > 59 || second > 59) {
        return std::nullopt;
    }

    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // 12 AM gives 0, 12 PM gives 12 and 2 PM gives 14.
    local.tm_hour = hour12 % 12 + (pm ? 12 : 0);
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime decide whether daylight saving applies on that date; 0 would
    // claim standard time even in summer.
    local.tm_isdst = -1;
    // mktime normalises its argument in place, so the requested fields are copied first for the
    // comparison below.
    const std::tm asked = local;
    const std::time_t t = std::mktime(&local);
    // -1 is both the error value and one second before the epoch.
    if (t == static_cast<std::time_t>(-1)) {
        // The result counts as a real instant only if it converts back to the requested fields, as
        // 12/31/1969 11:59:59 PM does in UTC.
        std::tm check{};
        if (!localtime_r(&t, &check) || check.tm_year != asked.tm_year || check.tm_mon != asked.tm_mon ||
            check.tm_mday != asked.tm_mday || check.tm_hour != asked.tm_hour ||
            check.tm_min != asked.tm_min || check.tm_sec != asked.tm_sec) {
            return std::nullopt;
        }
    }
    return static_cast<int64_t>(t);
}

} // namespace tv

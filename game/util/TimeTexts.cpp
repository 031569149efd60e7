/*
 * Formats times by splitting a value into fields and joining them as text. The span functions
 * share Split and turn away zero and negative spans before calling it, so the fields they join are
 * not negative. The date formatters go through Fields, while the comparison works on the time
 * points directly.
 */
#include "game/util/TimeTexts.h"

namespace bladebolt {

using namespace std::chrono;

namespace {

struct SpanFields {
    long long days = 0;
    int hours = 0, minutes = 0, seconds = 0;
};

// The fraction of a second is dropped, so 999 ms gives all zeros. 90061 seconds split into 1 day,
// 1 hour, 1 minute and 1 second.
SpanFields Split(TimeSpan span) {
    const long long totalSeconds = duration_cast<seconds>(span).count();
    SpanFields f;
    f.days = totalSeconds / 86400;
    f.hours = static_cast<int>(totalSeconds / 3600 % 24);
    f.minutes = static_cast<int>(totalSeconds / 60 % 60);
    f.seconds = static_cast<int>(totalSeconds % 60);
    return f;
}

// Pads to two digits but does not cut: 5 gives "05" and 123 stays "123".
std::string Two(long long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

constexpr const char* kNone = "00:00";

}  // namespace

std::string GetTimeSpanToDHMSString(TimeSpan span) {
    if (span <= TimeSpan::zero()) return kNone;
    const SpanFields f = Split(span);
    const std::string ms = Two(f.minutes) + ":" + Two(f.seconds);
    if (f.days > 0) return std::to_string(f.days) + "." + Two(f.hours) + ":" + ms;
    return f.hours > 0 ? Two(f.hours) + ":" + ms : ms;
}

std::string GetTimeSpanToDHMString(TimeSpan span) {
    if (span <= TimeSpan::zero()) return kNone;
    const SpanFields f = Split(span);
    // Seconds are cut, not rounded: 119 seconds print as "01".
    if (f.days > 0) return std::to_string(f.days) + "." + Two(f.hours) + ":" + Two(f.minutes);
    return f.hours > 0 ? Two(f.hours) + ":" + Two(f.minutes) : Two(f.minutes);
}

std::string GetTimeSpanToMinutesString(TimeSpan span) {
    if (span <= TimeSpan::zero()) return kNone;
    const SpanFields f = Split(span);
    // A day and 65 seconds make 1440 + 0 + 1 = 1441 minutes, with 5 seconds left over.
    const long long minutesTotal = f.days * 1440 + f.hours * 60 + f.minutes;
    return std::to_string(minutesTotal) + ":" + Two(f.seconds);
}

std::string GetTimeSpanToHoursString(TimeSpan span) {
    if (span <= TimeSpan::zero()) return kNone;
    const SpanFields f = Split(span);
    // 25 hours, 5 minutes and 59 seconds print as "25:05".
    return std::to_string(f.days * 24 + f.hours) + ":" + Two(f.minutes);
}

namespace {

struct DateFields {
    year_month_day date;
    hh_mm_ss<milliseconds> time{milliseconds(0)};
};

DateFields Fields(DateTime dt) {
    // floor rounds towards the past, so a moment before 1970 still lands on its own day with a
    // time of day that is not negative.
    const sys_days day = floor<days>(dt);
    return {year_month_day(day), hh_mm_ss<milliseconds>(dt - day)};
}

}  // namespace

std::string ToStringWithSeconds(DateTime dt) {
    const DateFields f = Fields(dt);
    const int year = static_cast<int>(f.date.year());
    std::string yyyy = std::to_string(year);
    while (yyyy.size() < 4) yyyy.insert(yyyy.begin(), '0');
    return Two(static_cast<unsigned>(f.date.month())) + "/" +
           Two(static_cast<unsigned>(f.date.day())) + "/" + yyyy + " " +
           Two(f.time.hours().count()) + ":" + Two(f.time.minutes().count()) + ":" +
           Two(f.time.seconds().count());
}

std::string ToStringWithHoursAndMinutes(DateTime dt) {
    const DateFields f = Fields(dt);
    // Neither number is padded: 09:05 reads "9 H 5MIN".
    const std::string hour = std::to_string(f.time.hours().count()) + " H";
    const long long minute = f.time.minutes().count();
    return minute == 0 ? hour : hour + " " + std::to_string(minute) + "MIN";
}

bool EqualsDateTimeWithoutMilliSeconds(DateTime dt, DateTime other) {
    // Compares whole seconds, not the distance: 12:00:00.999 and 12:00:01.000 are 1 ms apart and
    // still differ.
    return floor<seconds>(dt) == floor<seconds>(other);
}

}  // namespace bladebolt

#pragma once
// Text forms of time spans and dates. Every field after the first has two digits, so "1:05"
// cannot be read as 1:50.
#include <chrono>
#include <string>

namespace bladebolt {

using TimeSpan = std::chrono::milliseconds;
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// "mm:ss" below an hour, "HH:mm:ss" below a day, "d.HH:mm:ss" from a day on; "00:00" for none.
std::string GetTimeSpanToDHMSString(TimeSpan span);
// "mm" below an hour, "HH:mm" below a day, "d.HH:mm" from a day on; "00:00" for none.
std::string GetTimeSpanToDHMString(TimeSpan span);
// Total whole minutes, then seconds ("1441:05"); "00:00" for none.
std::string GetTimeSpanToMinutesString(TimeSpan span);
// Total whole hours, then minutes; "00:00" for none.
std::string GetTimeSpanToHoursString(TimeSpan span);

// "MM/dd/yyyy HH:mm:ss".
std::string ToStringWithSeconds(DateTime dt);
// "14 H" on the hour, else "14 H 5MIN".
std::string ToStringWithHoursAndMinutes(DateTime dt);
// Equal down to the second; fractions of a second are ignored.
bool EqualsDateTimeWithoutMilliSeconds(DateTime dt, DateTime other);

}  // namespace bladebolt

#pragma once
// A stopwatch on the wall clock and Unix-time formatting in the device's time zone.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/process/ResetRegistry.h"

namespace canopy {

class TimeHelper {
public:
    using Clock = std::chrono::system_clock;

    // The stopwatch's start.
    static inline Clock::time_point StartDataTime{};

    // Starts the stopwatch now and returns the start.
    static Clock::time_point SaveAStartTime();
    // The time since the start.
    static Clock::duration GetPassedTS();
    // Only the millisecond part (0 ... 999) of that span, not its total in milliseconds.
    static int GetPassedMilliseconds();

    // The local date-time of a Unix time in seconds, as "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" (24-hour
    // clock) or broken down. The zone is the device's (the TZ rule in force at that instant).
    static std::string ConvertToDate(std::int64_t timeStamp);
    static std::string ConvertToDate2(std::int64_t timeStamp);
    static std::tm ConvertToDate3(std::int64_t timeStamp);

private:
    static inline const bool stopwatchReset_ = ResetRegistry::Add("TimeHelper", [] { StartDataTime = {}; });
};

}  // namespace canopy

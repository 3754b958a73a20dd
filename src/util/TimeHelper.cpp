/*
 * Measures the time since one shared start point and formats Unix times. Both text forms go
 * through ConvertToDate3, so they follow the same time zone handling.
 */
#include "util/TimeHelper.h"

#include <cstdio>

namespace canopy {

TimeHelper::Clock::time_point TimeHelper::SaveAStartTime() {
    StartDataTime = Clock::now();
    return StartDataTime;
}

TimeHelper::Clock::duration TimeHelper::GetPassedTS() {
    return Clock::now() - StartDataTime;
}

int TimeHelper::GetPassedMilliseconds() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(GetPassedTS()).count();
    // The remainder drops whole seconds: 2345 ms gives 345.
    return static_cast<int>(ms % 1000);
}

std::tm TimeHelper::ConvertToDate3(std::int64_t timeStamp) {
    std::tm local{};
    const auto t = static_cast<std::time_t>(timeStamp);
    // localtime_r may keep the zone it read first; tzset picks up a zone changed since.
    tzset();
    localtime_r(&t, &local);
    return local;
}

std::string TimeHelper::ConvertToDate(std::int64_t timeStamp) {
    const std::tm local = ConvertToDate3(timeStamp);
    char text[32];
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2 and needs
    // both offsets.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

std::string TimeHelper::ConvertToDate2(std::int64_t timeStamp) {
    const std::tm local = ConvertToDate3(timeStamp);
    char text[48];
    // Hours, minutes and seconds need no offset; the zero padding keeps four-digit-year texts in
    // time order when compared as strings.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace canopy

/*
 * Checks the elapsed-time and date-formatting functions of TimeHelper. The elapsed-time test moves
 * the shared StartDataTime into the past instead of sleeping, then reads the time passed. The date
 * tests turn fixed Unix times into local dates, so each first holds a ZoneGuard that sets the zone
 * for the whole process until the test ends.
 */
#include "util/TimeHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace canopy {
namespace {

// Sets the process time zone for one test and restores the previous one.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // Copied into a string because the later setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) {
            saved_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        // An unset TZ is kept apart from an empty one, since the C library can read the two as
        // different zones.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> saved_;
};

TEST(TimeHelperTest, PassedMillisecondsIsOnlyTheMillisecondPart) {
    using std::chrono::milliseconds;
    const auto start = TimeHelper::SaveAStartTime();
    EXPECT_EQ(start, TimeHelper::StartDataTime);
    EXPECT_LT(TimeHelper::Clock::now() - start, std::chrono::seconds(5));

    struct Case {
        int agoMs, expected;
    };
    // 2500 ms ago is 2 s and 500 ms, so 500 is expected; 300400 ms drops 300 whole seconds and
    // leaves 400.
    const Case cases[] = {{2500, 500}, {1200, 200}, {300, 300}, {300400, 400}};
    for (const Case& c : cases) {
        TimeHelper::StartDataTime = TimeHelper::Clock::now() - milliseconds(c.agoMs);
        const int passed = TimeHelper::GetPassedMilliseconds();
        // Time runs on between setting the start and reading it, so the result may exceed the
        // expected value but not fall below it.
        EXPECT_GE(passed, c.expected) << c.agoMs;
        EXPECT_LT(passed, c.expected + 100) << c.agoMs;  // generous for a loaded machine
        const auto total = std::chrono::duration_cast<milliseconds>(TimeHelper::GetPassedTS()).count();
        EXPECT_GE(total, c.agoMs);
    }
}

TEST(TimeHelperTest, UnixTimesInAZoneEightHoursAhead) {
    const ZoneGuard zone("Asia/Shanghai");
    EXPECT_EQ(TimeHelper::ConvertToDate(0), "1970-01-01");
    EXPECT_EQ(TimeHelper::ConvertToDate2(0), "1970-01-01 08:00:00");
    // 22:13:20 UTC on 14 November; eight hours more crosses midnight.
    EXPECT_EQ(TimeHelper::ConvertToDate(1700000000), "2023-11-15");  // already the next day there
    EXPECT_EQ(TimeHelper::ConvertToDate2(1700000000), "2023-11-15 06:13:20");
    const std::tm t = TimeHelper::ConvertToDate3(1700000000);
    EXPECT_EQ(t.tm_year + 1900, 2023);
    EXPECT_EQ(t.tm_mon + 1, 11);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 6);
    EXPECT_EQ(t.tm_min, 13);
    EXPECT_EQ(t.tm_sec, 20);
}

TEST(TimeHelperTest, SummerTimeIsTheRuleInForceAtThatInstant) {
    const ZoneGuard zone("Europe/Berlin");
    // Both instants are 12:00 UTC, so the hour shows the offset directly.
    EXPECT_EQ(TimeHelper::ConvertToDate2(1704110400), "2024-01-01 13:00:00");  // winter, +1
    EXPECT_EQ(TimeHelper::ConvertToDate2(1719835200), "2024-07-01 14:00:00");  // summer, +2
}

}  // namespace
}  // namespace canopy

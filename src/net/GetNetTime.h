#pragma once
// Fetches the date and time from the HTTP time service once, when first enabled, for code that must
// not trust the device clock. The reply "year-month-day hour:minute:second" (more pieces after the
// sixth are ignored) fills the six fields; until then, and for every field a failed request or a
// short or bad reply does not reach, they stay 0. Failures are logged as errors.
#include <cstdint>
#include <string>

#include "net/APIS.h"
#include "platform/core/Behaviour.h"

namespace canopy {

class GetNetTime : public Behaviour {
public:
    void Start() override;

    // Fills the fields in order up to the first missing or non-integer piece; false if it stopped early.
    bool SplitTime(const std::string& dateTime);

    // True once the routine has ended (with or without a time).
    [[nodiscard]] bool finished() const { return finished_; }

    std::int32_t year = 0;
    std::int32_t mouth = 0;  // the month
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t min = 0;
    std::int32_t sec = 0;
    std::string timeURL = APIS::timeURL;

private:
    Routine Fetch();
    bool finished_ = false;
};

}  // namespace canopy

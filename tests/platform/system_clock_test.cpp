// The system clock tells the local date as mm-dd-yyyy and the local time as hh:mm:ss, both
// of this moment: checked against the seconds since the epoch counted by hand under time
// zones whose offsets are known, so that a day and month swapped, a 12-hour clock or a clock
// that stands still shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/console/clock.h"

namespace bm {
namespace {

// Sets TZ for the life of the guard, and puts back what it was.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) was_ = was;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (was_) {
            ::setenv("TZ", was_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> was_;
};

// The date and time texts of the second `t` at `offsetHours` east of UTC, by the calendar's
// arithmetic alone.
std::pair<std::string, std::string> textsAt(std::time_t t, int offsetHours) {
    using namespace std::chrono;
    const seconds local{static_cast<long long>(t) + offsetHours * 3600LL};
    const sys_days day = floor<days>(sys_seconds{local});
    const year_month_day date{day};
    const hh_mm_ss time{local - day.time_since_epoch()};
    char dateText[16], timeText[16];
    std::snprintf(dateText, sizeof dateText, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return {dateText, timeText};
}

TEST(SystemClock, TellsTheLocalDateAndTimeOfThisMoment) {
    // POSIX zones count west of UTC as positive. At least one of the three puts the day
    // and the month apart, whatever today is, so a swap of the two cannot pass.
    const struct {
        const char* zone;
        int offsetHours;  // east of UTC
    } zones[] = {{"UTC0", 0}, {"EAST-14", 14}, {"WEST12", -12}};
    const SystemClock clock;
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        const TimeZone zone(z.zone);
        // Read between two readings of the system's seconds; one of them is the moment read.
        const std::time_t before = std::time(nullptr);
        const std::string date = clock.dateText();
        const std::string time = clock.timeText();
        const std::time_t after = std::time(nullptr);
        const auto early = textsAt(before, z.offsetHours);
        const auto late = textsAt(after, z.offsetHours);
        EXPECT_TRUE((date == early.first && time == early.second) || (date == late.first && time == late.second))
            << "the clock says " << date << " " << time << ", wanted " << early.first << " " << early.second;
    }
}

}  // namespace
}  // namespace bm

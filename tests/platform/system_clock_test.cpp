// The system clock's texts have the fixed two-digit forms.

#include <gtest/gtest.h>

#include <regex>

#include "platform/console/clock.h"

namespace bm {
namespace {

TEST(SystemClock, DateIsMonthDayYearAndTimeIs24HourClock) {
    const SystemClock clock;
    EXPECT_TRUE(std::regex_match(clock.dateText(), std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")))
        << clock.dateText();
    EXPECT_TRUE(std::regex_match(clock.timeText(), std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
        << clock.timeText();
}

}  // namespace
}  // namespace bm

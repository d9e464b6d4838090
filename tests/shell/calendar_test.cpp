/*
 * Holds the month layout, leap-year rule and month names to two kinds of truth: std::chrono, swept
 * over a range of years, and a few results worked out by hand. The sweep would catch a slip in a
 * single month, while the fixed cases do not lean on the library. Dates out of range must raise a
 * run-time error, not return a layout.
 */
#include "calendar/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/errors/run_error.h"

namespace bm {
namespace {

namespace chr = std::chrono;

TEST(Calendar, EveryMonthFrom1899To2107MatchesTheGregorianCalendar) {
    for (int y = 1899; y <= 2107; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const chr::year_month ym{chr::year{y}, chr::month{m}};
            // c_encoding counts from Sunday as 0, so firstWeekday must too: January 1, 1899 was a
            // Sunday and gives 0.
            const chr::weekday first{chr::sys_days{ym / 1}};
            const chr::day last = (ym / chr::last).day();
            const MonthLayout layout = monthLayout(static_cast<std::int16_t>(y), static_cast<std::int16_t>(m));
            EXPECT_EQ(layout.firstWeekday, static_cast<int>(first.c_encoding())) << y << "-" << m;
            EXPECT_EQ(layout.daysInMonth, static_cast<int>(static_cast<unsigned>(last))) << y << "-" << m;
            EXPECT_EQ(isLeapYear(static_cast<std::int16_t>(y)), chr::year{y}.is_leap()) << y;
        }
    }
}

struct LayoutCase {
    std::int16_t year, month, firstWeekday, daysInMonth;
};

class WorkedLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WorkedLayouts, GiveTheWeekdayAndLength) {
    const LayoutCase& c = GetParam();
    const MonthLayout layout = monthLayout(c.year, c.month);
    EXPECT_EQ(layout.firstWeekday, c.firstWeekday);
    EXPECT_EQ(layout.daysInMonth, c.daysInMonth);
}

// The Februaries straddle the century rule: 28 days in 1900 and 2100, 29 in 2000, which moves
// March 1, 2000 to Wednesday, 3.
INSTANTIATE_TEST_SUITE_P(Calendar, WorkedLayouts,
                         ::testing::Values(LayoutCase{1899, 1, 0, 31}, LayoutCase{1995, 1, 0, 31},
                                           LayoutCase{1900, 2, 4, 28}, LayoutCase{2000, 2, 2, 29},
                                           LayoutCase{2000, 3, 3, 31}, LayoutCase{2099, 12, 2, 31},
                                           LayoutCase{2100, 2, 1, 28}));

TEST(Calendar, LeapYearsFollowTheCenturyRule) {
    const std::pair<std::int16_t, bool> cases[] = {
        {1899, false}, {1900, false}, {1904, true}, {1996, true}, {2000, true}, {2100, false}};
    for (const auto& [year, leap] : cases) EXPECT_EQ(isLeapYear(year), leap) << year;
}

TEST(Calendar, RefusesYearsBefore1899AndMonthsOutsideTheYear) {
    const std::pair<std::int16_t, std::int16_t> refused[] = {{1898, 12}, {-5, 1}, {1995, 0}, {1995, 13}};
    for (const auto& [year, month] : refused) {
        // Reaching ADD_FAILURE means no error was raised; an exception of another type passes the
        // handler and fails the test through the framework.
        try {
            monthLayout(year, month);
            ADD_FAILURE() << year << "-" << month << " was laid out";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), err::IllegalFunctionCall);
        }
    }
}

TEST(Calendar, MonthNamesAreNinePaddedCharactersAndTrimForUse) {
    // September fills the nine characters exactly; May needs six of padding, which monthName must
    // drop.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(monthEntry(m).monthName.size(), 9u) << m;
    EXPECT_EQ(monthName(9), "September");
    EXPECT_EQ(monthName(5), "May");
    EXPECT_EQ(monthName(2), "February");
}

}  // namespace
}  // namespace bm

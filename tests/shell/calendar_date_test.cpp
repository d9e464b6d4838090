/*
 * Checks day stepping and the two date readers against the standard library's calendar and against
 * hand-picked texts. One test walks through the whole supported range, moving a `CalendarDate` and
 * a `sys_days` forward together and sending each day through its date key and its ISO text. The
 * table tests then give texts to one reader at a time and expect either a day or none. The two
 * readers differ in range: a date key must lie in 1899-2099, while an ISO date outside those years
 * is still read.
 */
#include "calendar/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "store/message_store.h"

namespace bm {
namespace {

namespace chr = std::chrono;

// Every day of 1899-2099 in turn: the next day is the calendar's, the date key the store
// builds parses back to the day, and the ISO text reads back.
TEST(CalendarDate, EveryDayOf1899To2099GoesThroughItsTextsAndBack) {
    MessageStore store;
    CalendarDate date{1899, 1, 1};
    chr::sys_days expected = chr::sys_days{chr::year{1899} / 1 / 1};
    int days = 0;
    // `date` moves by the code under test and `expected` by the library, so a wrong month length
    // or leap year shows on the first day it affects. The loop ends when `date` reaches 2100.
    for (; date.year <= kLastCalendarYear; date = nextDay(date), expected += chr::days{1}, ++days) {
        const chr::year_month_day ymd{expected};
        ASSERT_EQ(date, (CalendarDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                      static_cast<int>(static_cast<unsigned>(ymd.day()))}));
        ASSERT_TRUE(isCalendarDate(date));
        // Leaves its result in `store.currentDateKey`, so it must run before the parse on the next
        // line.
        buildDateKey(store, date);
        ASSERT_EQ(parseDateKey(store.currentDateKey), date) << store.currentDateKey;
        ASSERT_EQ(parseIsoDate(isoDateText(date)), date) << isoDateText(date);
        // On the last pass `nextDay` gives January 1, 2100, so `previousDay` must also work from a
        // day just outside the range.
        ASSERT_EQ(previousDay(nextDay(date)), date);
    }
    // 201 years of 365 days are 73365, plus 49 leap days: 1904 to 2096 in steps of four, with 2000
    // counted and 1900 not.
    EXPECT_EQ(days, 73414);
    EXPECT_FALSE(isCalendarDate(date));
    EXPECT_EQ(date, (CalendarDate{2100, 1, 1}));
}

// A text, the reader it is given to, and the day it names (none when it names none).
struct ReadCase {
    // A plain function pointer, so that one test body serves both readers.
    std::optional<CalendarDate> (*read)(std::string_view);
    const char* text;
    std::optional<CalendarDate> date;
};

class DayChanges : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DayChanges, NameADayOnlyInTheirExactForm) {
    EXPECT_EQ(GetParam().read(GetParam().text), GetParam().date) << GetParam().text;
}

constexpr auto key = parseDateKey;
constexpr auto iso = parseIsoDate;
constexpr std::nullopt_t none = std::nullopt;

// A key must match the built form to the letter: full month name, capital first letter, single
// blanks, no leading zero. February 29 exists in 2000 but not in 1900, since a century year is a
// leap year only when 400 divides it.
INSTANTIATE_TEST_SUITE_P(
    DateKeys, DayChanges,
    ::testing::Values(ReadCase{key, "January 5, 1995", CalendarDate{1995, 1, 5}},
                      ReadCase{key, "September 30, 2099", CalendarDate{2099, 9, 30}},
                      ReadCase{key, "February 29, 2000", CalendarDate{2000, 2, 29}},
                      ReadCase{key, "February 29, 1900", none}, ReadCase{key, "April 31, 1995", none},
                      ReadCase{key, "January 05, 1995", none}, ReadCase{key, "January  5, 1995", none},
                      ReadCase{key, "January 5,1995", none}, ReadCase{key, "january 5, 1995", none},
                      ReadCase{key, "Jan 5, 1995", none}, ReadCase{key, "January 5, 95", none},
                      ReadCase{key, "January 5, 1898", none}, ReadCase{key, "January 5, 2100", none},
                      ReadCase{key, "January 0, 1995", none}, ReadCase{key, "January 5, 1995x", none},
                      ReadCase{key, "January -5, 1995", none}, ReadCase{key, "\xFE", none},
                      ReadCase{key, "May 31, 1995", CalendarDate{1995, 5, 31}}, ReadCase{key, "Ma 31, 1995", none},
                      ReadCase{key, "Mayy 31, 1995", none}, ReadCase{key, " 5, 1995", none},
                      ReadCase{key, "", none}));

// Out of 1899-2099 too: the command line tells such a day from no day at all.
INSTANTIATE_TEST_SUITE_P(
    IsoDates, DayChanges,
    ::testing::Values(ReadCase{iso, "1995-01-05", CalendarDate{1995, 1, 5}},
                      ReadCase{iso, "2100-01-01", CalendarDate{2100, 1, 1}},
                      ReadCase{iso, "1898-12-31", CalendarDate{1898, 12, 31}},
                      ReadCase{iso, "2000-02-29", CalendarDate{2000, 2, 29}}, ReadCase{iso, "2001-02-29", none},
                      ReadCase{iso, "1995-13-01", none}, ReadCase{iso, "1995-00-10", none},
                      ReadCase{iso, "1995-1-05", none}, ReadCase{iso, "1995/01/05", none},
                      ReadCase{iso, "+995-01-05", none}, ReadCase{iso, "1995-01-05 ", none},
                      ReadCase{iso, "1995-0a-05", none}, ReadCase{iso, "1995-01- 5", none},
                      ReadCase{iso, "today", none}));

}  // namespace
}  // namespace bm

#include "shell/calendar_date.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "store/message_store.h"

namespace bm {
namespace {

namespace chr = std::chrono;

// Every day of 1899-2099 in turn: the next day is the calendar's, the date key the store
// builds from the month title parses back to the day, and the ISO text reads back.
TEST(CalendarDate, EveryDayOf1899To2099GoesThroughItsTextsAndBack) {
    MessageStore store;
    CalendarDate date{1899, 1, 1};
    chr::sys_days expected = chr::sys_days{chr::year{1899} / 1 / 1};
    int days = 0;
    for (; date.year <= kLastCalendarYear; date = nextDay(date), expected += chr::days{1}, ++days) {
        const chr::year_month_day ymd{expected};
        ASSERT_EQ(date, (CalendarDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                      static_cast<int>(static_cast<unsigned>(ymd.day()))}));
        ASSERT_TRUE(isCalendarDate(date));
        buildDateKey(store, monthTitleOf(date), static_cast<std::int16_t>(date.day));
        ASSERT_EQ(parseDateKey(store.currentDateKey), date) << store.currentDateKey;
        ASSERT_EQ(parseIsoDate(isoDateText(date)), date) << isoDateText(date);
        ASSERT_EQ(previousDay(nextDay(date)), date);
    }
    EXPECT_EQ(days, 73414);
    EXPECT_FALSE(isCalendarDate(date));
    EXPECT_EQ(date, (CalendarDate{2100, 1, 1}));
}

struct KeyCase {
    const char* key;
    std::optional<CalendarDate> date;
};

class DateKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DateKeys, NameADayOnlyInTheFormTheProgramWrites) {
    EXPECT_EQ(parseDateKey(GetParam().key), GetParam().date) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, DateKeys,
    ::testing::Values(KeyCase{"January 5, 1995", CalendarDate{1995, 1, 5}},
                      KeyCase{"September 30, 2099", CalendarDate{2099, 9, 30}},
                      KeyCase{"February 29, 2000", CalendarDate{2000, 2, 29}},
                      KeyCase{"February 29, 1900", std::nullopt}, KeyCase{"April 31, 1995", std::nullopt},
                      KeyCase{"January 05, 1995", std::nullopt}, KeyCase{"January  5, 1995", std::nullopt},
                      KeyCase{"January 5,1995", std::nullopt}, KeyCase{"january 5, 1995", std::nullopt},
                      KeyCase{"Jan 5, 1995", std::nullopt}, KeyCase{"January 5, 95", std::nullopt},
                      KeyCase{"January 5, 1898", std::nullopt}, KeyCase{"January 5, 2100", std::nullopt},
                      KeyCase{"January 0, 1995", std::nullopt}, KeyCase{"January 5, 1995x", std::nullopt},
                      KeyCase{"January -5, 1995", std::nullopt}, KeyCase{"\xFE", std::nullopt},
                      KeyCase{"", std::nullopt}));

struct IsoCase {
    const char* text;
    std::optional<CalendarDate> date;
};

class IsoDates : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoDates, AreReadInExactlyTheFormYYYYMMDD) {
    EXPECT_EQ(parseIsoDate(GetParam().text), GetParam().date) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Shell, IsoDates,
                         ::testing::Values(IsoCase{"1995-01-05", CalendarDate{1995, 1, 5}},
                                           IsoCase{"2100-01-01", CalendarDate{2100, 1, 1}},
                                           IsoCase{"1898-12-31", CalendarDate{1898, 12, 31}},
                                           IsoCase{"2000-02-29", CalendarDate{2000, 2, 29}},
                                           IsoCase{"2001-02-29", std::nullopt}, IsoCase{"1995-13-01", std::nullopt},
                                           IsoCase{"1995-00-10", std::nullopt}, IsoCase{"1995-1-05", std::nullopt},
                                           IsoCase{"1995/01/05", std::nullopt}, IsoCase{"+995-01-05", std::nullopt},
                                           IsoCase{"1995-01-05 ", std::nullopt}, IsoCase{"today", std::nullopt}));

}  // namespace
}  // namespace bm

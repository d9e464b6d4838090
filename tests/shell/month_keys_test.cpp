// The settings' start day and month keys in the running calendar: where the first view
// starts, PgUp, PgDn, Home and the wheel from day to day and month to month, the ends of
// the calendar, and everything ignored while the settings leave them off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_rig.h"
#include "calendar/calendar.h"
#include "shell/month_keys.h"
#include "shell/run.h"

namespace bm::test {
namespace {

using Event = InputEvent;

Event key(std::uint8_t scanCode) { return extendedKey(scanCode); }
Event wheel(MouseEvent::Action action, int row, int column) { return MouseEvent{action, 0, row, column, 0}; }
const Event kPgUp = key(scan::PageUp), kPgDn = key(scan::PageDown), kHome = key(scan::Home),
            kRight = key(scan::Right);
const Event kWheelUp = wheel(MouseEvent::Action::WheelUp, 8, 12), kWheelDown = wheel(MouseEvent::Action::WheelDown, 12, 35);

struct MonthKeyCase {
    const char* name;
    const char* today;  // the clock's mm-dd-yyyy
    ViewSettings view;
    std::vector<Event> events;  // after the title screen
    int year, month, selected;  // the month view then
};

constexpr ViewSettings kOff{};
constexpr ViewSettings kKeys{false, false, true};
constexpr ViewSettings kToday{false, true, false};
constexpr ViewSettings kBoth{false, true, true};

const MonthKeyCase kMonthKeyCases[] = {
    {"StartsOnDayOneWithoutSettings", "03-15-1995", kOff, {}, 1995, 3, 1},
    {"StartsOnTodayWhenAsked", "03-15-1995", kToday, {}, 1995, 3, 15},
    {"MonthKeysIgnoredWhileOff", "03-15-1995", kToday, {kPgDn, kPgUp, kPgDn, kHome, kWheelDown}, 1995, 3, 15},
    {"PgDnFromThe31stToAShortMonth", "01-31-1995", kBoth, {kPgDn}, 1995, 2, 28},
    {"PgDnFromThe31stToALeapFebruary", "01-31-2000", kBoth, {kPgDn}, 2000, 2, 29},
    {"PgUpFromThe31stToAThirtyDayMonth", "05-31-1995", kBoth, {kPgUp}, 1995, 4, 30},
    {"PgDnKeepsTheDay", "03-15-1995", kBoth, {kPgDn, kPgDn}, 1995, 5, 15},
    {"PgDnAcrossTheYear", "12-31-1995", kBoth, {kPgDn}, 1996, 1, 31},
    {"PgUpAcrossTheYear", "01-05-1996", kBoth, {kPgUp}, 1995, 12, 5},
    {"PgUpStopsAtTheFirstMonth", "01-15-1899", kBoth, {kPgUp, kPgUp}, 1899, 1, 15},
    {"PgUpThenPgDnAtTheFirstMonth", "01-15-1899", kBoth, {kPgUp, kPgDn}, 1899, 2, 15},
    {"PgDnStopsAtTheLastMonth", "12-10-2099", kBoth, {kPgDn}, 2099, 12, 10},
    {"PgUpFromTheLastMonth", "12-10-2099", kBoth, {kPgDn, kPgUp}, 2099, 11, 10},
    {"HomeBringsBackTodayAndItsDay", "03-15-1995", kKeys, {kPgDn, kPgDn, kRight, kHome}, 1995, 3, 15},
    {"WheelOverTheGridMovesByMonth", "03-15-1995", kKeys, {kWheelDown, kWheelDown, kWheelUp}, 1995, 4, 1},
    {"WheelBesideTheGridDoesNothing", "03-15-1995", kKeys,
     {wheel(MouseEvent::Action::WheelDown, 13, 10), wheel(MouseEvent::Action::WheelDown, 8, 36)}, 1995, 3, 1},
};

class MonthKeys : public ::testing::TestWithParam<MonthKeyCase> {};

TEST_P(MonthKeys, ShowTheMonthAndDayTheyLeadTo) {
    const MonthKeyCase& c = GetParam();
    CalendarRig rig(c.today);
    rig.program.view = c.view;
    rig.backend.pushText("n");
    for (const Event& event : c.events) rig.backend.push(event);
    Page page{};
    ShellState shell;
    rig.backend.pushCheckpoint([&] {
        page = rig.shown();
        shell = rig.program.shell;
    });
    runCalendar(rig.program);
    EXPECT_EQ(shell.shownYear, c.year);
    EXPECT_EQ(shell.shownMonth, c.month);
    EXPECT_EQ(shell.selectedDay, c.selected);
    const std::string title = monthName(static_cast<std::int16_t>(c.month)) + "," + numberText(c.year);
    const auto titleAt = findText(page, title);
    ASSERT_TRUE(titleAt.has_value()) << title;
    EXPECT_EQ(titleAt->row, 3);
    const MonthLayout layout = monthLayout(static_cast<std::int16_t>(c.year), static_cast<std::int16_t>(c.month));
    const auto [row, column] = gridCellOf(layout.firstWeekday, c.selected);
    EXPECT_EQ(cellsAt(page, row, column, 5), dayCells(c.selected, 14, 0)) << "the selected day's cell";
}

INSTANTIATE_TEST_SUITE_P(Settings, MonthKeys, ::testing::ValuesIn(kMonthKeyCases),
                         [](const ::testing::TestParamInfo<MonthKeyCase>& info) { return std::string(info.param.name); });

struct BesideCase {
    int year, month, step;
    std::optional<CalendarDate> beside;
};

TEST(MonthBeside, StepsAcrossYearsAndStopsAtTheCalendarsEnds) {
    const BesideCase cases[] = {
        {1995, 3, 1, CalendarDate{1995, 4, 1}},   {1995, 12, 1, CalendarDate{1996, 1, 1}},
        {1996, 1, -1, CalendarDate{1995, 12, 1}}, {1899, 1, -1, std::nullopt},
        {1899, 2, -1, CalendarDate{1899, 1, 1}},  {2099, 12, 1, std::nullopt},
        {2099, 11, 1, CalendarDate{2099, 12, 1}},
    };
    for (const BesideCase& c : cases) EXPECT_EQ(monthBeside(c.year, c.month, c.step), c.beside) << c.year << "-" << c.month;
}

}  // namespace
}  // namespace bm::test

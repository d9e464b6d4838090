#pragma once
// The month keys the settings can turn on: PgUp and PgDn (and the wheel over the grid) show
// the month before or after, Home today's month; the calendar's years 1899 to 2099 end them.

#include <optional>

#include "platform/console/console.h"
#include "platform/console/input_event.h"
#include "calendar/calendar_date.h"

namespace bm {

// Today as the clock panel shows it (mm-dd-yyyy).
CalendarDate consoleToday(const Console& console);

// The year and month (day 1) `step` months from the given one, or nothing beyond January
// 1899 or December 2099.
std::optional<CalendarDate> monthBeside(int year, int month, int step);

// The month step of a key: -1 for PgUp, +1 for PgDn, 0 for any other key.
int monthStepOf(const KeyEvent& key);
// The month step of a wheel turn over the grid (rows 7-12, columns 1-35), else 0.
int monthStepOf(const MouseEvent& mouse);

}  // namespace bm

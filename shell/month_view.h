#pragma once
// The month view: one month as a grid of days with the selected day and the days that
// carry a message, the clock panel and the message count, and its keys.

#include <cstdint>

#include "shell/program.h"

namespace bm {

enum class MonthViewEnd {
    NewDate,  // N or n: the main loop asks for another year and month
    Quit,     // ESC: the message file has been checked and compressed, the program ends
    QuitUncompressed,  // ESC, but the compression failed and said so: the program ends, failing
    OtherMonth,  // a month key: shownYear and shownMonth name the month to show next
};

// Shows the month and reads keys until N or n, or ESC (compresses the message file and
// clears the screen unless the compression ended the program itself, QuitUncompressed when
// it failed). Arrows move the
// selected day, ENTER or a click on the selected day opens the message window, a click on
// another day selects it. With the month keys on, PgUp, PgDn, Home and the wheel over the
// grid end it with OtherMonth.
MonthViewEnd showMonth(Program& program, std::int16_t year, std::int16_t month);

}  // namespace bm

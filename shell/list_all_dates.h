#pragma once
#include <optional>

#include "calendar/calendar_date.h"
#include "shell/program.h"

namespace bm {

// Offers "Check ALL dates? (y/N):" and, on Y, lists the keys of the live records among the
// first 1000 in the sorted dates window until ESC; with dates-jump on, until ENTER on a date,
// which is the day it gives.
std::optional<CalendarDate> listAllDates(Program& program);

}  // namespace bm

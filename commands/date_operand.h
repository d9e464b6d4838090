#pragma once
// The days a command line names: YYYY-MM-DD, today, tomorrow or yesterday.

#include <optional>
#include <string_view>

#include "commands/command_run.h"

namespace bm {

// The day, or nothing after telling stderr why the word names none in 1899-2099.
std::optional<CalendarDate> dateOperand(CommandRun& run, std::string_view word);

}  // namespace bm

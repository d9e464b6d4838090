#pragma once
// How the selected day of the month view moves: the arrow rules, a kept day brought into a
// shorter month, and the day under a screen cell of the grid.

#include <cstdint>
#include <optional>
#include <string_view>

#include "shell/calendar.h"

namespace bm {

enum class Arrow { Left, Right, Up, Down };

// The arrow of a key text ("\0K" Left, "\0M" Right, "\0H" Up, "\0P" Down), if it is one.
std::optional<Arrow> arrowOfKey(std::string_view keyText);

// The day an arrow selects, or nothing when the arrow does not move the selection. Left and
// Right wrap around the month; Up and Down never leave it.
std::optional<std::int16_t> dayAfterArrow(std::int16_t day, std::int16_t daysInMonth, Arrow arrow);

// A month view starts with day 0 as day 1, and a kept day beyond the month's length as the
// month's last day.
std::int16_t dayKeptInMonth(std::int16_t day, std::int16_t daysInMonth);

// The day whose five-column cell of the grid (rows 7-12, columns 1-35) holds this screen
// position, if any.
std::optional<std::int16_t> dayAtCell(const MonthLayout& layout, int row, int column);

}  // namespace bm

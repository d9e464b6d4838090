#pragma once
// How the selected day of the month view moves: the arrow rules, a kept day brought into a
// shorter month, and the day under a screen cell of the grid.

#include <cstdint>
#include <optional>

#include "platform/console/input_event.h"
#include "calendar/calendar.h"

namespace bm {

// The keys the month view compares, as its key read gives them: character 0 with the scan
// codes 75, 77, 72 and 80 for the arrows, characters 13 and 27 for ENTER and ESC.
inline constexpr KeyEvent keyLeft = extendedKey(scan::Left);
inline constexpr KeyEvent keyRight = extendedKey(scan::Right);
inline constexpr KeyEvent keyUp = extendedKey(scan::Up);
inline constexpr KeyEvent keyDown = extendedKey(scan::Down);
inline constexpr KeyEvent keyEnter = charKey(13);
inline constexpr KeyEvent keyEscape = charKey(27);

enum class Arrow { Left, Right, Up, Down };

// The arrow of a key, if it is one of the four.
std::optional<Arrow> arrowOf(const KeyEvent& key);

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

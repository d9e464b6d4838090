#pragma once
// The month view: one month as a grid of days with the selected day and the days that
// carry a message, the clock panel and the message count, and its keys.

#include <cstdint>

#include "shell/program.h"

namespace bm {

// Shows the month and reads keys until N or n (returns) or ESC (compresses the message
// file, clears the screen and throws ProgramEnd). Arrows move the selected day, ENTER or a
// click on the selected day opens the message window, a click on another day selects it.
void showMonth(Program& program, std::int16_t year, std::int16_t month);

}  // namespace bm

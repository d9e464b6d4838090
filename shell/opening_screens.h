#pragma once
// The title screen with its moving bar and the two instruction pages shown before the calendar.

#include "platform/console/console.h"

namespace bm {

// Draws the title screen on page 1, moves the bar down rows 1 to 14 on page 0, asks
// " Instructions (y/N?) " and returns the key given, in capitals (0 for an extended key).
// Leaves page 0 active and visible and cleared to black.
char showTitleScreen(Console& console);

// The instruction page, then the notice page, each until a key is pressed. The notice page
// stays on the screen.
void showInstructions(Console& console);

}  // namespace bm

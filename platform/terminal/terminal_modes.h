#pragma once
// The terminal modes Brindlemark runs in, and the way back to the user's own.

#include <termios.h>

#include <string_view>

namespace bm {

// Alternate screen, autowrap off, cursor hidden and a steady block when shown (the console's
// cursor), bracketed paste, then SGR mouse with button-event tracking. The mouse is left off
// where it costs the ESC key: GNU screen holds a lone ESC while any mouse tracking is on.
inline constexpr std::string_view kEnterWithMouse =
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[2 q\x1b[?2004h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kEnterSequence = kEnterWithMouse.substr(0, kEnterWithMouse.size() - kMouseOn.size());
static_assert(kEnterWithMouse.ends_with(kMouseOn));
// G0 back in use and ASCII (a frame cut short may have left line drawing in), paste and mouse
// modes off, default colours, a cleared screen with the cursor home (what the shell comes
// back to on a terminal without the alternate screen), the terminal's own cursor shape,
// cursor shown, autowrap on, main screen.
inline constexpr std::string_view kLeaveSequence =
    "\x0f\x1b(B\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[0m\x1b[2J\x1b[H\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";

// Asks the terminal to become 80 x 25 (xterm's window operation; many terminals ignore it).
inline constexpr std::string_view kResizeRequest = "\x1b[8;25;80t";

// The raw mode made from the user's modes: every key reaches the program as bytes.
termios rawModeOf(const termios& original);

}  // namespace bm

#pragma once
// What the program the terminal is decides beyond what the start-up probe measured: where
// erasing fills in the current background, and where mouse reports cost the ESC key.

#include "platform/terminal/repeat_probe.h"

namespace bm {

// True where ECH fills with the current background colour: in tmux, whatever its TERM
// (often "screen", whose entry has no bce); never in GNU screen, whose default is `defbce
// off` whatever the terminfo entry of its TERM says (xterm-256color, linux and
// screen-256color-bce all have bce), nor in anything run inside screen (`insideScreen`:
// STY is set): a tmux there erases on screen as the TERM screen gave it says; elsewhere as
// `terminfoBce` says.
bool erasesInColour(Emulator emulator, bool terminfoBce, bool insideScreen);

// True where mouse reports may be turned on. GNU screen holds a lone ESC until the next key
// while any mouse tracking is on, so the mouse stays off there, and in anything run inside
// screen (`insideScreen`: STY is set), such as a tmux whose server started in a screen
// window: tmux passes the modes of its pane on to screen.
bool mouseKeepsEscape(Emulator emulator, bool insideScreen);

}  // namespace bm

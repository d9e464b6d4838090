/*
 * In both functions insideScreen overrides the emulator, so Tmux with it set gets false from
 * either, even where terminfoBce is true.
 */
#include "platform/terminal/emulator_rules.h"

namespace bm {

bool erasesInColour(Emulator emulator, bool terminfoBce, bool insideScreen) {
    if (insideScreen) return false;
    switch (emulator) {
        case Emulator::Tmux: return true;
        case Emulator::Screen: return false;
        case Emulator::Unknown: break;
    }
    return terminfoBce;
}

bool mouseKeepsEscape(Emulator emulator, bool insideScreen) { return emulator != Emulator::Screen && !insideScreen; }

}  // namespace bm

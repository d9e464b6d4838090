#include "platform/terminal/terminfo_flags.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace bm {

bool erasesInCurrentBackground(const char* term) {
    if (term == nullptr || *term == '\0') return false;
    int status = 0;
    TERMINAL* entry = nullptr;
    // Reads the entry into a TERMINAL of its own, and gives libtinfo's current one back.
    TERMINAL* before = cur_term;
    if (::setupterm(term, STDOUT_FILENO, &status) != OK) {
        set_curterm(before);
        return false;
    }
    entry = cur_term;
    const bool bce = ::tigetflag("bce") > 0;
    set_curterm(before);
    del_curterm(entry);
    return bce;
}

}  // namespace bm

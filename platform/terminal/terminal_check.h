#pragma once
// Whether the program can drive what it was started on. The writer speaks ECMA-48 and needs
// no terminfo, so every terminal will do but one that cannot be driven: TERM=dumb says the
// cursor cannot be moved, and no TERM at all says nothing of what is there.

#include <optional>
#include <string>

namespace bm {

// Why the program cannot run, as one line without its name, or nothing when it can.
std::optional<std::string> terminalProblem(bool inputIsTerminal, bool outputIsTerminal, const char* term);
// The same for this process: standard input and output, and TERM.
std::optional<std::string> terminalProblem();

}  // namespace bm

/*
 * Decides whether the terminal can be driven, looking at the two streams before TERM, and returns
 * the first problem found as text.
 */
#include "platform/terminal/terminal_check.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace bm {

std::optional<std::string> terminalProblem(bool inputIsTerminal, bool outputIsTerminal, const char* term) {
    if (!inputIsTerminal || !outputIsTerminal) return "standard input and output must be a terminal";
    // A null TERM is treated as an empty one, as a string_view must not be built from a null
    // pointer.
    const std::string_view name = term == nullptr ? "" : term;
    if (name.empty()) return "TERM is not set, so the terminal cannot be driven";
    if (name == "dumb") return "TERM is dumb, so the terminal cannot be driven";
    return std::nullopt;
}

std::optional<std::string> terminalProblem() {
    return terminalProblem(::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1, std::getenv("TERM"));
}

}  // namespace bm

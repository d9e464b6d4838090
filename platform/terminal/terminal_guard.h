#pragma once
// Holds the terminal in Brindlemark's modes (raw, and the enter sequence's screen modes) for
// as long as it lives, and gives the user's modes back on every way out: its end (also when
// an exception unwinds past it), std::exit, and a terminating or crash signal, which is then
// raised again with its default action. The way back is armed before raw mode is first set.
//
// A stop (SIGTSTP from the shell or kill) gives the user's modes back and then stops; on
// SIGCONT, while the program is in the terminal's foreground, the modes are taken again and
// a byte on the wake-up pipe asks the main flow for a whole repaint. A window size change
// only writes that byte too (drawing happens in the main flow). The handlers reach the
// modes through the one static link this needs.

#include <signal.h>
#include <termios.h>

#include <array>
#include <string_view>

namespace bm {

struct TerminalModeSet {
    int ttyFd = -1;   // where the modes are set
    int outFd = -1;   // where the enter and leave sequences go
    int wakeFd = -1;  // the write end of the wake-up pipe (non-blocking)
    termios saved{};  // the user's modes
    termios raw{};    // Brindlemark's
    std::string_view enter;
    std::string_view leave;
};

class TerminalGuard {
public:
    // Arms the way back, installs the handlers, then sets raw mode and writes `enter`.
    // Throws std::system_error (with everything given back) when raw mode cannot be set.
    explicit TerminalGuard(const TerminalModeSet& modes);
    // Removes the handlers, then writes `leave` and sets the saved modes.
    ~TerminalGuard();
    // True when a handler has written to the wake-up pipe since the last call: the main flow
    // reads the pipe only then, not at every frame.
    bool takeWake();
    // Writes `added` and makes `enter`, which ends in it, the sequence a continue writes.
    void enterAlso(std::string_view enter, std::string_view added);
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

private:
    void release() noexcept;

    static constexpr std::array<int, 12> kSignals = {SIGWINCH, SIGTSTP, SIGCONT, SIGTERM, SIGHUP, SIGINT,
                                                     SIGQUIT,  SIGSEGV, SIGBUS,  SIGFPE,  SIGILL, SIGABRT};
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace bm

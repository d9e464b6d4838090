#pragma once
// Signal handling while the terminal is in Brindlemark's modes. A window size change only
// writes a byte to a wake-up pipe (drawing happens in the main flow). A terminating or crash
// signal restores the terminal and is then raised again with its default action; so does
// std::exit. The handlers reach the saved modes through the one static link this needs.

#include <signal.h>
#include <termios.h>

#include <array>
#include <string_view>

namespace bm {

class SignalGuard {
public:
    // ttyFd: where the saved modes go back; outFd: where leaveSequence is written;
    // wakeFd: the write end of the wake-up pipe (non-blocking).
    SignalGuard(int ttyFd, int outFd, const termios& saved, std::string_view leaveSequence, int wakeFd);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    static constexpr std::array<int, 10> kSignals = {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT,
                                                     SIGSEGV,  SIGBUS,  SIGFPE, SIGILL, SIGABRT};
    std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace bm

/*
 * Puts the terminal back when a signal or exit ends the program, and turns a window resize into a
 * byte on a pipe. The constructor fills the static link, arms it and only then installs the
 * handlers, which take all they need from it. The destructor reinstates the earlier handlers and
 * disarms the link, but does not restore the terminal itself. With a single link, only one guard
 * can be in force at a time.
 */
#include "platform/terminal/signal_guard.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/fd_write.h"

namespace bm {

namespace {

// What the handlers need to put the terminal back. Written only while no handler is armed.
struct RestoreLink {
    volatile sig_atomic_t armed = 0;
    int ttyFd = -1;
    int outFd = -1;
    int wakeFd = -1;
    termios saved{};
    // Only a view: its characters must stay alive while the link is armed.
    std::string_view leave;
    bool exitHookRegistered = false;
};

RestoreLink link;

void restoreTerminal() {
    if (!link.armed) return;
    // Cleared first, so that the exit hook or a later signal does not restore a second time.
    link.armed = 0;
    writeAll(link.outFd, link.leave);
    ::tcsetattr(link.ttyFd, TCSANOW, &link.saved);
}

void onResize(int) {
    // The write may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    if (link.wakeFd >= 0) {
        const char byte = 'w';
        [[maybe_unused]] const ssize_t ignored = ::write(link.wakeFd, &byte, 1);
    }
    errno = savedErrno;
}

void onFatal(int signalNumber) {
    restoreTerminal();
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);  // takes effect as the handler returns, if not at once
}

}  // namespace

SignalGuard::SignalGuard(int ttyFd, int outFd, const termios& saved, std::string_view leaveSequence, int wakeFd) {
    link.ttyFd = ttyFd;
    link.outFd = outFd;
    link.wakeFd = wakeFd;
    link.saved = saved;
    link.leave = leaveSequence;
    link.armed = 1;
    if (!link.exitHookRegistered) {
        std::atexit(restoreTerminal);
        link.exitHookRegistered = true;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action{};
        action.sa_handler = kSignals[i] == SIGWINCH ? onResize : onFatal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = kSignals[i] == SIGWINCH ? SA_RESTART : 0;
        ::sigaction(kSignals[i], &action, &previous_[i]);
    }
}

SignalGuard::~SignalGuard() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    link.armed = 0;
    link.wakeFd = -1;
}

}  // namespace bm

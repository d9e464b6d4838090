#include "platform/terminal/terminal_guard.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/terminal/fd_write.h"

namespace bm {

namespace {

// What the handlers need. Written only while no handler is armed.
struct RestoreLink {
    volatile sig_atomic_t armed = 0;      // the way back is due
    volatile sig_atomic_t suspended = 0;  // the user's modes were given back for a stop
    volatile sig_atomic_t woken = 0;      // a byte went to the wake-up pipe since the last look
    TerminalModeSet modes;
    bool exitHookRegistered = false;
};

RestoreLink link;

// `when` is TCSANOW in a handler (nothing may wait there), TCSADRAIN on the normal way out.
void leaveTerminal(int when) {
    writeAll(link.modes.outFd, link.modes.leave);
    ::tcsetattr(link.modes.ttyFd, when, &link.modes.saved);
}

void wakeMainFlow() {
    link.woken = 1;
    const char byte = 'w';
    [[maybe_unused]] const ssize_t ignored = ::write(link.modes.wakeFd, &byte, 1);
}

void restoreTerminal(int when) {
    if (!link.armed) return;
    link.armed = 0;
    leaveTerminal(when);
}

void restoreTerminalAtExit() { restoreTerminal(TCSANOW); }

// Takes Brindlemark's modes again and asks for a whole repaint; not while in the background,
// where setting modes would stop the program again (the next SIGCONT comes with `fg`).
void takeTerminalBack() {
    if (!link.armed || ::tcgetpgrp(link.modes.ttyFd) != ::getpgrp()) return;
    link.suspended = 0;
    ::tcsetattr(link.modes.ttyFd, TCSANOW, &link.modes.raw);
    writeAll(link.modes.outFd, link.modes.enter);
    wakeMainFlow();
}

void onResize(int) {
    const int savedErrno = errno;
    wakeMainFlow();
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    takeTerminalBack();
    errno = savedErrno;
}

void onStop(int signalNumber) {
    const int savedErrno = errno;
    if (link.armed) {
        leaveTerminal(TCSANOW);
        link.suspended = 1;
    }
    // Stops as the default action does: the process halts inside raise() until continued.
    struct sigaction stop{}, mine{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signalNumber, &stop, &mine);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signalNumber);
    ::sigaction(signalNumber, &mine, nullptr);
    // The kernel drops the stop of an orphaned process group; then no SIGCONT follows.
    if (link.suspended) takeTerminalBack();
    errno = savedErrno;
}

void onFatal(int signalNumber) {
    restoreTerminal(TCSANOW);
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);  // takes effect as the handler returns, if not at once
}

void (*handlerFor(int signalNumber))(int) {
    switch (signalNumber) {
        case SIGWINCH: return onResize;
        case SIGTSTP: return onStop;
        case SIGCONT: return onContinue;
        default: return onFatal;
    }
}

}  // namespace

TerminalGuard::TerminalGuard(const TerminalModeSet& modes) {
    link.modes = modes;
    link.suspended = 0;
    link.armed = 1;
    if (!link.exitHookRegistered) {
        std::atexit(restoreTerminalAtExit);
        link.exitHookRegistered = true;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action{};
        action.sa_handler = handlerFor(kSignals[i]);
        sigemptyset(&action.sa_mask);
        const bool fatal = action.sa_handler == onFatal;
        action.sa_flags = fatal ? 0 : SA_RESTART;
        ::sigaction(kSignals[i], &action, &previous_[i]);
    }
    if (::tcsetattr(modes.ttyFd, TCSADRAIN, &modes.raw) != 0) {
        const int error = errno;
        release();
        throw std::system_error(error, std::generic_category(), "cannot put the terminal into raw mode");
    }
    writeAll(modes.outFd, modes.enter);
}

TerminalGuard::~TerminalGuard() { release(); }

bool TerminalGuard::takeWake() {
    if (!link.woken) return false;
    link.woken = 0;
    return true;
}

void TerminalGuard::enterAlso(std::string_view enter, std::string_view added) {
    // No handler may read the sequence while it changes.
    sigset_t handled, before;
    sigemptyset(&handled);
    for (const int signalNumber : kSignals) sigaddset(&handled, signalNumber);
    ::sigprocmask(SIG_BLOCK, &handled, &before);
    link.modes.enter = enter;
    writeAll(link.modes.outFd, added);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalGuard::release() noexcept {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    restoreTerminal(TCSADRAIN);
    link.modes.wakeFd = -1;
}

}  // namespace bm

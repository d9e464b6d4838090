#include "platform/terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <string>
#include <system_error>

#include "platform/errors/run_error.h"
#include "platform/system/file_descriptor.h"
#include "platform/terminal/click_counter.h"
#include "platform/terminal/emulator_rules.h"
#include "platform/terminal/fd_write.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/local_glyphs.h"
#include "platform/terminal/frame_keeper.h"
#include "platform/terminal/repeat_probe.h"
#include "platform/terminal/screen_placement.h"
#include "platform/terminal/size_notice.h"
#include "platform/terminal/terminal_guard.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminfo_flags.h"
#include "platform/text/cp437_text.h"

namespace bm {

namespace {

constexpr int kInput = STDIN_FILENO;
constexpr int kOutput = STDOUT_FILENO;
constexpr std::string_view kBell = "\a";
constexpr std::uint8_t kCtrlC = 3;

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void failSetUp(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// A pipe whose ends never block: the signal handlers write, the main flow drains.
struct WakePipe {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    WakePipe() {
        int fds[2];
        if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) failSetUp("cannot create a pipe");
        readEnd = FileDescriptor(fds[0]);
        writeEnd = FileDescriptor(fds[1]);
    }
    // Empties the pipe.
    void drain() const {
        char bytes[64];
        while (::read(readEnd.get(), bytes, sizeof bytes) > 0) {
        }
    }
};

termios currentModes() {
    termios modes{};
    if (::tcgetattr(kInput, &modes) != 0) failSetUp("cannot read the terminal's modes");
    return modes;
}

// The terminal's size; a terminal that does not say is taken to fit the page.
winsize terminalSize() {
    winsize size{};
    if (::ioctl(kOutput, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        size.ws_row = kRows;
        size.ws_col = kColumns;
    }
    return size;
}

TerminalModeSet modeSet(const termios& saved, int wakeFd) {
    return {kInput, kOutput, wakeFd, saved, rawModeOf(saved), kEnterSequence, kLeaveSequence};
}

// Lines for the user's own screen, in its character set, written once the terminal has been
// given back.
struct LinesAfterEnd {
    std::string text;
    LinesAfterEnd() = default;
    LinesAfterEnd(const LinesAfterEnd&) = delete;
    LinesAfterEnd& operator=(const LinesAfterEnd&) = delete;
    ~LinesAfterEnd() { writeAll(kOutput, text); }
};

}  // namespace

struct TerminalBackend::State {
    LinesAfterEnd afterEnd;  // first, so that it ends after the guard has left the program's screen
    WakePipe wake;
    TerminalGuard guard{modeSet(currentModes(), wake.writeEnd.get())};
    KeyDecoder decoder;
    ClickCounter clicks;
    std::deque<InputEvent> events;
    FrameKeeper frames;
    TerminalAbilities abilities;       // what the start-up probe found the terminal to honour
    const std::string charset = localeCharset();
    InputCharset input{charset};
    std::unique_ptr<LocalGlyphs> localGlyphs;  // where the charset is not UTF-8
    winsize size = terminalSize();
    bool tooSmall = !pageFits(size.ws_row, size.ws_col);
    bool broken = false;  // Ctrl+C came while the notice showed

    // Input while the notice shows was typed blind: it is dropped, but for Ctrl+C, which
    // ends the program there as at a line input. A mouse event outside the page is dropped
    // too. Mouse positions become page positions.
    void queue(std::vector<InputEvent> decoded, std::int64_t atMs) {
        const std::size_t losses = decoder.takeLosses();
        if (tooSmall) {
            broken = broken || std::find(decoded.begin(), decoded.end(), InputEvent{KeyEvent{kCtrlC}}) != decoded.end();
            return;
        }
        for (auto& event : decoded) {
            if (auto* mouse = std::get_if<MouseEvent>(&event)) {
                const auto onPage = frames.shown ? mouseOnPage(*mouse, frames.shown->placement) : std::nullopt;
                if (!onPage) continue;
                *mouse = *onPage;
                clicks.count(*mouse, atMs);
            }
            events.push_back(std::move(event));
        }
        // Each keystroke or paste that lost a character CP437 has no form for rings once.
        for (std::size_t left = losses; left > 0; --left) writeAll(kOutput, kBell);
    }

    void show() {
        if (tooSmall || !frames.wanted) return;
        // The shown frame keeps the state the bytes left, where the next frame goes on.
        writeAll(kOutput, frames.frameBytes(placementOf(size.ws_row, size.ws_col, frames.wanted->page), abilities));
    }

    // Takes the terminal's size afresh and repaints all of it: the page, or the notice.
    void repaint() {
        const bool wasTooSmall = tooSmall;
        size = terminalSize();
        tooSmall = !pageFits(size.ws_row, size.ws_col);
        frames.forget();
        if (tooSmall) {
            events.clear();
            writeAll(kOutput, sizeNotice(size.ws_row, size.ws_col));
        } else if (wasTooSmall) {
            decoder = KeyDecoder{};  // nothing typed under the notice completes later
        }
        show();
    }

    void repaintIfResized() {
        if (!guard.takeWake()) return;
        wake.drain();
        repaint();
    }

    // Reads what the terminal has sent; the end of input ends the program.
    void readInput() {
        char bytes[4096];
        const ssize_t n = ::read(kInput, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        if (n <= 0) throw ProgramEnd{EndReason::HangUp};
        const std::int64_t atMs = nowMs();
        queue(decoder.feed(input.toUtf8({bytes, static_cast<std::size_t>(n)}), atMs), atMs);
    }

    // Waits up to timeoutMs (-1: no limit) for input or a resize and handles what came.
    // Under the notice, input that came with the resize is read (and dropped) first: it was
    // typed before the page could be seen.
    // True when `otherFd` (-1 for none) became readable.
    bool waitForInput(int timeoutMs, int otherFd = -1) {
        pollfd fds[3] = {{kInput, POLLIN, 0}, {wake.readEnd.get(), POLLIN, 0}, {otherFd, POLLIN, 0}};
        const int ready = ::poll(fds, otherFd >= 0 ? 3 : 2, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) return false;
            throw ProgramEnd{EndReason::HangUp};
        }
        const bool input = fds[0].revents & POLLIN;
        const bool readBlind = input && tooSmall;
        if (readBlind) readInput();
        if (fds[1].revents & POLLIN) repaintIfResized();
        if (input && !readBlind) {
            readInput();
        } else if (!input && fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            throw ProgramEnd{EndReason::HangUp};
        }
        const std::int64_t atMs = nowMs();
        queue(decoder.timeout(atMs), atMs);
        return otherFd >= 0 && (fds[2].revents & POLLIN) != 0;
    }

    std::optional<InputEvent> takeEvent() {
        if (events.empty()) return std::nullopt;
        InputEvent event = std::move(events.front());
        events.pop_front();
        return event;
    }
};

bool TerminalBackend::available() { return ::isatty(kInput) == 1 && ::isatty(kOutput) == 1; }

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {
    const bool utf8 = isUtf8Charset(state_->charset);
    const ProbeAnswer answer = probeTerminal(kInput, kOutput, kProbePatience, utf8 ? kRepeatProbe : kRepeatProbeAscii);
    TerminalAbilities& abilities = state_->abilities;
    abilities = answer.abilities;
    const bool insideScreen = std::getenv("STY") != nullptr;
    abilities.eraseInColour = erasesInColour(answer.emulator, erasesInCurrentBackground(std::getenv("TERM")), insideScreen);
    if (!utf8) {
        // The set's own glyphs, the rest in line drawing: REP only where it is known to work.
        abilities.repeatAny = false;
        abilities.lineDrawing = true;
        abilities.linesInG0 = true;
        state_->localGlyphs = std::make_unique<LocalGlyphs>(state_->charset, abilities);
        abilities.localGlyphs = state_->localGlyphs.get();
    }
    if (mouseKeepsEscape(answer.emulator, insideScreen)) state_->guard.enterAlso(kEnterWithMouse, kMouseOn);
    state_->queue(state_->decoder.feed(state_->input.toUtf8(answer.unread), nowMs()), nowMs());
    // Some terminals take the hint and grow to the page's size; the notice shows until one does.
    if (state_->tooSmall) writeAll(kOutput, kResizeRequest);
    state_->repaint();
}

TerminalBackend::~TerminalBackend() = default;

void TerminalBackend::present(const Page& page, const CursorState& cursor, const RowSet& written) {
    state_->repaintIfResized();
    state_->frames.take(page, cursor, written);
    state_->show();
}

InputEvent TerminalBackend::waitEvent() { return *waitEventOr({}); }

// Without another wake this returns only with an event.
std::optional<InputEvent> TerminalBackend::waitEventOr(const OtherWake& other) {
    const std::int64_t intervalEnd = other.interval.count() > 0 ? nowMs() + other.interval.count() : -1;
    while (state_->events.empty()) {
        if (state_->broken) {
            state_->afterEnd.text += "*Break*\r\n";
            throw ProgramEnd{EndReason::Break};
        }
        std::optional<std::int64_t> deadline = state_->decoder.deadline();
        if (intervalEnd >= 0) deadline = deadline ? std::min(*deadline, intervalEnd) : intervalEnd;
        const int timeoutMs = deadline ? static_cast<int>(std::max<std::int64_t>(0, *deadline - nowMs())) : -1;
        const bool woken = state_->waitForInput(timeoutMs, other.fd);
        if (state_->events.empty() && (woken || (intervalEnd >= 0 && nowMs() >= intervalEnd))) return std::nullopt;
    }
    return state_->takeEvent();
}

void TerminalBackend::tone(int, int) { writeAll(kOutput, kBell); }

void TerminalBackend::printAfterEnd(std::string_view line) {
    const LocalGlyphs* local = state_->localGlyphs.get();
    state_->afterEnd.text += (local ? local->plainText(line) : cp437ToUtf8(line)) + "\r\n";
}

void TerminalBackend::pause(std::chrono::milliseconds duration) {
    // Sleeps, but still repaints at once when the window changes size meanwhile.
    const auto end = std::chrono::steady_clock::now() + duration;
    for (auto now = std::chrono::steady_clock::now(); now < end; now = std::chrono::steady_clock::now()) {
        pollfd wake{state_->wake.readEnd.get(), POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        if (::poll(&wake, 1, static_cast<int>(left) + 1) > 0) state_->repaintIfResized();
    }
}

}  // namespace bm

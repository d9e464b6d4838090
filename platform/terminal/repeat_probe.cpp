#include "platform/terminal/repeat_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/fd_write.h"

namespace bm {

namespace {

constexpr int kNothingRepeated = 3, kAsciiRepeated = 5, kAllRepeated = 6;

TerminalAbilities abilitiesOfColumn(int column) {
    if (column == kAllRepeated) return {true, true, false};
    if (column == kAsciiRepeated) return {true, false, true};
    return {};  // kNothingRepeated, or an answer no terminal that honours REP gives
}

}  // namespace

std::optional<ProbeAnswer> readProbeAnswer(std::string_view received) {
    constexpr std::string_view kIntroducer = "\x1b[2;";
    for (std::size_t at = received.find(kIntroducer); at != std::string_view::npos;
         at = received.find(kIntroducer, at + 1)) {
        std::size_t end = at + kIntroducer.size();
        int column = 0;
        while (end < received.size() && end - at - kIntroducer.size() < 3 && received[end] >= '0' && received[end] <= '9') {
            column = column * 10 + (received[end++] - '0');
        }
        if (end == at + kIntroducer.size() || end >= received.size() || received[end] != 'R') continue;
        std::string unread(received.substr(0, at));
        unread += received.substr(end + 1);
        return ProbeAnswer{abilitiesOfColumn(column), std::move(unread)};
    }
    return std::nullopt;
}

TerminalAbilities probeTerminal(int in, int out, std::chrono::milliseconds patience, std::string& unread) {
    using Clock = std::chrono::steady_clock;
    writeAll(out, kRepeatProbe);
    const auto end = Clock::now() + patience;
    std::string received;
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        pollfd ready{in, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        const int polled = ::poll(&ready, 1, static_cast<int>(left) + 1);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0 || !(ready.revents & POLLIN)) break;
        char bytes[256];
        const ssize_t n = ::read(in, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;  // the end of input: the main loop finds it again
        received.append(bytes, static_cast<std::size_t>(n));
        if (auto answer = readProbeAnswer(received)) {
            unread = std::move(answer->unread);
            return answer->abilities;
        }
    }
    unread = std::move(received);
    return {};
}

}  // namespace bm

#include "platform/terminal/repeat_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/terminal/fd_write.h"

namespace bm {

namespace {

// The cursor's column after the probe: 6 when REP repeated every glyph, 5 when only ASCII.
constexpr int kAsciiRepeated = 5, kAllRepeated = 6;
constexpr int kScreenId = 83, kTmuxId = 84;
constexpr std::size_t kLongestAnswer = 32;

TerminalAbilities abilitiesOfColumn(int column) {
    if (column == kAllRepeated) return {true, true, false};
    if (column == kAsciiRepeated) return {true, false, true};
    return {};  // column 3, nothing repeated, or an answer no terminal that honours REP gives
}

// One control sequence the terminal sent: CSI, an optional private marker, numbers, final.
struct Answer {
    char marker = 0;
    int first = -1;   // the first number; -1 when there is none
    int second = -1;  // the second number
    char final = 0;
    std::size_t length = 0;
};

std::optional<Answer> answerAt(std::string_view bytes) {
    if (bytes.size() < 3 || bytes[0] != '\x1b' || bytes[1] != '[') return std::nullopt;
    Answer answer;
    std::size_t at = 2;
    if (bytes[at] == '?' || bytes[at] == '>') answer.marker = bytes[at++];
    int index = 0;  // which number is being read: the first, the second, or a later one
    for (; at < bytes.size() && at < kLongestAnswer; ++at) {
        const char c = bytes[at];
        if (c == ';') {
            ++index;
        } else if (c >= '0' && c <= '9') {
            int* number = index == 0 ? &answer.first : index == 1 ? &answer.second : nullptr;
            if (number && *number < 100000) *number = std::max(*number, 0) * 10 + (c - '0');
        } else {
            break;
        }
    }
    if (at >= bytes.size() || bytes[at] < 0x40 || bytes[at] > 0x7e) return std::nullopt;
    answer.final = bytes[at];
    answer.length = at + 1;
    return answer;
}

// Reads the answers out of `received`; true once the primary device attributes have come.
bool readAnswers(std::string_view received, ProbeAnswer& result) {
    bool complete = false;
    for (std::size_t at = 0; at < received.size();) {
        const auto answer = received[at] == '\x1b' ? answerAt(received.substr(at)) : std::nullopt;
        if (!answer || complete) {
            result.unread += received[at++];
            continue;
        }
        if (answer->marker == 0 && answer->final == 'R' && answer->first == 2) {
            result.abilities = abilitiesOfColumn(answer->second);
        } else if (answer->marker == '>' && answer->final == 'c') {
            result.emulator = answer->first == kScreenId ? Emulator::Screen
                              : answer->first == kTmuxId ? Emulator::Tmux
                                                         : Emulator::Unknown;
        } else if (answer->marker == '?' && answer->final == 'c') {
            complete = true;
        } else {
            result.unread += received.substr(at, answer->length);
        }
        at += answer->length;
    }
    return complete;
}

}  // namespace

std::optional<ProbeAnswer> readProbeAnswer(std::string_view received) {
    ProbeAnswer result;
    if (!readAnswers(received, result)) return std::nullopt;
    return result;
}

ProbeAnswer readPartialAnswer(std::string_view received) {
    ProbeAnswer result;
    readAnswers(received, result);
    return result;
}

ProbeAnswer probeTerminal(int in, int out, std::chrono::milliseconds patience, std::string_view probe) {
    using Clock = std::chrono::steady_clock;
    writeAll(out, probe);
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
        if (auto answer = readProbeAnswer(received)) return std::move(*answer);
    }
    return readPartialAnswer(received);
}

}  // namespace bm

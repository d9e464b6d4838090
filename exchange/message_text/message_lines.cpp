#include "exchange/message_text/message_lines.h"

#include <algorithm>
#include <vector>

#include "platform/text/stable_hash.h"
#include "store/message_record.h"

namespace bm {

namespace {

constexpr std::string_view kBreak = "\r\n";

// Where each line of the text starts, and one past the end of the last line.
std::vector<std::size_t> lineStarts(std::string_view text) {
    std::vector<std::size_t> starts{0};
    for (std::size_t at = text.find(kBreak); at != std::string_view::npos; at = text.find(kBreak, at + kBreak.size())) {
        starts.push_back(at + kBreak.size());
    }
    return starts;
}

// The end of line `index` (before its break) of a text with these starts.
std::size_t lineEnd(std::string_view text, const std::vector<std::size_t>& starts, std::size_t index) {
    return index + 1 < starts.size() ? starts[index + 1] - kBreak.size() : text.size();
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace

LineBlock lineBlockOf(std::string_view text) { return {stableHash(text), lineStarts(text).size()}; }

std::optional<LineSpan> findBlock(std::string_view message, const LineBlock& block) {
    const std::vector<std::size_t> starts = lineStarts(message);
    if (block.lines == 0 || block.lines > starts.size()) return std::nullopt;
    for (std::size_t first = starts.size() - block.lines + 1; first-- > 0;) {
        const LineSpan span{starts[first], lineEnd(message, starts, first + block.lines - 1)};
        if (stableHash(message.substr(span.begin, span.end - span.begin)) == block.hash) return span;
    }
    return std::nullopt;
}

bool holdsLines(std::string_view message, std::string_view lines) {
    if (lines.empty()) return false;
    if (findBlock(message, lineBlockOf(lines))) return true;
    // Only the message's last lines can have lost their end to the record.
    for (const std::size_t start : lineStarts(message)) {
        const std::string_view rest = message.substr(start);
        if (rest.empty()) continue;
        if (rest == withoutTrailingBlanks(lines)) return true;
        if (message.size() >= kTextLength && lines.starts_with(rest)) return true;
    }
    return false;
}

void replaceLines(std::string& message, const LineSpan& span, std::string_view lines) {
    if (!lines.empty()) {
        message.replace(span.begin, span.end - span.begin, lines);
        return;
    }
    // The lines go with the break before them, or, for the first lines, the break after them.
    if (span.begin >= kBreak.size()) {
        message.erase(span.begin - kBreak.size(), span.end - span.begin + kBreak.size());
    } else {
        message.erase(span.begin, std::min(message.size(), span.end + kBreak.size()) - span.begin);
    }
}

}  // namespace bm

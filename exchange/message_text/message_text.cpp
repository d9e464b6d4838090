#include "exchange/message_text/message_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text/cp437.h"
#include "store/message_record.h"

namespace bm {

namespace {

// The text with each line break (CR LF, a lone CR or a lone LF) written as `lineBreak`.
std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        result.append(text.substr(at, end - at));
        if (end == text.size()) break;
        result += lineBreak;
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return result;
}

// Where the run of printable ASCII from `at` ends, to within the last 8 bytes of it: eight
// bytes are checked at once, none below 0x20 and none from 0x7F on.
std::size_t printableAsciiRun(std::string_view text, std::size_t at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighBits = 0x8080808080808080;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, text.data() + at, 8);
        const std::uint64_t belowBlank = (eight - 0x20 * kOnes) & ~eight;
        const std::uint64_t fromDelete = (eight + 0x01 * kOnes) | eight;
        if ((belowBlank | fromDelete) & kHighBits) break;
    }
    return at;
}

// Takes out the blank that a dropped character leaves doubled, or at the start or end of a
// line: "a \u2603 b" becomes "a b", "\u2603 a" "a".
void closeGaps(Cp437Text& text) {
    std::string& bytes = text.bytes;
    std::size_t previous = std::string::npos;
    for (auto at = text.droppedAt.rbegin(); at != text.droppedAt.rend(); ++at) {
        const std::size_t p = *at;
        if (p == previous) continue;
        previous = p;
        const bool lineStarts = p == 0 || bytes[p - 1] == '\n';
        const bool lineEnds = p == bytes.size() || bytes[p] == '\r';
        const bool blankAfter = p < bytes.size() && bytes[p] == ' ';
        if (!lineStarts && bytes[p - 1] == ' ' && (blankAfter || lineEnds)) {
            bytes.erase(p - 1, 1);
        } else if (lineStarts && blankAfter) {
            bytes.erase(p, 1);
        }
    }
}

}  // namespace

Cp437Text storedText(std::string_view utf8) {
    Cp437Text text = utf8ToCp437(withLineBreaks(utf8, "\r\n"));
    closeGaps(text);
    return text;
}

std::string shownText(std::string_view cp437, std::string_view lineBreak) {
    std::string utf8;
    utf8.reserve(cp437.size() + cp437.size() / 4);
    appendShownText(utf8, cp437, lineBreak);
    return utf8;
}

void appendShownText(std::string& utf8, std::string_view cp437, std::string_view lineBreak) {
    // Printable ASCII and tabs stand for themselves, copied a run at a time; line breaks and
    // the other bytes are taken one by one.
    const auto asItIs = [](char c) { return static_cast<unsigned char>(c - 0x20) < 0x5F || c == '\t'; };
    for (std::size_t at = 0; at < cp437.size();) {
        std::size_t end = printableAsciiRun(cp437, at);
        while (end < cp437.size() && asItIs(cp437[end])) ++end;
        utf8.append(cp437.data() + at, end - at);
        if (end == cp437.size()) return;
        const char c = cp437[end];
        at = end + 1;
        if (c == '\r' || c == '\n') {
            utf8 += lineBreak;
            if (c == '\r' && at < cp437.size() && cp437[at] == '\n') ++at;
        } else {
            utf8 += cp437GlyphUtf8(static_cast<std::uint8_t>(c));
        }
    }
}

std::size_t cutToTextField(std::string& text) {
    if (text.size() <= kTextLength) return 0;
    const std::size_t lost = text.size() - kTextLength;
    text.resize(kTextLength);
    return lost;
}

}  // namespace bm

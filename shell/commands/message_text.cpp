#include "shell/commands/message_text.h"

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
    return cp437ToUtf8(withLineBreaks(cp437, lineBreak));
}

std::size_t cutToTextField(std::string& text) {
    if (text.size() <= kTextLength) return 0;
    const std::size_t lost = text.size() - kTextLength;
    text.resize(kTextLength);
    return lost;
}

}  // namespace bm

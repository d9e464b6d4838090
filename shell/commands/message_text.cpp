#include "shell/commands/message_text.h"

#include <utf8proc.h>

#include "platform/terminal/cp437.h"
#include "store/message_record.h"

namespace bm {

namespace {

bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

// The length of the line break at the front of `text` (CR LF counts as one break).
std::size_t lineBreakLength(std::string_view text) { return text.starts_with("\r\n") ? 2 : 1; }

}  // namespace

StoredText storedText(std::string_view utf8) {
    StoredText result;
    while (!utf8.empty()) {
        if (isLineBreak(utf8.front())) {
            result.bytes += "\r\n";
            utf8.remove_prefix(lineBreakLength(utf8));
            continue;
        }
        utf8proc_int32_t codePoint = 0;
        const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                                             static_cast<utf8proc_ssize_t>(utf8.size()), &codePoint);
        if (length < 1) {
            ++result.invalidBytes;
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(static_cast<std::size_t>(length));
        if (const auto byte = cp437FromCodePoint(static_cast<char32_t>(codePoint))) {
            result.bytes += static_cast<char>(*byte);
        } else {
            result.dropped += static_cast<char32_t>(codePoint);
        }
    }
    return result;
}

std::string shownText(std::string_view cp437) {
    std::string result;
    result.reserve(cp437.size());
    while (!cp437.empty()) {
        if (isLineBreak(cp437.front())) {
            result += '\n';
            cp437.remove_prefix(lineBreakLength(cp437));
            continue;
        }
        result += cp437GlyphUtf8(static_cast<std::uint8_t>(cp437.front()));
        cp437.remove_prefix(1);
    }
    return result;
}

std::size_t cutToTextField(std::string& text) {
    if (text.size() <= kTextLength) return 0;
    const std::size_t lost = text.size() - kTextLength;
    text.resize(kTextLength);
    return lost;
}

std::string utf8Of(char32_t character) {
    utf8proc_uint8_t bytes[4];
    const utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes);
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)};
}

}  // namespace bm

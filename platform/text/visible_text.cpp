#include "platform/text/visible_text.h"

#include "platform/text/utf8_reader.h"

namespace bm {

namespace {

// "\x1b" for a byte or a control below U+0100, "\u202e" for a code point above.
void appendEscape(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += value > 0xFF ? "\\u" : "\\x";
    for (int shift = value > 0xFF ? 12 : 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The bidirectional formatting characters: marks, embeddings, overrides and isolates, which
// make a terminal show what follows them in another order than it is.
bool isBidiFormatting(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string visibleText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Step step = readUtf8(utf8);
        if (step.kind != Utf8Step::Kind::Complete) {
            appendEscape(out, static_cast<unsigned char>(utf8.front()));
            utf8.remove_prefix(1);
            continue;
        }
        if (isControl(step.codePoint) || isBidiFormatting(step.codePoint)) {
            appendEscape(out, static_cast<unsigned>(step.codePoint));
        } else {
            out.append(utf8.substr(0, step.length));
        }
        utf8.remove_prefix(step.length);
    }
    return out;
}

}  // namespace bm

#include "platform/text/visible_text.h"

#include "platform/text/utf8_reader.h"

namespace bm {

namespace {

void appendEscape(std::string& out, unsigned value) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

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
        if (isControl(step.codePoint)) {
            appendEscape(out, static_cast<unsigned>(step.codePoint));
        } else {
            out.append(utf8.substr(0, step.length));
        }
        utf8.remove_prefix(step.length);
    }
    return out;
}

}  // namespace bm

#include "platform/text/cp437_text.h"

#include "platform/text/cp437.h"
#include "platform/text/nfc.h"
#include "platform/text/typographic_forms.h"
#include "platform/text/utf8_reader.h"

namespace bm {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// The text with every ill-formed byte (and an unfinished character at the end) replaced by
// U+FFFD, which no table maps, so it is dropped in its place among the other characters.
std::string wellFormed(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const Utf8Step step = readUtf8(utf8.substr(position));
        if (step.kind == Utf8Step::Kind::Complete) {
            text += utf8.substr(position, step.length);
            position += step.length;
        } else {
            text += kReplacementUtf8;
            position = step.kind == Utf8Step::Kind::Incomplete ? utf8.size() : position + step.length;
        }
    }
    return text;
}

void appendCp437(char32_t c, Cp437Text& result) {
    if (c < 0x80) {
        result.bytes += static_cast<char>(c);
    } else if (const auto form = typographicForm(c)) {
        result.bytes += *form;
    } else if (const auto byte = cp437FromCodePoint(c)) {
        result.bytes += static_cast<char>(*byte);
    } else {
        result.dropped += c;
    }
}

}  // namespace

Cp437Text utf8ToCp437(std::string_view utf8) {
    const std::string normal = nfc(wellFormed(utf8));
    Cp437Text result;
    result.bytes.reserve(normal.size());
    for (std::size_t position = 0; position < normal.size();) {
        const Utf8Step step = readUtf8(std::string_view(normal).substr(position));
        appendCp437(step.codePoint, result);
        position += step.length;
    }
    return result;
}

std::string cp437ToUtf8(std::string_view cp437) {
    std::string utf8;
    utf8.reserve(cp437.size());
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += cp437GlyphUtf8(byte);
        }
    }
    return utf8;
}

}  // namespace bm

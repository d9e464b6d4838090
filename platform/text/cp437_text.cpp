#include "platform/text/cp437_text.h"

#include <algorithm>

#include "platform/text/cp437.h"
#include "platform/text/nfc.h"
#include "platform/text/typographic_forms.h"
#include "platform/text/utf8_reader.h"

namespace bm {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

bool isLayoutControl(char32_t c) { return c == '\t' || c == '\n' || c == '\r'; }
// The ASCII characters that are text: the printable ones and those that lay it out.
bool isAsciiText(char32_t c) { return (c >= 0x20 && c < 0x7F) || isLayoutControl(c); }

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
    if (isAsciiText(c)) {
        result.bytes += static_cast<char>(c);
    } else if (const auto form = typographicForm(c)) {
        result.bytes += *form;
    } else if (const auto byte = cp437FromCodePoint(c)) {
        result.bytes += static_cast<char>(*byte);
    } else {
        result.dropped += c;
        result.droppedAt.push_back(result.bytes.size());
    }
}

}  // namespace

Cp437Text utf8ToCp437(std::string_view utf8) {
    // ASCII text is already in NFC, and each of its characters is its own CP437 byte.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return isAsciiText(static_cast<unsigned char>(c)); })) {
        return {std::string(utf8), {}, {}};
    }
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

bool droppedLetters(const Cp437Text& text) { return std::ranges::any_of(text.dropped, isLetter); }

std::string cp437ToUtf8(std::string_view cp437) {
    // Printable ASCII and the layout controls stand for themselves: copied a run at a time.
    const auto asItIs = [](char c) { return (c >= 0x20 && c < 0x7F) || isLayoutControl(static_cast<unsigned char>(c)); };
    std::string utf8;
    utf8.reserve(cp437.size());
    for (std::size_t at = 0; at < cp437.size();) {
        std::size_t end = at;
        while (end < cp437.size() && asItIs(cp437[end])) ++end;
        utf8.append(cp437.substr(at, end - at));
        if (end == cp437.size()) break;
        utf8 += cp437GlyphUtf8(static_cast<std::uint8_t>(cp437[end]));
        at = end + 1;
    }
    return utf8;
}

}  // namespace bm

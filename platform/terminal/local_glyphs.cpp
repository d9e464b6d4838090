/*
 * Fits CP437 output and typed input to the character set of the locale, by way of iconv.
 * LocalGlyphs builds its table once: a byte gets its form in that set, then a line-drawing form,
 * and the nearest ASCII when it has neither. plainText reads the same strings but cannot use line
 * drawing. InputCharset converts the other way and carries state between reads, so one object has
 * to see the bytes of a stream in order.
 */
#include "platform/terminal/local_glyphs.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>

#include "platform/text/cp437.h"
#include "platform/text/cp437_ascii.h"

namespace bm {

namespace {

// The DEC special graphics byte of each CP437 line, corner, shade and block: double and
// mixed lines as single ones, every shade and block as the checkerboard but the full block,
// whose nearest form (the scroll bar's thumb over its checkered track) is ASCII.
constexpr std::array<char, 256> decGraphics() {
    std::array<char, 256> bytes{};
    const auto put = [&](std::initializer_list<int> glyphs, char dec) {
        for (const int glyph : glyphs) bytes[static_cast<std::size_t>(glyph)] = dec;
    };
    put({196, 205}, 'q');                 // ─ ═
    put({179, 186}, 'x');                 // │ ║
    put({218, 201, 213, 214}, 'l');       // ┌ ╔ ╒ ╓
    put({191, 187, 184, 183}, 'k');       // ┐ ╗ ╕ ╖
    put({192, 200, 212, 211}, 'm');       // └ ╚ ╘ ╙
    put({217, 188, 190, 189}, 'j');       // ┘ ╝ ╛ ╜
    put({195, 204, 198, 199}, 't');       // ├ ╠ ╞ ╟
    put({180, 185, 181, 182}, 'u');       // ┤ ╣ ╡ ╢
    put({194, 203, 209, 210}, 'w');       // ┬ ╦ ╤ ╥
    put({193, 202, 207, 208}, 'v');       // ┴ ╩ ╧ ╨
    put({197, 206, 216, 215}, 'n');       // ┼ ╬ ╪ ╫
    put({176, 177, 178, 220, 221, 222, 223}, 'a');  // ░ ▒ ▓ ▄ ▌ ▐ ▀
    put({248}, 'f');  // °
    put({241}, 'g');  // ±
    put({243}, 'y');  // ≤
    put({242}, 'z');  // ≥
    put({227}, '{');  // π
    put({156}, '}');  // £
    put({250}, '~');  // ·
    put({4}, '`');    // ♦
    return bytes;
}

// LocalGlyphs keeps views into this table, which static storage keeps valid; 0 marks a byte
// without a line-drawing form.
constexpr std::array<char, 256> kDecGraphics = decGraphics();

// Bytes 0x80 to 0x9F count too, since a terminal may take them as C1 controls. KOI8-R has ─ at
// 0x80, so there the line is left to its DEC form.
bool hasControlByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f);
    });
}

// The UTF-8 text in the set, or nothing where the set lacks a character of it.
std::string converted(iconv_t converter, std::string_view utf8) {
    if (converter == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in(utf8);
    char out[16];
    char* inAt = in.data();
    char* outAt = out;
    std::size_t inLeft = in.size(), outLeft = sizeof out;
    // Puts the converter back in its initial shift state, which a glyph that failed before this
    // one may have left.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // The second call, without input, writes the sequence a stateful set needs to return to its
    // initial state. A result longer than the 16 bytes also counts as lacking.
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(converter, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
        return {};
    }
    return std::string(out, static_cast<std::size_t>(outAt - out));
}

}  // namespace

bool isUtf8Charset(std::string_view codeset) {
    std::string folded;
    for (const char c : codeset) {
        if (c != '-' && c != '_') folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return folded == "UTF8";
}

std::string localeCharset() {
    // Read with the environment's LC_CTYPE in effect, then the program's own put back: the
    // rest of the program keeps reading bytes as the C locale does.
    const char* current = ::setlocale(LC_CTYPE, nullptr);
    // A copy, because a later setlocale may overwrite the string behind the returned pointer.
    const std::string before = current != nullptr ? current : "C";
    std::string codeset = ::setlocale(LC_CTYPE, "") != nullptr ? ::nl_langinfo(CODESET) : "ANSI_X3.4-1968";
    ::setlocale(LC_CTYPE, before.c_str());
    return codeset;
}

LocalGlyphs::LocalGlyphs(const std::string& codeset, const TerminalAbilities& abilities) {
    const iconv_t converter = iconv_open(codeset.c_str(), "UTF-8");
    const bool repeatable = abilities.repeatAscii || abilities.repeatAny;
    for (int ch = 0; ch < 256; ++ch) {
        const auto byte = static_cast<std::uint8_t>(ch);
        std::string& text = inSet_[byte];
        text = byte == 0 ? " " : converted(converter, cp437GlyphUtf8(byte));
        if (hasControlByte(text)) text.clear();
        GlyphForms& forms = forms_[byte];
        const char dec = kDecGraphics[byte];
        if (!text.empty()) {
            // The form views the string in inSet_, so that string must stay unchanged from here
            // on.
            forms.forms[forms.count++] = {text, CharacterSet::Text, text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x7f
                                                                        ? abilities.repeatAscii
                                                                        : abilities.repeatAny};
        }
        if (dec != 0 || text == " ") {
            forms.forms[forms.count++] = {std::string_view(dec != 0 ? &kDecGraphics[byte] : " ", 1),
                                          CharacterSet::Lines, repeatable};
        }
        // No form views text yet, so it can still be replaced; plainText then finds the ASCII here
        // as well.
        if (forms.count == 0) {
            text = std::string(1, cp437NearestAscii(byte));
            forms.forms[forms.count++] = {text, CharacterSet::Text, abilities.repeatAscii};
        }
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
}

std::string LocalGlyphs::plainText(std::string_view cp437) const {
    std::string text;
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        // An empty entry is a glyph with a line-drawing form alone: ─ under ISO-8859-1 comes out
        // as its nearest ASCII.
        text += inSet_[byte].empty() ? std::string(1, cp437NearestAscii(byte)) : inSet_[byte];
    }
    return text;
}

InputCharset::InputCharset(const std::string& codeset) {
    // A failed open gives -1, which makes toUtf8 pass the bytes through unchanged.
    if (!isUtf8Charset(codeset)) converter_ = iconv_open("UTF-8", codeset.c_str());
}

InputCharset::~InputCharset() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
}

std::string InputCharset::toUtf8(std::string_view bytes) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
    std::string in = carry_ + std::string(bytes);
    carry_.clear();
    std::string out;
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outAt = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter_, &inAt, &inLeft, &outAt, &outLeft);
        // Output is kept before the result is judged: a full buffer (E2BIG) or a bad byte can
        // still have converted characters in front of it.
        out.append(buffer, static_cast<std::size_t>(outAt - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL) {  // the rest of a character comes with the next read
            // In EUC-JP あ is A4 A2: if a read ends after A4, that byte waits here and goes in
            // front of the next read's A2.
            carry_.assign(inAt, inLeft);
            break;
        }
        ++inAt;  // a byte no character of the set begins with: dropped
        --inLeft;
    }
    return out;
}

}  // namespace bm

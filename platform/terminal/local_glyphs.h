#pragma once
// A terminal whose character set (the locale's) is not UTF-8: each CP437 glyph is written in
// that set where it has the glyph (through iconv), else in DEC line drawing (lines, corners,
// shades and blocks, the scroll bar's track and thumb) or in its nearest ASCII form (arrows,
// the deleted mark). No glyph is a byte an 8-bit terminal reads as a C1 control (0x80-0x9F).
// What the terminal sends is read from that set into UTF-8 for the key decoder.

#include <iconv.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/terminal/frame_pieces.h"

namespace bm {

// True when the character set named (as nl_langinfo(CODESET) names it) is UTF-8.
bool isUtf8Charset(std::string_view codeset);

// The character set of the locale the environment chooses (LC_ALL, LC_CTYPE, LANG); that of
// the C locale where the one chosen is not there.
std::string localeCharset();

class LocalGlyphs {
public:
    // The forms of every glyph in `codeset` on a terminal with these abilities (REP; line
    // drawing is taken to be there).
    LocalGlyphs(const std::string& codeset, const TerminalAbilities& abilities);
    LocalGlyphs(const LocalGlyphs&) = delete;
    LocalGlyphs& operator=(const LocalGlyphs&) = delete;

    const std::array<GlyphForms, 256>& forms() const { return forms_; }
    // A CP437 line in the set, without line drawing (for the shell's screen after the end).
    std::string plainText(std::string_view cp437) const;

private:
    std::array<std::string, 256> inSet_;  // each glyph in the set; empty where the set lacks it
    std::array<GlyphForms, 256> forms_;
};

// Input in the set, read into UTF-8. A character cut in two by a read waits for its rest.
class InputCharset {
public:
    explicit InputCharset(const std::string& codeset);  // UTF-8: bytes pass as they are
    ~InputCharset();
    InputCharset(const InputCharset&) = delete;
    InputCharset& operator=(const InputCharset&) = delete;

    std::string toUtf8(std::string_view bytes);

private:
    iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
    std::string carry_;  // the start of a character whose rest has not come
};

}  // namespace bm

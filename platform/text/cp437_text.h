#pragma once
// Text between UTF-8 (what terminals, pipes and other calendars speak) and CP437 (what the
// message file and the screen hold).
//
// UTF-8 to CP437: the text is first normalised to NFC, so a letter followed by a combining
// accent becomes the accented letter CP437 has; then each typographic character CP437 lacks
// takes its nearest form (typographic_forms.h); then every character with a CP437 byte takes
// it. Printable ASCII, tab, CR and LF stay as they are (line breaks are the caller's). What
// is left has no form in text, other control characters among it: it is dropped, and the
// result names it.

#include <string>
#include <string_view>
#include <vector>

namespace bm {

// A run of letters written in Latin before the text took CP437 (exchange/latin), in UTF-8.
struct Transliteration {
    std::string from;
    std::string to;
    bool operator==(const Transliteration&) const = default;
};

struct Cp437Text {
    std::string bytes;      // the text in CP437
    std::u32string dropped;  // the characters left out, in order; U+FFFD for each byte that was not UTF-8
    std::vector<std::size_t> droppedAt;  // where in `bytes` each of them stood
    std::vector<Transliteration> transliterated = {};  // runs written in Latin first, in order
};

// True when a letter (of any script) is among what was dropped: text that the helper with
// ICU would have written in Latin.
bool droppedLetters(const Cp437Text& text);

Cp437Text utf8ToCp437(std::string_view utf8);

// CP437 text as UTF-8: tab, CR and LF as themselves, every other byte as the character the
// screen shows for it, so no control character of a stored text reaches a terminal.
std::string cp437ToUtf8(std::string_view cp437);

}  // namespace bm

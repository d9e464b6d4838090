#include "platform/text/typographic_forms.h"

#include <algorithm>
#include <array>

namespace bm {

namespace {

// Sorted by character, so a lookup is a binary search. "\xF9" is CP437's bullet operator.
constexpr std::array kForms = {
    TypographicForm{U'\u00A0', " "},     // no-break space (CP437 has it at 255, but it reads as a blank)
    TypographicForm{U'\u2000', " "},     // en quad
    TypographicForm{U'\u2001', " "},     // em quad
    TypographicForm{U'\u2002', " "},     // en space
    TypographicForm{U'\u2003', " "},     // em space
    TypographicForm{U'\u2004', " "},     // three-per-em space
    TypographicForm{U'\u2005', " "},     // four-per-em space
    TypographicForm{U'\u2006', " "},     // six-per-em space
    TypographicForm{U'\u2007', " "},     // figure space
    TypographicForm{U'\u2008', " "},     // punctuation space
    TypographicForm{U'\u2009', " "},     // thin space
    TypographicForm{U'\u200A', " "},     // hair space
    TypographicForm{U'\u2010', "-"},     // hyphen
    TypographicForm{U'\u2011', "-"},     // non-breaking hyphen
    TypographicForm{U'\u2012', "-"},     // figure dash
    TypographicForm{U'\u2013', "-"},     // en dash
    TypographicForm{U'\u2014', "-"},     // em dash
    TypographicForm{U'\u2015', "-"},     // horizontal bar
    TypographicForm{U'\u2018', "'"},     // left single quotation mark
    TypographicForm{U'\u2019', "'"},     // right single quotation mark
    TypographicForm{U'\u201A', "'"},     // single low-9 quotation mark
    TypographicForm{U'\u201B', "'"},     // single high-reversed-9 quotation mark
    TypographicForm{U'\u201C', "\""},    // left double quotation mark
    TypographicForm{U'\u201D', "\""},    // right double quotation mark
    TypographicForm{U'\u201E', "\""},    // double low-9 quotation mark
    TypographicForm{U'\u201F', "\""},    // double high-reversed-9 quotation mark
    TypographicForm{U'\u2022', "\xF9"},  // bullet
    TypographicForm{U'\u2026', "..."},   // horizontal ellipsis
    TypographicForm{U'\u202F', " "},     // narrow no-break space
    TypographicForm{U'\u2032', "'"},     // prime
    TypographicForm{U'\u2033', "\""},    // double prime
    TypographicForm{U'\u205F', " "},     // medium mathematical space
    TypographicForm{U'\u2212', "-"},     // minus sign
    TypographicForm{U'\u3000', " "},     // ideographic space
};

static_assert(std::is_sorted(kForms.begin(), kForms.end(),
                             [](const TypographicForm& a, const TypographicForm& b) { return a.character < b.character; }));

}  // namespace

std::span<const TypographicForm> typographicForms() { return kForms; }

std::optional<std::string_view> typographicForm(char32_t character) {
    const auto* found = std::lower_bound(kForms.begin(), kForms.end(), character,
                                         [](const TypographicForm& form, char32_t c) { return form.character < c; });
    if (found == kForms.end() || found->character != character) return std::nullopt;
    return found->cp437;
}

}  // namespace bm

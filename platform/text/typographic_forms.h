#pragma once
// The nearest CP437 form of typographic characters that code page 437 lacks: curly quotes,
// primes, dashes, the ellipsis, the bullet and the many kinds of space.

#include <optional>
#include <span>
#include <string_view>

namespace bm {

struct TypographicForm {
    char32_t character;
    std::string_view cp437;  // what stands for it in the text
};

// Every entry of the table, in code point order.
std::span<const TypographicForm> typographicForms();
// The form of one character, or nothing when the table has none.
std::optional<std::string_view> typographicForm(char32_t character);

}  // namespace bm

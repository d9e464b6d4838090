#pragma once
// Unicode normalisation form C and the letters, by utf8proc.

#include <string>
#include <string_view>

namespace bm {

// The NFC form of well-formed UTF-8 (callers replace ill-formed bytes first). A failure to
// get memory is run-time error 7.
std::string nfc(std::string_view wellFormedUtf8);
// A letter of any script (general category L).
bool isLetter(char32_t codePoint);

}  // namespace bm

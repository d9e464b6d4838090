#pragma once
// Reads one UTF-8 character from the front of a byte string that may still be arriving.

#include <cstddef>
#include <string_view>

namespace bm {

struct Utf8Step {
    enum class Kind { Complete, Incomplete, Invalid };
    Kind kind = Kind::Invalid;
    char32_t codePoint = 0;
    std::size_t length = 1;  // bytes taken; for Invalid, the one bad byte to skip
};

// The character at the front of `bytes` (which must not be empty). Incomplete when the
// bytes so far are a valid start; Invalid for bytes no well-formed character begins with.
Utf8Step readUtf8(std::string_view bytes);

}  // namespace bm

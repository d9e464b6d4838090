#pragma once
// Writes one character as UTF-8.

#include <array>
#include <cstddef>
#include <string>

namespace bm {

struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::size_t length = 0;
};

// The UTF-8 form of a code point (a valid Unicode scalar value); constexpr so that tables
// of glyphs can be encoded at compile time.
constexpr Utf8Bytes utf8Bytes(char32_t c) {
    Utf8Bytes u;
    if (c < 0x80) {
        u.bytes[0] = static_cast<char>(c);
        u.length = 1;
    } else if (c < 0x800) {
        u.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        u.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        u.length = 2;
    } else if (c < 0x10000) {
        u.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        u.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        u.length = 3;
    } else {
        u.bytes[0] = static_cast<char>(0xF0 | (c >> 18));
        u.bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        u.bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        u.bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
        u.length = 4;
    }
    return u;
}

inline std::string utf8Of(char32_t c) {
    const Utf8Bytes u = utf8Bytes(c);
    return {u.bytes.data(), u.length};
}

}  // namespace bm

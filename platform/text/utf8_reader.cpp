/*
 * Decodes one character: the lead byte fixes the length, the first payload bits and the range of
 * the second byte, then each following byte adds six bits.
 */
#include "platform/text/utf8_reader.h"

namespace bm {

Utf8Step readUtf8(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {Utf8Step::Kind::Complete, lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // The bytes before this point have passed their range checks, so a bad byte gives Invalid
        // even when the text ends right after it.
        if (i >= bytes.size()) return {Utf8Step::Kind::Incomplete, 0, 0};
        const auto next = static_cast<unsigned char>(bytes[i]);
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        // Only the lead byte counts as bad: after E2 41, the 41 is read again as "A".
        if (next < low || next > high) return {};
        // For C3 A9, 3 shifted by six bits joined with 0x29 gives 0xE9, é.
        value = (value << 6) | (next & 0x3F);
    }
    return {Utf8Step::Kind::Complete, value, length};
}

}  // namespace bm

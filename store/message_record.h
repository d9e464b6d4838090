#pragma once
// One 420-byte record of CAL.MSG: a 20-character date key, then a 400-character text.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace bm {

inline constexpr std::size_t kKeyLength = 20;
inline constexpr std::size_t kTextLength = 400;
inline constexpr std::size_t kRecordLength = kKeyLength + kTextLength;
inline constexpr unsigned char kDeletedMark = 254;

struct MessageRecord {
    std::array<char, kRecordLength> bytes{};

    // Writing rule: blanks to the field's length, cut at it.
    static MessageRecord make(std::string_view dateKey, std::string_view text);
    static MessageRecord deleted();
    // Reading rule: the field with its trailing blanks (code 32 only) removed.
    std::string dateKey() const;
    std::string text() const;
    std::string_view rawDateKey() const { return {bytes.data(), kKeyLength}; }
    bool live() const { return static_cast<unsigned char>(bytes[0]) != kDeletedMark; }
};

static_assert(sizeof(MessageRecord) == kRecordLength, "records are read and written as raw bytes");

// The reading rule on a field: trailing blanks (code 32 only) removed.
std::string_view trimBlanks(std::string_view field);

}  // namespace bm

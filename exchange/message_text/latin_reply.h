#pragma once
// What the helper brindlemark-latin answers for a text: the text with its runs of other
// scripts in Latin, then each run as it came and as it went out, all separated by NUL bytes
// (the text it is handed holds none).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp437_text.h"

namespace bm {

// The most the helper is handed: a message's text many times over.
inline constexpr std::size_t kMaxLatinInput = 64 << 10;

struct LatinReply {
    std::string utf8;
    std::vector<Transliteration> runs;
};

std::string latinReplyOf(const LatinReply& reply);
// None when the output is not in that form.
std::optional<LatinReply> readLatinReply(std::string_view output);

}  // namespace bm

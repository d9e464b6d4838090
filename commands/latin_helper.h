#pragma once
// The helper with ICU that writes text of scripts code page 437 does not hold in Latin
// (brindlemark-latin, installed beside brindlemark-ical), run by add and edit so the
// calendar's binary never loads ICU: the text on its standard input, its answer in the form
// of exchange/message_text/latin_reply.h on its standard output, within a bounded time.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/message_text/latin_reply.h"

namespace bm {

// How long the helper may take before it is stopped.
inline constexpr int kLatinHelperMilliseconds = 5000;

struct HelperLatin {
    std::string utf8;
    std::vector<Transliteration> runs;
    std::string failure;  // why the helper gave no text, in words; empty when it did
};

// The helper's answer for the text (which holds no NUL and at most kMaxLatinInput bytes).
HelperLatin latinFromHelper(std::string_view utf8);

}  // namespace bm

#pragma once
// The numeric value of a text, as typed numbers and the day of a date key are read.

#include <string_view>

namespace bm {

// Blanks, tabs, CR and LF skipped anywhere; an optional sign, digits, an optional decimal
// point and fraction; reading stops at the first character that cannot continue the
// number; no number gives 0.
double textToNumber(std::string_view text);

}  // namespace bm

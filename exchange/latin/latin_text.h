#pragma once
// Text in a script code page 437 does not hold, written in Latin letters.
//
// A run is a stretch of one line whose letters all belong to one script other than Latin
// (Greek, Cyrillic, Hebrew, Han, ...), with the blanks, digits and marks between them; a
// Latin letter, a letter of another script or a line break ends it. A run with a letter
// that has no form in code page 437 is written in Latin whole, also the letters it has (so
// "Καλημέρα σε" reads "Kalemera se", not half in Greek), by ICU's Any-Latin and then
// Latin-ASCII, which gives the accents and the letters Latin-ASCII knows their plain form.
// A run whose every letter code page 437 holds stays as it is: α, β, π, Σ, µ in a Latin
// sentence are the symbols they were typed as.

#include <string>
#include <string_view>
#include <vector>

#include "exchange/message_text/latin_reply.h"
#include "exchange/message_text/message_text.h"

namespace bm {

// The text with its runs in Latin, and each run, in order.
LatinReply inLatinWhereCp437Lacks(std::string_view utf8);

// storedText of the text with its runs in Latin; the result names them.
Cp437Text storedTextInLatin(std::string_view utf8);

}  // namespace bm

#pragma once
// What a text lost on its way into the file, told in words for stderr.

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/message_text/message_text.h"

namespace bm {

// "1 character", "2 characters": the count and the word that goes with it.
std::string counted(std::size_t count, std::string_view one, std::string_view many);
// "2 characters without a form in code page 437 dropped (☃ ✓)"; empty when nothing was.
// A byte that was no UTF-8 at all is named as U+FFFD.
std::string droppedReport(const Cp437Text& text);
// "written in Latin: \"Γιορτή της Μαρίας\" as \"Giorte tes Marias\""; empty when nothing was.
std::string transliteratedReport(const Cp437Text& text);
// "12 characters beyond 400 cut"; empty for 0.
std::string cutReport(std::size_t cut);

}  // namespace bm

#pragma once
// The nearest ASCII form of each CP437 glyph, for a terminal whose character set lacks it.

#include <cstdint>

namespace bm {

// Printable ASCII as itself; arrows and triangles as the ASCII arrow heads (^ v < >); the
// small square (the mark of a deleted record) and the full block as '#'; a letter with an accent as the letter
// without it (by Unicode's decomposition); the rest as '?'.
char cp437NearestAscii(std::uint8_t byte);

}  // namespace bm

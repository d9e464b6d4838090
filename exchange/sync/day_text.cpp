/*
 * Cuts and trims a day's text to the form in which sides are compared, and hashes it.
 */
#include "exchange/sync/day_text.h"

#include <algorithm>

#include "platform/text/stable_hash.h"
#include "store/message_record.h"

namespace bm::sync {

std::string storedForm(std::string_view text) {
    // Cutting comes before trimming, so a blank left at the cut goes too.
    return std::string(trimBlanks(text.substr(0, std::min(text.size(), kTextLength))));
}

std::uint64_t textHash(std::string_view text) { return stableHash(text); }

// An empty text has a hash and an absent one has none, which keeps a blank day apart from a
// deleted one.
std::optional<std::uint64_t> dayHash(const SideText& text) {
    if (!text) return std::nullopt;
    return textHash(*text);
}

}  // namespace bm::sync

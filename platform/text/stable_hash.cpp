/*
 * Folds bytes one by one into a running 64-bit state.
 */
#include "platform/text/stable_hash.h"

namespace bm {

std::uint64_t stableHash(std::string_view bytes) { return stableHashOn(kStableHashStart, bytes); }

std::uint64_t stableHashOn(std::uint64_t before, std::string_view bytes) {
    std::uint64_t hash = before;
    for (const char c : bytes) {
        // Without the cast, bytes from 128 up would sign-extend where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace bm

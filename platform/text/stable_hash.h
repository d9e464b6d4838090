#pragma once
// A 64-bit hash (FNV-1a) that gives the same value for the same bytes on every run and
// every build, for names and records kept on disk.

#include <cstdint>
#include <string_view>

namespace bm {

// The hash of no bytes, where a hash taken in pieces starts.
inline constexpr std::uint64_t kStableHashStart = 14695981039346656037ull;

std::uint64_t stableHash(std::string_view bytes);
// The hash of bytes whose first part hashed to `before`, then `bytes`: a text hashed in
// pieces, in order, has the hash of the whole.
std::uint64_t stableHashOn(std::uint64_t before, std::string_view bytes);

}  // namespace bm

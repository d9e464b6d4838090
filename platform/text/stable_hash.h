#pragma once
// A 64-bit hash (FNV-1a) that gives the same value for the same bytes on every run and
// every build, for names and records kept on disk.

#include <cstdint>
#include <string_view>

namespace bm {

std::uint64_t stableHash(std::string_view bytes);

}  // namespace bm

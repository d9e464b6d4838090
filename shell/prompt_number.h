#pragma once
#include <cstdint>
#include <string_view>

#include "platform/console/console.h"

namespace bm {

// Asks on `row` with `prompt` until a typed value, rounded half to even, lies within
// lowest..highest (both included), and returns it. There is no way to cancel.
std::int16_t promptNumber(Console& console, std::string_view prompt, int row, std::int16_t lowest,
                          std::int16_t highest);

}  // namespace bm

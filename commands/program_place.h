#pragma once
// Where a program installed beside this one is: the helpers the calendar's binary runs.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// `relative` taken from this program's folder; none when this program's own path is unknown
// (errno says why).
std::optional<std::string> besideThisProgram(std::string_view relative);

}  // namespace bm

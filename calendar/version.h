#pragma once
// The program's version, as --version, the screens and the iCalendar PRODID name it.

#include <string_view>

namespace bm {

inline constexpr std::string_view kProgramVersion = "1.0";

}  // namespace bm

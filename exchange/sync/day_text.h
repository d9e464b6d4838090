#pragma once
// A day as the sync compares it: the text the message file keeps, and its hash in the state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar_date.h"

namespace bm::sync {

using Day = CalendarDate;
// A day's text on one side; none when that side has nothing for the day.
using SideText = std::optional<std::string>;

// What a record keeps of a text: cut at 400 characters, trailing blanks removed.
std::string storedForm(std::string_view text);
// A stable 64-bit hash (FNV-1a) of a text; the state file keeps it, never the text.
std::uint64_t textHash(std::string_view text);
std::optional<std::uint64_t> dayHash(const SideText& text);

}  // namespace bm::sync

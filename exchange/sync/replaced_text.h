#pragma once
// A text a conflict replaced travels with this program's own event of the day, so that the
// machine whose text it was keeps it aside as well and says so, instead of taking the other
// text in silence at its next sync. It is an X- property of the event, which CalDAV servers,
// vdirsyncer and khal keep; its bytes are written with %XX for all but plain ASCII, so that
// no reader's escaping of text changes them.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/sync/day_text.h"

namespace bm::sync {

inline constexpr const char* kReplacedProperty = "X-BRINDLEMARK-REPLACED";

// The day's own event as a calendar file with the UID `uid`; `replaced` (UTF-8, LF line
// breaks), when given, goes with it.
std::string ownEventCalendar(const Day& day, const std::string& text, const std::string& uid,
                             const std::optional<std::string>& replaced, std::time_t stamp);

// The replaced text the first event of `ics` carries, when it carries one.
std::optional<std::string> replacedTextOf(std::string_view ics);

}  // namespace bm::sync

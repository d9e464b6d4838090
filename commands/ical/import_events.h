#pragma once
// The events of a .ics file into a message file open for writing, with its lock.

#include <ostream>
#include <vector>

#include "exchange/ical/ics_events.h"
#include "store/message_store.h"

namespace bm {

// The largest file import reads: an export of every day of 1899-2099 with full messages
// takes about a quarter of it.
inline constexpr std::size_t kMaxImportFileBytes = 64 << 20;

// Each event's text goes to the days it falls on; the texts of one day are joined, one a
// line, after the day's message unless `replace`, and cut at the field's length. Every day
// is written once, all in one batch. Tells `err` what each event lost; true when any lost
// something.
bool importEvents(MessageStore& store, const std::vector<IcsEvent>& events, bool replace, std::ostream& err);

}  // namespace bm

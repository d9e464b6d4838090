#pragma once
// The events of a .ics file into a message file open for writing, with its lock.

#include <cstddef>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "commands/ical/import_record.h"
#include "exchange/ical/ics_events.h"
#include "store/message_store.h"

namespace bm {

// The largest file import reads: an export of every day of 1899-2099 with full messages
// takes about a quarter of it.
inline constexpr std::size_t kMaxImportFileBytes = 64 << 20;

// Whole days written in one batch: about 0.4 MB of records.
inline constexpr std::size_t kImportDaysPerBatch = 1024;

// The events of one import, in passes: each call hands every event to `take`, the same
// events in the same order each time, and returns false when it finds that they may not be
// (the file changed while it was read).
using EventPasses = std::function<bool(const std::function<void(const IcsEvent&)>& take)>;

// What a first pass over the events found: how many there are and, for each day they land
// on, the last event that lands on it (after which the day's text is whole). A day that an
// earlier import wrote an event's lines on, and that no event of its UID lands on now, is
// one that event's last event of the UID "lands" on too: its old lines go.
struct ImportPlan {
    std::size_t events = 0;
    std::map<CalendarDate, std::size_t> lastEvent;
    bool sameEvents = true;  // the pass found the events as the reader's own first pass did
    ImportRecord earlier;    // what earlier imports wrote
    std::map<UidKey, std::size_t> lastOfUid;                // the last event of each UID it holds
    std::map<UidKey, std::vector<CalendarDate>> daysLeft;  // by UID: the days it left
};

enum class Imported {
    Whole,          // every event as it was read
    WithLosses,     // an event lost something, which `err` was told
    FileChanged,    // the events changed while they were read; nothing is written
};

// Without `replace`, the days each UID of `earlier` left are planned too.
ImportPlan planImport(const EventPasses& events, ImportRecord earlier = {}, bool replace = false);

// Each event's text goes to the days it falls on; the texts of one day are joined, one a
// line, after the day's message unless `replace`, and cut at the field's length. A text the
// day already holds as whole lines is not added again. A text that differs from the lines
// an earlier import wrote for its UID on that day (`plan.earlier`) takes their place, and a
// day its UID left loses them; where those lines are no longer there whole (the user edited
// them), they stay, the new text is added, and `err` is told. `written`, when given, gets
// the record of what this and the earlier imports wrote. Nothing is
// written when the days new to the file do not all fit; then every day is written once, in
// batches of whole days as their last event is read, so that neither the events nor the
// new texts of every day are in memory at once. The batches stand or fall together
// (store/day_batches.h), and fall when the pass that writes them finds the events changed.
// Once all are written, tells `err` what each event lost, in the order of the events.
Imported importEvents(MessageStore& store, const EventPasses& events, const ImportPlan& plan, bool replace,
                      std::ostream& err, std::size_t daysPerBatch = kImportDaysPerBatch,
                      ImportRecord* written = nullptr);
Imported importEvents(MessageStore& store, const std::vector<IcsEvent>& events, bool replace, std::ostream& err,
                      std::size_t daysPerBatch = kImportDaysPerBatch, const ImportRecord& earlier = {});

}  // namespace bm

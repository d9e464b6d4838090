#pragma once
// The three-way decision for one day: the message file's text, the vdir's text and what
// the last sync left on both, giving the day's text on both sides after this sync.

#include <cstdint>
#include <optional>

#include "exchange/sync/day_text.h"

namespace bm::sync {

struct DaySides {
    SideText message;  // the message file's text, in stored form
    SideText events;   // the vdir's events of the day joined one per line, in CP437, not cut
    // The day's event files are exactly those of the last sync, unchanged, so they were not
    // read: their text is the one the last sync left (`events` is then unused).
    bool eventsAsSynced = false;
    std::optional<std::uint64_t> synced;  // hash of the last synced text; none when never synced
};

struct DayOutcome {
    SideText text;                  // the day on both sides after the sync; none: deleted on both
    bool eventsKeptAside = false;  // the vdir's text did not fit beside the message's
    bool joined = false;           // both texts changed: the vdir's appended to the message's
};

// Changed on one side only: that side's text (or deletion) goes across. Changed on both:
// equal texts stay; a change beats a deletion; two texts keep the message's, with the
// vdir's appended on a new line when both fit in a record, otherwise kept aside.
DayOutcome decideDay(const DaySides& sides);

// Which sides this sync rewrites to give the day `text`.
struct DayWrites {
    bool message = false;
    bool events = false;
    bool any() const { return message || events; }
};
DayWrites writesFor(const DaySides& sides, const SideText& text);

// What an interrupted sync had decided for a day, kept until a sync completes.
struct PendingDay {
    std::optional<std::uint64_t> message;  // hash of the message side it started from
    std::optional<std::uint64_t> events;   // hash of the vdir side it started from
    std::optional<std::uint64_t> target;   // hash of the text it was writing to both sides
    bool operator==(const PendingDay&) const = default;
};
PendingDay pendingFor(const DaySides& sides, const SideText& text);

// The sides to decide on after an interrupted sync: a side still as that sync found it,
// or already holding what it wrote, counts as holding what it wrote, and what it wrote
// counts as last synced; a side changed since is taken as it is. When no side shows the
// written text the sides stay as they are and the decision is made again from scratch.
DaySides resumedSides(const DaySides& sides, const PendingDay& pending);

}  // namespace bm::sync

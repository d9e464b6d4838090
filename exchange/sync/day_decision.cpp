/*
 * Tells a change on either side by comparing hashes with the last synced one, so the old text
 * itself is not needed. decideDay settles the day's text; writesFor and pendingFor then take that
 * text together with the sides. After an interrupted sync, resumedSides first adjusts the sides
 * decideDay is given.
 */
#include "exchange/sync/day_decision.h"

#include "store/day_changes.h"

namespace bm::sync {

namespace {

SideText storedEvents(const DaySides& sides) {
    if (!sides.events) return std::nullopt;
    return storedForm(*sides.events);
}

// Events left unread have no text to hash, and the hash of none would pass for a deletion, so the
// synced hash stands in.
std::optional<std::uint64_t> eventsHash(const DaySides& sides) {
    return sides.eventsAsSynced ? sides.synced : dayHash(storedEvents(sides));
}

DayOutcome decideBothChanged(const DaySides& sides) {
    const SideText events = storedEvents(sides);
    if (sides.message == events || !sides.events) return {sides.message};
    if (!sides.message) return {events};
    if (const auto joined = joinedTexts(*sides.message, *sides.events)) return {storedForm(*joined), false, true};
    return {sides.message, true};
}

}  // namespace

DayOutcome decideDay(const DaySides& sides) {
    const bool messageChanged = dayHash(sides.message) != sides.synced;
    const bool eventsChanged = eventsHash(sides) != sides.synced;
    if (messageChanged && eventsChanged) return decideBothChanged(sides);
    if (eventsChanged) return {storedEvents(sides)};
    // Unread events never count as changed, so this returns the message, which is still the synced
    // text if it did not change either.
    return {sides.message};
}

DayWrites writesFor(const DaySides& sides, const SideText& text) {
    return {sides.message != text, eventsHash(sides) != dayHash(text)};
}

PendingDay pendingFor(const DaySides& sides, const SideText& text) {
    return {dayHash(sides.message), eventsHash(sides), dayHash(text)};
}

DaySides resumedSides(const DaySides& sides, const PendingDay& pending) {
    const std::optional<std::uint64_t> messageHash = dayHash(sides.message);
    const std::optional<std::uint64_t> eventHash = eventsHash(sides);
    std::optional<SideText> written;
    // With the message at its old hash 1, the events at 3 and target 3, both sides take the
    // events' text and decideDay sees no change.
    if (messageHash == pending.target) {
        written = sides.message;
    } else if (eventHash == pending.target && !sides.eventsAsSynced) {
        written = storedEvents(sides);
    }
    if (!written) return sides;
    DaySides resumed = sides;
    resumed.synced = pending.target;
    if (messageHash == pending.target || messageHash == pending.message) resumed.message = *written;
    if (eventHash == pending.target || eventHash == pending.events) {
        resumed.events = *written;
        resumed.eventsAsSynced = false;
    }
    return resumed;
}

}  // namespace bm::sync

#pragma once
// What a sync does with each day: the three-way decision on this program's own text (the
// message without the other programs' events it shows, against the own event file), then
// the message the day gets (the own text and every other program's event) and the own event.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/message_days.h"
#include "exchange/sync/day_decision.h"
#include "exchange/sync/state_binding.h"
#include "exchange/sync/vdir_days.h"

namespace bm::sync {

struct Sides {
    MessageDays messages;
    std::map<Day, VdirDay> events;
    VdirNames vdirNames;
    SyncState state;
};

struct DayPlan {
    DaySides sides;                            // the own texts
    DayOutcome outcome;                        // the own text after the sync
    DayWrites writes;                          // `message`: the message file; `events`: the own event file
    SideText message;                          // the day's new message, where `writes.message`
    std::map<std::string, ShownBlock> shown;   // what other programs' events show in it
    std::vector<std::string> linesGone;        // other programs' event files whose lines the user took out
    std::size_t cut = 0;                       // characters of other programs' events beyond the record
    // The vdir's text replaces this file's, which a sync on another machine replaced by the
    // conflict rule (the own event carries it): it is kept aside here as well.
    bool replacedElsewhere = false;
};

// Every day's plan, in day order. The sync walks them several times, never looks one up.
using DayPlans = std::vector<std::pair<Day, DayPlan>>;

// Planning takes data alone and reads no file. A day's plan may need the text of the day's
// other programs' events where what the last sync showed of them does not settle it; those
// texts are read between the two steps, for the days the first one names alone.
struct DraftPlans {
    DayPlans plans;                 // every day of either side or the state, in order
    std::vector<Day> othersToRead;  // the days whose plan waits for those texts, in order
};

// Every day's plan that the texts read so far settle; a day of `othersToRead` has an empty
// plan until finishPlans.
DraftPlans draftPlans(const Sides& sides, StateTrust trust);

// The plans of `draft`, the days of `othersToRead` planned again now that `sides` holds the
// texts of all their other programs' events.
DayPlans finishPlans(DraftPlans draft, const Sides& sides, StateTrust trust);

}  // namespace bm::sync

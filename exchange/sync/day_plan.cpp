#include "exchange/sync/day_plan.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "exchange/message_text/message_text.h"
#include "exchange/sync/in_order.h"
#include "exchange/sync/shown_events.h"

namespace bm::sync {

namespace {

// What planning a day looks up on either side, the days asked for in order.
struct Lookups {
    explicit Lookups(const Sides& sides)
        : events(sides.events), messages(sides.messages), synced(sides.state.synced),
          shown(sides.state.shown), pending(sides.state.pending) {}
    InOrder<const std::map<Day, VdirDay>> events;
    InOrder<const MessageDays> messages;
    InOrder<const std::map<Day, std::uint64_t>> synced;
    InOrder<const std::map<Day, std::map<std::string, ShownBlock>>> shown;
    InOrder<const std::map<Day, PendingDay>> pending;
};

const std::map<std::string, ShownBlock>& shownBefore(Lookups& look, const Day& day) {
    static const std::map<std::string, ShownBlock> kNone;
    const auto* found = look.shown.find(day);
    return found == nullptr ? kNone : *found;
}

const VdirDay& eventsOf(Lookups& look, const Day& day) {
    static const VdirDay kNone;
    const VdirDay* found = look.events.find(day);
    return found == nullptr ? kNone : *found;
}

std::map<std::string, std::string> otherTexts(const VdirDay& found) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, text] : found.others) texts[name] = text.bytes;
    return texts;
}

// No other program's event of the day appeared, changed or went since the last sync, and
// that sync showed each of them, so what the message shows of them is known unread.
bool othersKnown(const VdirDay& found, const std::vector<std::string>& others,
                 const std::map<std::string, ShownBlock>& shown) {
    if (found.othersChanged) return false;
    return std::ranges::all_of(others, [&](const std::string& name) { return shown.contains(name); });
}

DayOutcome decide(Lookups& look, const Day& day, const DaySides& own, StateTrust trust) {
    const PendingDay* pending = look.pending.find(day);
    DayOutcome outcome = decideDay(pending == nullptr ? own : resumedSides(own, *pending));
    // A state that cannot tell a deletion from a day it never saw deletes nothing.
    if (trust == StateTrust::ChangesOnly && !outcome.text) {
        outcome.text = own.message ? own.message : (own.events ? SideText(storedForm(*own.events)) : std::nullopt);
    }
    return outcome;
}

// The texts of all the day's other events, `others`, are read.
void composeMessage(const VdirDay& found, const std::vector<std::string>& others, const SideText& message,
                    DayPlan& plan) {
    std::vector<ShownEvent> events;
    for (const std::string& name : others) events.push_back({name, found.others.at(name).bytes});
    ComposedDay composed = composeDay(plan.outcome.text, events);
    plan.writes.message = composed.message != message;
    if (plan.writes.message) plan.message = std::move(composed.message);
    plan.shown = std::move(composed.shown);
    plan.cut = composed.cut;
}

// The other events of the day read, and unchanged since the last sync.
std::set<std::string> unchangedOthers(const VdirDay& found) {
    std::set<std::string> unchanged;
    for (const auto& [name, text] : found.others) {
        if (!found.othersNew.contains(name)) unchanged.insert(unchanged.end(), name);
    }
    return unchanged;
}

// The message without the lines of the day's other events, or none when their texts are
// needed unread: the blocks the last sync showed do not settle it where lines of an event
// were edited (what is left of them as they were is known only from its text), or the own
// text is not the one last synced, and each block it was taken apart by is checked against
// the event as it is. `allRead`: the texts of all the day's other events are read.
std::optional<OwnPart> ownTextOf(const VdirDay& found, bool allRead, const SideText& message,
                                 const std::map<std::string, ShownBlock>& shown, const std::optional<std::uint64_t>& synced) {
    OwnPart own = ownPartOf(message, shown, otherTexts(found), unchangedOthers(found));
    if (allRead || (own.notFound.empty() && dayHash(own.own) == synced)) return own;
    return std::nullopt;
}

// The day's plan, or none when it needs texts of the day's other events not read yet.
std::optional<DayPlan> planDay(Lookups& look, const Day& day, StateTrust trust) {
    const VdirDay& found = eventsOf(look, day);
    const std::map<std::string, ShownBlock>& shown = shownBefore(look, day);
    const std::vector<std::string> others = otherEventFiles(found);
    const bool allRead = found.others.size() >= others.size();
    const bool known = othersKnown(found, others, shown);
    if (!known && !allRead) return std::nullopt;
    SideText message;
    if (const MessageDay* m = look.messages.find(day)) message = m->text;
    std::optional<std::uint64_t> synced;
    if (const std::uint64_t* s = look.synced.find(day)) synced = *s;
    std::optional<OwnPart> own = ownTextOf(found, allRead, message, shown, synced);
    if (!own) return std::nullopt;
    DayPlan plan;
    plan.sides = {std::move(own->own), found.text, found.asSynced, synced};
    plan.outcome = decide(look, day, plan.sides, trust);
    plan.replacedElsewhere = found.replaced && plan.sides.message && plan.outcome.text != plan.sides.message &&
                             storedForm(storedText(*found.replaced).bytes) == *plan.sides.message;
    plan.writes.events = writesFor(plan.sides, plan.outcome.text).events;
    std::ranges::copy_if(own->notFound, std::back_inserter(plan.linesGone),
                         [&](const std::string& name) { return std::ranges::count(others, name) > 0; });
    if (known && plan.linesGone.empty() && plan.sides.message == plan.outcome.text) {
        plan.shown = shown;
    } else if (allRead) {
        composeMessage(found, others, message, plan);
    } else {
        return std::nullopt;
    }
    return plan;
}

// The days of all three maps, in order, each once: each map's are merged in as they come.
std::vector<Day> daysOf(const Sides& sides) {
    std::vector<Day> days;
    const auto add = [&](const auto& map) {
        const auto before = static_cast<std::ptrdiff_t>(days.size());
        for (const auto& entry : map) days.push_back(entry.first);
        std::inplace_merge(days.begin(), days.begin() + before, days.end());
    };
    add(sides.messages);
    add(sides.events);
    add(sides.state.synced);
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

}  // namespace

DraftPlans draftPlans(const Sides& sides, StateTrust trust) {
    const std::vector<Day> days = daysOf(sides);
    DraftPlans draft;
    draft.plans.reserve(days.size());
    Lookups look(sides);
    for (const Day& day : days) {
        std::optional<DayPlan> plan = planDay(look, day, trust);
        if (!plan) draft.othersToRead.push_back(day);
        draft.plans.emplace_back(day, plan ? std::move(*plan) : DayPlan{});
    }
    return draft;
}

DayPlans finishPlans(DraftPlans draft, const Sides& sides, StateTrust trust) {
    Lookups look(sides);
    auto at = draft.plans.begin();
    for (const Day& day : draft.othersToRead) {
        at = std::ranges::lower_bound(at, draft.plans.end(), day, {}, &DayPlans::value_type::first);
        // The day's texts are read now, so it gets its plan.
        at->second = planDay(look, day, trust).value();
    }
    return std::move(draft.plans);
}

}  // namespace bm::sync

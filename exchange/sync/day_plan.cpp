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
    explicit Lookups(Sides& sides)
        : events(sides.events), messages(sides.messages), synced(sides.state.synced),
          shown(sides.state.shown), pending(sides.state.pending) {}
    InOrder<std::map<Day, VdirDay>> events;
    InOrder<MessageDays> messages;  // each text is taken by its day's plan
    InOrder<const std::map<Day, std::uint64_t>> synced;
    InOrder<const std::map<Day, std::map<std::string, ShownBlock>>> shown;
    InOrder<const std::map<Day, PendingDay>> pending;
};

const std::map<std::string, ShownBlock>& shownBefore(Lookups& look, const Day& day) {
    static const std::map<std::string, ShownBlock> kNone;
    const auto* found = look.shown.find(day);
    return found == nullptr ? kNone : *found;
}

std::map<std::string, std::string> otherTexts(const VdirDay& found) {
    std::map<std::string, std::string> texts;
    for (const auto& [name, text] : found.others) texts[name] = text.bytes;
    return texts;
}

// No other program's event of the day appeared, changed or went since the last sync, and
// that sync showed each of them, so what the message shows of them is known unread.
bool othersKnown(const VdirDay& found, const std::map<std::string, ShownBlock>& shown) {
    if (found.othersChanged) return false;
    const std::vector<std::string> others = otherEventFiles(found);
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

void composeMessage(VdirFiles& vdir, const Day& day, VdirDay& found, const SideText& message, DayPlan& plan) {
    readOtherEvents(vdir, day, found);
    std::vector<ShownEvent> events;
    for (const std::string& name : otherEventFiles(found)) events.push_back({name, found.others.at(name).bytes});
    ComposedDay composed = composeDay(plan.outcome.text, events);
    plan.writes.message = composed.message != message;
    plan.message = std::move(composed.message);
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

// The message without the lines of the day's other events. Their texts are read where the
// blocks the last sync showed do not settle it: lines of an event were edited (what is left
// of them as they were is known only from its text), or the own text is not the one last
// synced, and each block it was taken apart by is checked against the event as it is.
OwnPart ownTextOf(VdirFiles& vdir, const Day& day, VdirDay& found, const SideText& message,
                  const std::map<std::string, ShownBlock>& shown, const std::optional<std::uint64_t>& synced) {
    OwnPart own = ownPartOf(message, shown, otherTexts(found), unchangedOthers(found));
    const bool allRead = found.others.size() >= otherEventFiles(found).size();
    if (allRead || (own.notFound.empty() && dayHash(own.own) == synced)) return own;
    readOtherEvents(vdir, day, found);
    return ownPartOf(message, shown, otherTexts(found), unchangedOthers(found));
}

DayPlan planDay(VdirFiles& vdir, Lookups& look, const Day& day, StateTrust trust) {
    VdirDay& found = look.events[day];
    const std::map<std::string, ShownBlock>& shown = shownBefore(look, day);
    if (!othersKnown(found, shown)) readOtherEvents(vdir, day, found);
    SideText message;
    if (MessageDay* m = look.messages.find(day)) message = std::move(m->text);
    std::optional<std::uint64_t> synced;
    if (const std::uint64_t* s = look.synced.find(day)) synced = *s;
    OwnPart own = ownTextOf(vdir, day, found, message, shown, synced);
    DayPlan plan;
    plan.sides = {std::move(own.own), found.text, found.asSynced, synced};
    plan.outcome = decide(look, day, plan.sides, trust);
    plan.replacedElsewhere = found.replaced && plan.sides.message && plan.outcome.text != plan.sides.message &&
                             storedForm(storedText(*found.replaced).bytes) == *plan.sides.message;
    plan.writes.events = writesFor(plan.sides, plan.outcome.text).events;
    const std::vector<std::string> others = otherEventFiles(found);
    std::ranges::copy_if(own.notFound, std::back_inserter(plan.linesGone),
                         [&](const std::string& name) { return std::ranges::count(others, name) > 0; });
    if (othersKnown(found, shown) && plan.linesGone.empty() && plan.sides.message == plan.outcome.text) {
        plan.message = std::move(message);
        plan.shown = shown;
    } else {
        composeMessage(vdir, day, found, message, plan);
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

DayPlans planDays(VdirFiles& vdir, Sides& sides, StateTrust trust) {
    const std::vector<Day> days = daysOf(sides);
    DayPlans plans;
    plans.reserve(days.size());
    Lookups look(sides);
    for (const Day& day : days) plans.emplace_back(day, planDay(vdir, look, day, trust));
    return plans;
}

std::size_t deletionsIn(const DayPlans& plans) {
    return static_cast<std::size_t>(std::ranges::count_if(plans, [](const auto& entry) {
        const DayPlan& plan = entry.second;
        return !plan.outcome.text && (plan.sides.message || plan.sides.events || plan.sides.eventsAsSynced);
    }));
}

}  // namespace bm::sync

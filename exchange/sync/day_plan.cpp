#include "exchange/sync/day_plan.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "exchange/sync/shown_events.h"

namespace bm::sync {

namespace {

const std::map<std::string, ShownBlock>& shownBefore(const Sides& sides, const Day& day) {
    static const std::map<std::string, ShownBlock> kNone;
    const auto found = sides.state.shown.find(day);
    return found == sides.state.shown.end() ? kNone : found->second;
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

DayOutcome decide(const Sides& sides, const Day& day, const DaySides& own, StateTrust trust) {
    const auto pending = sides.state.pending.find(day);
    DayOutcome outcome = decideDay(pending == sides.state.pending.end() ? own : resumedSides(own, pending->second));
    // A state that cannot tell a deletion from a day it never saw deletes nothing.
    if (trust == StateTrust::ChangesOnly && !outcome.text) {
        outcome.text = own.message ? own.message : (own.events ? DayText(storedForm(*own.events)) : std::nullopt);
    }
    return outcome;
}

void composeMessage(VdirFiles& vdir, VdirDay& found, const DayText& message, DayPlan& plan) {
    readOtherEvents(vdir, found);
    std::vector<ShownEvent> events;
    for (const std::string& name : otherEventFiles(found)) events.push_back({name, found.others.at(name).bytes});
    ComposedDay composed = composeDay(plan.outcome.text, events);
    plan.writes.message = composed.message != message;
    plan.message = std::move(composed.message);
    plan.shown = std::move(composed.shown);
    plan.cut = composed.cut;
}

DayPlan planDay(VdirFiles& vdir, Sides& sides, const Day& day, StateTrust trust) {
    VdirDay& found = sides.events[day];
    const std::map<std::string, ShownBlock>& shown = shownBefore(sides, day);
    if (!othersKnown(found, shown)) readOtherEvents(vdir, found);
    DayText message;
    if (const auto m = sides.messages.texts.find(day); m != sides.messages.texts.end()) message = m->second;
    OwnPart own = ownPartOf(message, shown, otherTexts(found));
    if (!own.notFound.empty() && found.others.size() < otherEventFiles(found).size()) {
        // Lines of an event were edited: what is left of them as they were is known only from its text.
        readOtherEvents(vdir, found);
        own = ownPartOf(message, shown, otherTexts(found));
    }
    DayPlan plan;
    plan.sides = {own.own, found.text, found.asSynced, std::nullopt};
    if (const auto s = sides.state.synced.find(day); s != sides.state.synced.end()) plan.sides.synced = s->second;
    plan.outcome = decide(sides, day, plan.sides, trust);
    plan.writes.events = writesFor(plan.sides, plan.outcome.text).events;
    const std::vector<std::string> others = otherEventFiles(found);
    std::ranges::copy_if(own.notFound, std::back_inserter(plan.linesGone),
                         [&](const std::string& name) { return std::ranges::count(others, name) > 0; });
    if (othersKnown(found, shown) && plan.linesGone.empty() && own.own == plan.outcome.text) {
        plan.message = message;
        plan.shown = shown;
    } else {
        composeMessage(vdir, found, message, plan);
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
    add(sides.messages.texts);
    add(sides.events);
    add(sides.state.synced);
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

}  // namespace

std::map<Day, DayPlan> planDays(VdirFiles& vdir, Sides& sides, StateTrust trust) {
    std::map<Day, DayPlan> plans;
    for (const Day& day : daysOf(sides)) plans.emplace_hint(plans.end(), day, planDay(vdir, sides, day, trust));
    return plans;
}

std::size_t deletionsIn(const std::map<Day, DayPlan>& plans) {
    return static_cast<std::size_t>(std::ranges::count_if(plans, [](const auto& entry) {
        const DayPlan& plan = entry.second;
        return !plan.outcome.text && (plan.sides.message || plan.sides.events || plan.sides.eventsAsSynced);
    }));
}

}  // namespace bm::sync

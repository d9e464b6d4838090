// The order of a sync: read both sides and the state once; keep conflicting texts aside;
// note in the state what is about to be written; write the vdir, then the message file;
// then the state of the completed sync. Stopped anywhere, the next sync finishes the job.
#include "shell/sync/vdir_sync.h"

#include <set>

#include "shell/commands/text_report.h"
#include "platform/text/visible_text.h"
#include "store/message_days.h"
#include "shell/sync/day_decision.h"
#include "shell/sync/vdir_days.h"
#include "shell/sync/vdir_writes.h"
#include "store/message_record.h"

namespace bm::sync {

namespace {

struct DayPlan {
    DaySides sides;
    DayOutcome outcome;
    DayWrites writes;
};

struct Sides {
    MessageDays messages;
    std::map<Day, VdirDay> events;
    SyncState state;
};

DaySides sidesOf(const Day& day, const Sides& sides) {
    DaySides out;
    if (const auto m = sides.messages.texts.find(day); m != sides.messages.texts.end()) out.message = m->second;
    if (const auto e = sides.events.find(day); e != sides.events.end()) {
        out.eventsAsSynced = e->second.asSynced;
        out.events = e->second.text;
    }
    if (const auto s = sides.state.synced.find(day); s != sides.state.synced.end()) out.synced = s->second;
    return out;
}

std::map<Day, DayPlan> planDays(const Sides& sides) {
    std::set<Day> days;
    for (const auto& [day, text] : sides.messages.texts) days.insert(day);
    for (const auto& [day, found] : sides.events) days.insert(day);
    for (const auto& [day, hash] : sides.state.synced) days.insert(day);
    std::map<Day, DayPlan> plans;
    for (const Day& day : days) {
        DayPlan plan{sidesOf(day, sides), {}, {}};
        const auto pending = sides.state.pending.find(day);
        plan.outcome = decideDay(pending == sides.state.pending.end() ? plan.sides
                                                                       : resumedSides(plan.sides, pending->second));
        plan.writes = writesFor(plan.sides, plan.outcome.text);
        plans.emplace(day, std::move(plan));
    }
    return plans;
}

void writeState(VdirFiles& vdir, const SyncState& state) {
    vdir.makeFolder(kSyncFolder);
    replaceFile(vdir, kSyncFolder, "state", formatState(state));
    vdir.syncFolder(kSyncFolder);
}

bool keepConflictsAside(VdirFiles& vdir, const std::map<Day, DayPlan>& plans, const Sides& sides,
                        const std::string& vdirName, std::ostream& notes) {
    bool kept = false;
    for (const auto& [day, plan] : plans) {
        if (!plan.outcome.eventsKeptAside) continue;
        const std::string path = keepAside(vdir, day, sides.events.at(day).utf8);
        notes << "brindlemark: " << isoDateText(day) << ": changed on both sides; the message file's text is kept, the other is in "
              << visibleText(vdirName) << "/" << path << "\n";
        kept = true;
    }
    if (kept) vdir.syncFolder(kConflictsFolder);
    return kept;
}

// The state before anything is written: the last sync's, with what this one is about to do.
void notePending(VdirFiles& vdir, const std::map<Day, DayPlan>& plans, SyncState state) {
    for (const auto& [day, plan] : plans) {
        if (plan.writes.any()) state.pending[day] = pendingFor(plan.sides, plan.outcome.text);
    }
    if (!state.pending.empty()) writeState(vdir, state);
}

// Beyond this many new event files one sync of the whole file system is cheaper than one
// sync per file.
constexpr std::size_t kFilesSyncedOneByOne = 64;

// All new event files are written first and synced, then put in place. Returns the days
// another program changed meanwhile, left to the next sync.
std::set<Day> writeEvents(VdirFiles& vdir, std::map<Day, DayPlan>& plans, Sides& sides, std::time_t stamp) {
    std::vector<std::string> staged;
    for (const auto& [day, plan] : plans) {
        if (plan.writes.events && plan.outcome.text) staged.push_back(stageEventDay(vdir, day, *plan.outcome.text, stamp));
    }
    if (staged.size() > kFilesSyncedOneByOne) {
        vdir.syncAllFiles();
    } else {
        for (const std::string& path : staged) vdir.syncFile(path);
    }
    std::set<Day> skipped;
    for (const auto& [day, plan] : plans) {
        if (!plan.writes.events) continue;
        VdirDay& found = sides.events[day];
        if (auto after = placeEventDay(vdir, day, found, plan.outcome.text)) {
            found.files = std::move(*after);
        } else {
            skipped.insert(day);
        }
    }
    vdir.syncFolder("");
    return skipped;
}

// Tells what the texts that came from the vdir lost on their way into the message file.
bool noteWhatWasLost(const std::map<Day, DayPlan>& plans, const Sides& sides, std::ostream& notes) {
    bool lost = false;
    for (const auto& [day, plan] : plans) {
        const auto found = sides.events.find(day);
        if (!plan.writes.message || !plan.outcome.text || found == sides.events.end() || !found->second.text) continue;
        std::string text = *found->second.text;
        const std::size_t cut = plan.outcome.eventsKeptAside ? 0 : cutToTextField(text);
        for (const std::string& report : {droppedReport(found->second.conversion), cutReport(cut)}) {
            if (report.empty()) continue;
            notes << "brindlemark: " << isoDateText(day) << ": " << report << "\n";
            lost = true;
        }
    }
    return lost;
}

SyncState completedState(const std::map<Day, DayPlan>& plans, const Sides& sides, const std::set<Day>& skipped) {
    SyncState state;
    for (const auto& [day, plan] : plans) {
        if (skipped.contains(day)) {
            if (const auto old = sides.state.synced.find(day); old != sides.state.synced.end()) {
                state.synced.insert(*old);
            }
            continue;
        }
        if (const auto hash = dayHash(plan.outcome.text)) state.synced[day] = *hash;
        if (const auto found = sides.events.find(day); found != sides.events.end()) {
            for (const EventFile& file : found->second.files) state.files[file.name] = {day, file.identity};
        }
    }
    return state;
}

std::map<Day, DayText> messageChanges(const std::map<Day, DayPlan>& plans) {
    std::map<Day, DayText> changes;
    for (const auto& [day, plan] : plans) {
        if (plan.writes.message) changes[day] = plan.outcome.text;
    }
    return changes;
}

}  // namespace

SyncOutcome syncWithVdir(MessageStore& store, VdirFiles& vdir, const std::string& vdirName, std::time_t stamp,
                         std::ostream& notes) {
    Sides sides;
    if (const auto text = vdir.read(kStatePath)) sides.state = parseState(*text);
    removeLeftovers(vdir);
    sides.messages = readMessageDays(store);
    VdirSide vdirSide = readVdirDays(vdir, sides.state, notes);
    sides.events = std::move(vdirSide.days);
    std::map<Day, DayPlan> plans = planDays(sides);
    const std::map<Day, DayText> changes = messageChanges(plans);
    // A file without room for the new days is told before either side is touched.
    checkRoomFor(store, sides.messages, changes);
    SyncOutcome outcome;
    outcome.somethingToLookAt = keepConflictsAside(vdir, plans, sides, vdirName, notes) || vdirSide.filesSkipped;
    notePending(vdir, plans, sides.state);
    const std::set<Day> skipped = writeEvents(vdir, plans, sides, stamp);
    writeMessageDays(store, sides.messages, changes);
    if (noteWhatWasLost(plans, sides, notes)) outcome.somethingToLookAt = true;
    writeState(vdir, completedState(plans, sides, skipped));
    return outcome;
}

}  // namespace bm::sync

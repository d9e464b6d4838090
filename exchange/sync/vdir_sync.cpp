// The order of a sync: tell from the state, the listing and the message file, walked as
// streams, whether there is anything to do and on which days; read both sides and the
// state once (those days alone when only some days of the message file changed); plan
// every day from what was read (day_plan.h reads no file: the texts of other programs'
// events its draft asks for are read here, for those days alone), with the deletion guard
// over the plans; keep conflicting texts aside; note in the state what is about to be
// written; write the vdir, then the message file; then the state of the completed sync.
// Stopped anywhere, the next sync finishes the job. Both ways in, the whole sync and the
// sync of a few days, go through the same steps.
#include "exchange/sync/vdir_sync.h"

#include <algorithm>
#include <optional>
#include <set>

#include "exchange/message_text/text_report.h"
#include "platform/text/visible_text.h"
#include "exchange/sync/day_plan.h"
#include "exchange/sync/deletion_guard.h"
#include "exchange/sync/in_order.h"
#include "exchange/sync/changes_since.h"
#include "exchange/sync/shown_events.h"
#include "exchange/sync/vdir_days.h"
#include "exchange/sync/vdir_writes.h"
#include "exchange/sync/vdir_files.h"
#include "store/message_days.h"
#include "store/message_record.h"

namespace bm::sync {

namespace {

void writeState(VdirFiles& vdir, std::string_view text) {
    vdir.makeFolder(kSyncFolder);
    replaceFile(vdir, kSyncFolder, "state", text);
    vdir.syncFolder(kSyncFolder);
}

bool keepConflictsAside(VdirFiles& vdir, const DayPlans& plans, const Sides& sides,
                        const std::string& vdirName, std::ostream& notes) {
    bool kept = false;
    for (const auto& [day, plan] : plans) {
        if (plan.outcome.eventsKeptAside) {
            const std::string path = keepAside(vdir, day, sides.events.at(day).utf8);
            notes << "brindlemark: " << isoDateText(day) << ": changed on both sides; the message file's text is kept, the other is in "
                  << visibleText(vdirName) << "/" << path << "\n";
            kept = true;
        } else if (plan.replacedElsewhere) {
            const std::string path = keepAside(vdir, day, *sides.events.at(day).replaced);
            notes << "brindlemark: " << isoDateText(day) << ": changed on both sides; another machine's sync kept its text, "
                  << "this message file's is in " << visibleText(vdirName) << "/" << path << "\n";
            kept = true;
        }
    }
    if (kept) vdir.syncFolder(kConflictsFolder);
    return kept;
}

bool noteJoined(const DayPlans& plans, std::ostream& notes) {
    bool joined = false;
    for (const auto& [day, plan] : plans) {
        if (!plan.outcome.joined) continue;
        notes << "brindlemark: " << isoDateText(day) << ": changed on both sides; the vdir's text is appended to the message file's on a new line\n";
        joined = true;
    }
    return joined;
}

// Tells where the lines of another program's event went that the user took out of a message.
void noteLinesGone(const DayPlans& plans, const Sides& sides, const std::string& vdirName,
                   std::ostream& notes) {
    for (const auto& [day, plan] : plans) {
        for (const std::string& name : plan.linesGone) {
            const VdirDay& found = sides.events.at(day);
            notes << "brindlemark: " << isoDateText(day) << ": " << visibleText(vdirName) << "/" << visibleText(name) << " is another program's event";
            if (looksEdited(plan.sides.message, found.others.at(name).bytes)) {
                notes << " and stays as it is; the edited text goes into this program's own event of the day\n";
            } else {
                notes << "; its lines come back into the message with every sync until it is deleted there\n";
            }
        }
    }
}

// What this sync is about to write, day by day.
std::map<Day, PendingDay> pendingOf(const DayPlans& plans) {
    std::map<Day, PendingDay> pending;
    for (const auto& [day, plan] : plans) {
        if (plan.writes.any()) pending.emplace_hint(pending.end(), day, pendingFor(plan.sides, plan.outcome.text));
    }
    return pending;
}

// The state before anything is written: the last sync's, with what this one is about to do.
// Returns whether it was written.
bool notePending(VdirFiles& vdir, const DayPlans& plans, const SyncState& last) {
    const std::map<Day, PendingDay> pending = pendingOf(plans);
    if (pending.empty() && last.pending.empty()) return false;
    SyncState state = last;
    for (const auto& [day, written] : pending) state.pending.insert_or_assign(day, written);
    writeState(vdir, formatState(state));
    return true;
}

// Beyond this many new event files one sync of the whole file system is cheaper than one
// sync per file.
constexpr std::size_t kFilesSyncedOneByOne = 64;

// The day's vdir side; empty for a day without event files.
const VdirDay& eventsOf(const Sides& sides, const Day& day) {
    static const VdirDay kNoEvents;
    const auto found = sides.events.find(day);
    return found == sides.events.end() ? kNoEvents : found->second;
}

// What writing the event files did: each written day's files afterwards, and the days
// another program changed meanwhile, left to the next sync.
struct PlacedEvents {
    std::map<Day, std::vector<EventFile>> files;
    std::set<Day> skipped;
};

// All new event files are written first and synced, then put in place. `names` are the
// vdir's (Sides::vdirNames), which nothing after needs.
PlacedEvents writeEvents(VdirFiles& vdir, const DayPlans& plans, const Sides& sides, VdirNames names, std::time_t stamp) {
    const bool writesEvents = std::ranges::any_of(plans, [](const auto& entry) { return entry.second.writes.events; });
    // The names are sorted only for a sync that writes an own event file, to look them up.
    if (writesEvents) std::ranges::sort(names);
    std::vector<std::string> staged;
    for (const auto& [day, plan] : plans) {
        if (!plan.writes.events || !plan.outcome.text) continue;
        const VdirDay& found = eventsOf(sides, day);
        // The vdir's text a conflict kept aside goes with the event, to the machine it came from.
        std::optional<std::string> replaced;
        if (plan.outcome.eventsKeptAside) replaced = found.utf8;
        staged.push_back(stageEventDay(vdir, day, found, names, *plan.outcome.text, replaced, stamp));
    }
    if (staged.size() > kFilesSyncedOneByOne) {
        vdir.syncAllFiles();
    } else {
        for (const std::string& path : staged) vdir.syncFile(path);
    }
    PlacedEvents placed;
    for (const auto& [day, plan] : plans) {
        if (!plan.writes.events) continue;
        if (auto after = placeEventDay(vdir, day, eventsOf(sides, day), names, plan.outcome.text)) {
            placed.files.emplace_hint(placed.files.end(), day, std::move(*after));
        } else {
            placed.skipped.insert(day);
        }
    }
    if (writesEvents) vdir.syncFolder("");
    return placed;
}

// What the texts that came from the vdir lost on their way into the day's message.
std::vector<std::string> lossesOf(const DayPlan& plan, const VdirDay& found) {
    std::vector<std::string> reports;
    std::size_t cut = plan.cut;
    const bool ownCameIn = found.text && plan.outcome.text != plan.sides.message && !plan.outcome.eventsKeptAside;
    if (ownCameIn) {
        reports.push_back(transliteratedReport(found.conversion));
        reports.push_back(droppedReport(found.conversion));
        std::string own = *found.text;
        cut += cutToTextField(own);
    }
    for (const std::string& name : found.othersNew) {
        reports.push_back(transliteratedReport(found.others.at(name)));
        reports.push_back(droppedReport(found.others.at(name)));
    }
    reports.push_back(cutReport(cut));
    std::erase(reports, std::string());
    return reports;
}

bool noteWhatWasLost(const DayPlans& plans, const Sides& sides, std::ostream& notes) {
    bool lost = false;
    for (const auto& [day, plan] : plans) {
        if (!plan.writes.message) continue;
        for (const std::string& report : lossesOf(plan, eventsOf(sides, day))) {
            notes << "brindlemark: " << isoDateText(day) << ": " << report << "\n";
            lost = true;
        }
    }
    return lost;
}

// A day another program changed meanwhile keeps what the last sync knew of it, so the next
// sync decides it again from there; its files are read again.
void keepSkipped(SyncState& state, const Day& day, const DayPlan& plan, const Sides& sides) {
    if (const auto old = sides.state.synced.find(day); old != sides.state.synced.end()) state.synced.insert(*old);
    const auto shown = sides.state.shown.find(day);
    if (plan.writes.message) {
        if (!plan.shown.empty()) state.shown[day] = plan.shown;
    } else if (shown != sides.state.shown.end()) {
        state.shown.insert(*shown);
    }
}

// The state of the completed sync: each day's own text and shown blocks, and its files as
// the writes left them.
SyncState completedState(const DayPlans& plans, const Sides& sides, const PlacedEvents& placed) {
    SyncState state;
    InOrder events(sides.events);
    InOrder written(placed.files);
    for (const auto& [day, plan] : plans) {
        if (placed.skipped.contains(day)) {
            keepSkipped(state, day, plan, sides);
            continue;
        }
        // Days come in order, and so do this program's own file names: each goes in at the end.
        if (const auto hash = dayHash(plan.outcome.text)) state.synced.insert_or_assign(state.synced.end(), day, *hash);
        if (!plan.shown.empty()) state.shown.insert_or_assign(state.shown.end(), day, plan.shown);
        const VdirDay* found = events.find(day);
        const std::vector<EventFile>* files = written.find(day);
        if (files == nullptr && found != nullptr) files = &found->files;
        if (files == nullptr) continue;
        for (const EventFile& file : *files) {
            // A file read on a day it gives no text (a state line placed it there) is not on it.
            if (found != nullptr) {
                const auto read = found->others.find(file.name);
                if (read != found->others.end() && read->second.bytes.empty()) continue;
            }
            // A file placed on an earlier day already is another program's event covering several.
            const auto at = state.files.try_emplace(state.files.end(), file.name, KnownFile{day, file.identity, file.own});
            if (at->second.day != day) at->second.alsoOn.push_back(day);
        }
    }
    // A file on a skipped day is read again by the next sync, on every day it covers.
    for (const Day& day : placed.skipped) {
        for (const EventFile& file : eventsOf(sides, day).files) state.files.erase(file.name);
    }
    return state;
}

DayChanges messageChanges(const DayPlans& plans) {
    DayChanges changes;
    for (const auto& [day, plan] : plans) {
        if (plan.writes.message) changes[day] = plan.message;
    }
    return changes;
}

// The event files of the listing the part of the state knows.
std::vector<VdirFiles::Entry> filesOf(const std::vector<VdirFiles::Entry>& listed, const SyncState& part) {
    std::vector<VdirFiles::Entry> files;
    for (const VdirFiles::Entry& entry : listed) {
        if (part.files.contains(entry.name)) files.push_back(entry);
    }
    return files;
}

// What the sync decided: each day's plan and the message file's new days; none written
// when the plans delete too much.
struct SyncPlan {
    DayPlans days;
    DayChanges changes;
    bool refused = false;
};

// The plans, with the texts of other programs' events read for the days that need them,
// and those days alone; then the deletion guard over them. `synced` is the number of days
// the last sync left.
SyncPlan planSync(VdirFiles& vdir, Sides& sides, StateTrust trust, std::size_t synced, const SyncSettings& settings,
                  const std::string& vdirName, std::ostream& notes) {
    DraftPlans draft = draftPlans(sides, trust);
    for (const Day& day : draft.othersToRead) readOtherEvents(vdir, day, sides.events.at(day));
    SyncPlan plan;
    plan.days = finishPlans(std::move(draft), sides, trust);
    plan.refused = refuseBulkDeletion(plan.days, synced, {settings.allowDeletions, settings.file.path, vdirName}, notes);
    if (!plan.refused) plan.changes = messageChanges(plan.days);
    return plan;
}

// Before the state notes what is about to be written: the conflicts kept aside and what
// the user is told of the plans.
SyncOutcome keepAsideAndTell(VdirFiles& vdir, const DayPlans& plans, const Sides& sides, const std::string& vdirName,
                             std::ostream& notes) {
    SyncOutcome outcome;
    outcome.somethingToLookAt = keepConflictsAside(vdir, plans, sides, vdirName, notes);
    if (noteJoined(plans, notes)) outcome.somethingToLookAt = true;
    noteLinesGone(plans, sides, vdirName, notes);
    return outcome;
}

// Writes the vdir, then the message file; returns the state of the completed sync. The
// vdir's names move in from `sides`: writing the event files is the last to look them up.
SyncState writeSides(MessageStore& store, VdirFiles& vdir, const SyncPlan& plan, Sides& sides, std::time_t stamp,
                     SyncOutcome& outcome, std::ostream& notes) {
    const PlacedEvents placed = writeEvents(vdir, plan.days, sides, std::move(sides.vdirNames), stamp);
    writeMessageDays(store, sides.messages, plan.changes);
    if (noteWhatWasLost(plan.days, sides, notes)) outcome.somethingToLookAt = true;
    return completedState(plan.days, sides, placed);
}

// Only some days of the message file changed, and the vdir is as the last sync left it:
// the sync takes those days alone, and the state of every other day stays as its text is.
// None when the state is no longer the one walked: the whole sync reads it again.
std::optional<SyncOutcome> syncDays(MessageStore& store, VdirFiles& vdir, const SyncSettings& settings,
                                    const ChangesSince& since, const std::vector<VdirFiles::Entry>& listed,
                                    std::time_t stamp, const MessageFileSide& file, const std::string& vdirName,
                                    std::ostream& notes) {
    std::optional<std::string> read = vdir.read(kStatePath, kMaxStateBytes);
    if (!read || read->size() != since.state.size || vdir.identity(kStatePath) != since.state) return std::nullopt;
    std::string& last = *read;
    Sides sides;
    sides.state = parseStateOfDays(last, since.days);
    sides.messages = readMessageDaysOf(store, since.days);
    for (const VdirFiles::Entry& entry : listed) sides.vdirNames.push_back(entry.name);
    VdirSide vdirSide = readVdirDays(vdir, filesOf(listed, sides.state), sides.state, windowAround(settings.today), notes);
    sides.events = std::move(vdirSide.days);
    const SyncPlan plan = planSync(vdir, sides, StateTrust::Whole, since.syncedDays, settings, vdirName, notes);
    if (plan.refused) return SyncOutcome{true, true};
    checkRoomFor(store, sides.messages, plan.changes);
    SyncOutcome outcome = keepAsideAndTell(vdir, plan.days, sides, vdirName, notes);
    if (vdirSide.filesSkipped) outcome.somethingToLookAt = true;
    // The state with what this sync is about to write: the pending lines come last.
    if (const std::map<Day, PendingDay> pending = pendingOf(plan.days); !pending.empty()) {
        const std::size_t length = last.size();
        last += pendingLines(pending);
        writeState(vdir, last);
        last.resize(length);
    }
    const SyncState done = writeSides(store, vdir, plan, sides, stamp, outcome, notes);
    writeState(vdir, stateWithDays(last, since.days, done, file.path, settings.modifiedNow()));
    return outcome;
}

}  // namespace

SyncOutcome syncWithVdir(MessageStore& store, VdirFiles& vdir, const SyncSettings& settings,
                         const std::string& vdirName, std::time_t stamp, std::ostream& notes) {
    MessageFileSide file = settings.file;
    file.modifiedNs = settings.modifiedNow();
    std::vector<VdirFiles::Entry> listed = removeLeftovers(vdir);
    const DayWindow window = windowAround(settings.today);
    const ChangesSince since = changesSinceLastSync(store, vdir, listed, file, window);
    if (since.nothing()) return {};
    if (since.known) {
        if (auto outcome = syncDays(store, vdir, settings, since, listed, stamp, file, vdirName, notes)) return *outcome;
    }
    BoundState bound = bindState(readStateFile(vdir), file, vdirName, notes);
    Sides sides;
    sides.state = std::move(bound.state);
    sides.messages = readMessageDays(store);
    // A state that cannot be trusted with deletions needs every own text to bring it back.
    if (bound.trust == StateTrust::ChangesOnly) {
        sides.state.files.clear();
        sides.state.dayless.clear();
    }
    VdirSide vdirSide = readVdirDays(vdir, std::move(listed), sides.state, window, notes);
    sides.events = std::move(vdirSide.days);
    sides.vdirNames = std::move(vdirSide.names);
    const SyncPlan plan = planSync(vdir, sides, bound.trust, sides.state.synced.size(), settings, vdirName, notes);
    if (plan.refused) return {true, true};
    // A file without room for the new days is told before either side is touched.
    checkRoomFor(store, sides.messages, plan.changes);
    SyncOutcome outcome = keepAsideAndTell(vdir, plan.days, sides, vdirName, notes);
    if (vdirSide.filesSkipped || bound.told) outcome.somethingToLookAt = true;
    const bool pendingWritten = notePending(vdir, plan.days, sides.state);
    SyncState done = writeSides(store, vdir, plan, sides, stamp, outcome, notes);
    done.window = window;
    done.dayless = std::move(vdirSide.dayless);
    done.binding = bindingFor(file, settings.modifiedNow(), done.synced, sides.state);
    // A sync that changed nothing leaves the state it read and trusted as it is.
    const bool unchanged = bound.trust == StateTrust::Whole && !pendingWritten && done == sides.state;
    if (!unchanged) writeState(vdir, formatState(done));
    return outcome;
}

}  // namespace bm::sync

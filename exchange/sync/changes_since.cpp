#include "exchange/sync/changes_since.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <variant>

#include "exchange/sync/shown_events.h"
#include "exchange/sync/vdir_days.h"
#include "exchange/sync/vdir_writes.h"
#include "store/message_days.h"

namespace bm::sync {

namespace {

// What the walk of the state keeps: per day a hash and where its files are.
struct StateWalk {
    std::optional<MessageBinding> binding;
    std::optional<DayWindow> window;  // the window the files' days were placed with
    SyncedFingerprint fingerprint;
    std::vector<std::pair<Day, std::uint64_t>> synced;
    std::vector<Day> ownDays;                               // the day of each own event file
    std::vector<std::pair<Day, std::string>> othersOn;  // each day another program's file covers
    std::vector<ShownLine> shown;                       // names held in `shownNames`
    std::deque<std::string> shownNames;
};

// The lines in the order formatState writes them, each file of the state the next one of
// the listing; any other line or order stops the walk.
class Walker {
public:
    Walker(StateWalk& walk, const std::vector<VdirFiles::Entry*>& files) : walk_(walk), files_(files) {}

    bool take(const std::optional<StateLine>& line) {
        if (!line) return false;
        return std::visit([this](const auto& l) { return put(l); }, *line);
    }
    bool allFilesTaken() const { return next_ == files_.size(); }

private:
    // Lines of a later part may not come before those of an earlier one.
    bool enter(int part) {
        if (part < part_) return false;
        part_ = part;
        return true;
    }
    bool put(const MessageBinding& line) {
        if (!enter(0) || walk_.binding) return false;
        walk_.binding = line;
        return true;
    }
    bool put(const DayWindow& line) {
        if (!enter(0) || walk_.window) return false;
        walk_.window = line;
        return true;
    }
    bool put(const SyncedLine& line) {
        if (!enter(1) || (!walk_.synced.empty() && !(walk_.synced.back().first < line.day))) return false;
        walk_.synced.emplace_back(line.day, line.hash);
        walk_.fingerprint.add(line.day, line.hash);
        return true;
    }
    bool put(const FileLine& line) {
        if (!enter(2) || next_ == files_.size()) return false;
        const VdirFiles::Entry& listed = *files_[next_++];
        if (!listed.regular || listed.name != line.name || !(listed.identity == line.identity)) return false;
        fileName_ = line.name;
        fileOwn_ = line.own;
        lastDay_ = line.day;
        if (line.own) {
            walk_.ownDays.push_back(line.day);
        } else {
            walk_.othersOn.emplace_back(line.day, line.name);
        }
        return true;
    }
    bool put(const AlsoLine& line) {
        if (!enter(2) || fileOwn_ || fileName_ != line.name || !(lastDay_ < line.day)) return false;
        lastDay_ = line.day;
        walk_.othersOn.emplace_back(line.day, line.name);
        return true;
    }
    bool put(const ShownLine& line) {
        if (!enter(3)) return false;
        if (!walk_.shown.empty()) {
            const ShownLine& last = walk_.shown.back();
            if (!(std::pair(last.day, last.name) < std::pair(line.day, line.name))) return false;
        }
        // The names are held where no later name moves them.
        ShownLine kept = line;
        kept.name = walk_.shownNames.emplace_back(line.name);
        walk_.shown.push_back(kept);
        return true;
    }
    // A file placed on no day lies among the listing's names out of the files' order: the
    // whole sync looks at such a vdir.
    bool put(const DaylessLine&) { return false; }
    bool put(const PendingLine&) { return false; }

    StateWalk& walk_;
    const std::vector<VdirFiles::Entry*>& files_;
    std::size_t next_ = 0;
    int part_ = 0;
    // The file of the last file line, whose "also" lines follow it.
    std::string fileName_;
    bool fileOwn_ = true;
    Day lastDay_{};
};

// The hash of a day's own text in the message file, as the whole sync takes it apart.
struct OwnOfDay {
    std::uint64_t hash = 0;
    Day day;
    bool hasText = false;    // none without an own text
    bool linesGone = false;  // lines of another program's event shown there are not
};

// The blocks the last sync showed on `day`.
std::map<std::string, ShownBlock> shownOn(const std::vector<ShownLine>& shown, const Day& day) {
    std::map<std::string, ShownBlock> blocks;
    const auto first = std::ranges::lower_bound(shown, day, {}, &ShownLine::day);
    for (auto at = first; at != shown.end() && at->day == day; ++at) blocks.emplace(at->name, at->block);
    return blocks;
}

// Each day's own text from its first live record, in day order.
std::vector<OwnOfDay> ownTexts(MessageStore& store, const std::vector<ShownLine>& shown) {
    std::vector<OwnOfDay> days;
    days.reserve(static_cast<std::size_t>(store.recordCount));
    static const std::map<std::string, ShownBlock> kNone;
    static const std::map<std::string, std::string> kNoTexts;
    forEachDayText(store, [&](const CalendarDate& day, std::string_view text) {
        const bool hasShown = std::ranges::binary_search(shown, day, {}, &ShownLine::day);
        const OwnPart own = ownPartOf(std::string(text), hasShown ? shownOn(shown, day) : kNone, kNoTexts, {});
        days.push_back({own.own ? textHash(*own.own) : 0, day, own.own.has_value(), !own.notFound.empty()});
    });
    // Of a day with several records the first counts, as it does for every reader.
    std::ranges::stable_sort(days, {}, &OwnOfDay::day);
    // The classic unique: clang's fuzzing build cannot take libstdc++ 12's ranges one here.
    const auto sameDay = [](const OwnOfDay& a, const OwnOfDay& b) { return a.day == b.day; };
    days.erase(std::unique(days.begin(), days.end(), sameDay), days.end());
    return days;
}

// The state was bound to this file, and the file is no older than then.
bool boundToThisFile(const StateWalk& walk, const MessageFileSide& file) {
    const std::optional<MessageBinding>& b = walk.binding;
    return b && b->fingerprint == walk.fingerprint.value() && b->path == file.path && b->modifiedNs <= file.modifiedNs;
}

// Every file of another program is shown on each day it covers, and nothing else is shown;
// at most one own event file a day, and one on exactly the days synced.
bool filesAsShown(StateWalk& walk) {
    std::ranges::sort(walk.othersOn);
    std::ranges::sort(walk.ownDays);
    if (std::ranges::adjacent_find(walk.ownDays) != walk.ownDays.end()) return false;
    if (!std::ranges::equal(walk.ownDays, walk.synced, {}, {}, &std::pair<Day, std::uint64_t>::first)) return false;
    return std::ranges::equal(walk.othersOn, walk.shown, [](const auto& on, const ShownLine& line) {
        return on.first == line.day && on.second == line.name;
    });
}

// The days whose own text is not the one last synced (on either side of the comparison, in
// day order). None when a day that shows other programs' events changed, or lost its
// message or some of their lines: that is left to the whole sync.
std::optional<std::vector<Day>> daysChanged(const StateWalk& walk, const std::vector<OwnOfDay>& days) {
    if (std::ranges::any_of(days, &OwnOfDay::linesGone)) return std::nullopt;
    std::vector<Day> changed;
    auto synced = walk.synced.begin();
    for (const OwnOfDay& own : days) {
        if (!own.hasText) continue;
        for (; synced != walk.synced.end() && synced->first < own.day; ++synced) changed.push_back(synced->first);
        const bool same = synced != walk.synced.end() && synced->first == own.day && synced->second == own.hash;
        if (!same) changed.push_back(own.day);
        if (synced != walk.synced.end() && synced->first == own.day) ++synced;
    }
    for (; synced != walk.synced.end(); ++synced) changed.push_back(synced->first);
    const bool othersAsShown = std::ranges::all_of(walk.othersOn, [&](const auto& on) {
        return std::ranges::binary_search(days, on.first, {}, &OwnOfDay::day) &&
               !std::ranges::binary_search(changed, on.first);
    });
    if (!othersAsShown) return std::nullopt;
    return changed;
}

}  // namespace

ChangesSince changesSinceLastSync(MessageStore& store, VdirFiles& vdir, std::vector<VdirFiles::Entry>& listed,
                                  const MessageFileSide& file, const DayWindow& window) {
    if (file.created) return {};
    // A state too large to read is left to the whole sync, which tells it.
    const std::optional<FileStamp> found = vdir.identity(kStatePath);
    if (!found || found->size > kMaxStateBytes) return {};
    const std::vector<VdirFiles::Entry*> files = eventFilesInOrder(listed);
    StateWalk walk;
    Walker walker(walk, files);
    bool settled = true;
    StateLineFeed lines([&](const std::optional<StateLine>& line, std::string_view) { settled = settled && walker.take(line); });
    if (!vdir.readInPieces(kStatePath, kMaxStateBytes, [&](std::string_view piece) { if (settled) lines.feed(piece); })) {
        return {};
    }
    // Another window places the other programs' repeating events elsewhere.
    if (!settled || lines.form() != StateForm::Current || walk.window != window || !walker.allFilesTaken() ||
        !boundToThisFile(walk, file) || !filesAsShown(walk)) {
        return {};
    }
    std::optional<std::vector<Day>> changed = daysChanged(walk, ownTexts(store, walk.shown));
    if (!changed) return {};
    return {true, walk.binding->modifiedNs != file.modifiedNs, std::move(*changed), walk.synced.size(), *found};
}

}  // namespace bm::sync

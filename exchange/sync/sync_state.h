#pragma once
// DIR/.brindlemark/state: the message file it was made with, what the last completed sync
// left on both sides (per day the hash of this program's own text, per event file its
// days and identity, per other program's event the lines it was shown as in the message), and what
// an interrupted sync was doing. One line per entry, so a damaged line costs only that entry.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/sync/day_decision.h"
#include "exchange/sync/day_text.h"
#include "platform/text/stable_hash.h"

namespace bm::sync {

// What tells a file that changed from one that did not, short of reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct KnownFile {
    Day day;  // the first day it is placed on
    FileStamp identity;
    bool own = false;  // this program's own event of the day (by its UID)
    // Further days another program's event covers, in order: it is shown on each.
    std::vector<Day> alsoOn = {};
    bool operator==(const KnownFile&) const = default;
};

// The message file a state was made with: its resolved path, its modification time when
// the sync ended, and a fingerprint of the days synced (which tells a state whose day lines
// were damaged or lost).
struct MessageBinding {
    std::string path;
    std::int64_t modifiedNs = 0;
    std::uint64_t fingerprint = 0;
    bool operator==(const MessageBinding&) const = default;
};

// The days of the vdir's repeating events a sync shows: from the first day of last year to
// the last day of next year. Events that do not repeat show on all their days.
struct DayWindow {
    Day from;
    Day to;
    bool operator==(const DayWindow&) const = default;
};
DayWindow windowAround(const Day& today);

// Another program's event as the message shows it: the hash of its lines and how many; no
// lines when the record had no room for them.
struct ShownBlock {
    std::uint64_t hash = 0;
    std::size_t lines = 0;
    bool operator==(const ShownBlock&) const = default;
};

struct SyncState {
    std::optional<MessageBinding> binding;
    // Written before states named their message file: read whole, without a binding.
    bool earlierForm = false;
    std::map<Day, std::uint64_t> synced;     // hash of each day's own text after the last sync
    std::map<std::string, KnownFile> files;  // event file name -> its days and identity then
    std::map<Day, std::map<std::string, ShownBlock>> shown;  // day -> event file name -> its lines
    std::map<Day, PendingDay> pending;       // days an interrupted sync was writing
    // The window the known files' days were placed with; another one has them read again.
    std::optional<DayWindow> window;
    // Event files that showed on no day with that window (a series that ended, an event
    // without a start): name -> identity, so that unchanged they are not read again.
    std::map<std::string, FileStamp> dayless;
    bool operator==(const SyncState&) const = default;
};

// The fingerprint of the synced days a binding carries, taken day by day in day order.
class SyncedFingerprint {
public:
    void add(const Day& day, std::uint64_t hash);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = kStableHashStart;
    std::string line_;
};
std::uint64_t syncedFingerprint(const std::map<Day, std::uint64_t>& synced);

// The lines of a state one by one, as they are read: names are views into the text.
struct SyncedLine {
    Day day;
    std::uint64_t hash = 0;
};
struct FileLine {
    Day day;
    FileStamp identity;
    bool own = false;
    std::string_view name;
};
struct AlsoLine {
    Day day;
    std::string_view name;
};
struct ShownLine {
    Day day;
    ShownBlock block;
    std::string_view name;
};
struct PendingLine {
    Day day;
    PendingDay pending;
};
struct DaylessLine {
    FileStamp identity;
    std::string_view name;
};
using StateLine =
    std::variant<MessageBinding, DayWindow, SyncedLine, FileLine, AlsoLine, DaylessLine, ShownLine, PendingLine>;

enum class StateForm {
    None,     // no state: a first sync
    Earlier,  // written before states named their message file
    Current,
};

// The lines of a state fed in pieces as it is read: each whole line after the first is
// handed on parsed (none for a line it cannot read) with its text (without its line end),
// in the order of the text, while the pieces come. The views last as long as the call. A last line without its line
// end was cut short, and is never handed on; nothing is when the first line is no header.
class StateLineFeed {
public:
    using Visit = std::function<void(const std::optional<StateLine>&, std::string_view)>;
    explicit StateLineFeed(Visit visit) : visit_(std::move(visit)) {}
    void feed(std::string_view piece);
    StateForm form() const { return form_; }

private:
    void line(std::string_view text);
    Visit visit_;
    std::string carried_;  // the start of a line the last piece ended in
    bool headerRead_ = false;
    StateForm form_ = StateForm::None;
};

std::string formatState(const SyncState& state);
// The "pending" lines of those days, which come last in a state.
std::string pendingLines(const std::map<Day, PendingDay>& pending);
// The text formatState writes for a state that was `text` (as formatState wrote it, with no
// pending day) with the entries of `days` (in order) as `part` has them, bound to the file
// at `path` as it was at `modifiedNs`: made line by line, without reading `text` into a
// state. `part` holds entries of those days alone.
std::string stateWithDays(std::string_view text, const std::vector<Day>& days, const SyncState& part,
                          const std::string& path, std::int64_t modifiedNs);
// Lines it cannot read are left out: a day it forgets is compared as never synced. A text
// of neither form is an empty state.
SyncState parseState(std::string_view text);
// The same with the entries of `days` (in order) alone, and the binding.
SyncState parseStateOfDays(std::string_view text, const std::vector<Day>& days);

}  // namespace bm::sync

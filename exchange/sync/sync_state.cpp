#include "exchange/sync/sync_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <set>

#include "platform/text/stable_hash.h"

namespace bm::sync {

namespace {

constexpr std::string_view kHeader = "brindlemark sync state 2";
// The state before it named its message file: read the same, without a binding.
constexpr std::string_view kUnboundHeader = "brindlemark sync state 1";

// The fields of a line are written straight into the text, which holds many thousands of them.
void putHash(std::string& text, const std::optional<std::uint64_t>& hash) {
    if (!hash) {
        text += '-';
        return;
    }
    char digits[16];
    const auto end = std::to_chars(digits, digits + 16, *hash, 16).ptr;
    text.append(16 - static_cast<std::size_t>(end - digits), '0');
    text.append(digits, end);
}

template <class Number>
void putNumber(std::string& text, Number number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// `kind` and the day, the first two fields of most lines.
void putStart(std::string& text, std::string_view kind, const Day& day) {
    text += kind;
    text += ' ';
    text += isoDateText(day);
}

template <class Number>
std::optional<Number> numberField(std::string_view field) {
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    return value;
}

// nullopt when the field is no hash; an engaged empty hash for "-".
std::optional<std::optional<std::uint64_t>> parseHashField(std::string_view field) {
    if (field == "-") return std::optional<std::uint64_t>{};
    if (field.size() != 16) return std::nullopt;
    std::uint64_t hash = 0;
    for (const char c : field) {
        const char lower = static_cast<char>(c | 0x20);
        const bool digit = c >= '0' && c <= '9';
        if (!digit && (lower < 'a' || lower > 'f')) return std::nullopt;
        hash = hash << 4 | static_cast<std::uint64_t>(digit ? c - '0' : lower - 'a' + 10);
    }
    return std::optional<std::uint64_t>{hash};
}

// The fields of a line, held where the line is: no line has more than six.
class Fields {
public:
    std::size_t size() const { return size_; }
    std::string_view operator[](std::size_t at) const { return at_[at]; }
    void push_back(std::string_view field) { at_[size_++] = field; }

private:
    std::array<std::string_view, 6> at_;
    std::size_t size_ = 0;
};

// The first `count` (at most five) blank-separated fields, then the rest of the line as one last field.
Fields fields(std::string_view line, std::size_t count) {
    Fields out;
    while (out.size() < count) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) break;
        out.push_back(line.substr(0, blank));
        line.remove_prefix(blank + 1);
    }
    out.push_back(line);
    return out;
}

void readSynced(SyncState& state, const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto hash = parseHashField(f[2]);
    if (day && hash && *hash) state.synced.insert_or_assign(state.synced.end(), *day, **hash);
}

// The size, time and inode from field `at` on.
std::optional<FileStamp> identityField(const Fields& f, std::size_t at) {
    const auto size = numberField<std::uint64_t>(f[at]);
    const auto modified = numberField<std::int64_t>(f[at + 1]);
    const auto inode = numberField<std::uint64_t>(f[at + 2]);
    if (!size || !modified || !inode) return std::nullopt;
    return FileStamp{*size, *modified, *inode};
}

void readFile(SyncState& state, const Fields& f, bool own) {
    const auto day = parseIsoDate(f[1]);
    const auto identity = identityField(f, 2);
    if (day && identity && !f[5].empty()) {
        state.files.insert_or_assign(state.files.end(), std::string(f[5]), KnownFile{*day, *identity, own});
    }
}

// Further days of files, from "also" lines: file name -> the days. They are put with their
// files once all lines are read, whatever the order of the lines.
using FurtherDays = std::map<std::string, std::set<Day>, std::less<>>;

void readAlso(FurtherDays& further, const Fields& f) {
    if (const auto day = parseIsoDate(f[1]); day && !f[2].empty()) further[std::string(f[2])].insert(*day);
}

// Another program's event files get the days after their first one; an own file has none.
void putFurtherDays(SyncState& state, const FurtherDays& further) {
    for (const auto& [name, days] : further) {
        const auto known = state.files.find(name);
        if (known == state.files.end() || known->second.own) continue;
        std::ranges::copy_if(days, std::back_inserter(known->second.alsoOn), [&](const Day& d) { return d > known->second.day; });
    }
}

// A "shown" line names a file on a day the state places it elsewhere: it disagrees with
// the file's own line and is left out, as a line that cannot be read is.
void dropShownOffTheirFiles(SyncState& state) {
    for (auto day = state.shown.begin(); day != state.shown.end();) {
        std::erase_if(day->second, [&](const auto& entry) {
            const auto known = state.files.find(entry.first);
            if (known == state.files.end()) return false;
            const KnownFile& file = known->second;
            return file.day != day->first && !std::ranges::binary_search(file.alsoOn, day->first);
        });
        day = day->second.empty() ? state.shown.erase(day) : std::next(day);
    }
}

void readPending(SyncState& state, const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto message = parseHashField(f[2]);
    const auto events = parseHashField(f[3]);
    const auto target = parseHashField(f[4]);
    if (day && message && events && target) {
        state.pending.insert_or_assign(state.pending.end(), *day, PendingDay{*message, *events, *target});
    }
}

void readBinding(SyncState& state, const Fields& f) {
    const auto fingerprint = parseHashField(f[1]);
    const auto modified = numberField<std::int64_t>(f[2]);
    if (fingerprint && *fingerprint && modified && !f[3].empty()) {
        state.binding = MessageBinding{std::string(f[3]), *modified, **fingerprint};
    }
}

void readDayless(SyncState& state, const Fields& f) {
    const auto identity = identityField(f, 1);
    if (identity && !f[4].empty()) state.dayless.insert_or_assign(state.dayless.end(), std::string(f[4]), *identity);
}

void readWindow(SyncState& state, const Fields& f) {
    const auto from = parseIsoDate(f[1]);
    const auto to = parseIsoDate(f[2]);
    if (from && to && *from <= *to) state.window = DayWindow{*from, *to};
}

void readShown(SyncState& state, const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto hash = parseHashField(f[2]);
    const auto lines = numberField<std::size_t>(f[3]);
    // No lines: the record had no room for the event, written with a hash of zero.
    if (day && hash && *hash && lines && (*lines > 0 || **hash == 0) && !f[4].empty()) {
        auto& blocks = state.shown.try_emplace(state.shown.end(), *day)->second;
        blocks.insert_or_assign(blocks.end(), std::string(f[4]), ShownBlock{**hash, *lines});
    }
}

// The lines come in the order formatState writes them, so each entry goes in at the end
// of its map; a line out of that order still lands where it belongs.
void readLine(SyncState& state, FurtherDays& further, std::string_view line) {
    const std::string_view kind = line.substr(0, line.find(' '));
    if (kind == "synced") {
        if (const auto f = fields(line, 2); f.size() == 3) readSynced(state, f);
    } else if (kind == "file" || kind == "own") {
        if (const auto f = fields(line, 5); f.size() == 6) readFile(state, f, kind == "own");
    } else if (kind == "also") {
        if (const auto f = fields(line, 2); f.size() == 3) readAlso(further, f);
    } else if (kind == "message") {
        if (const auto f = fields(line, 3); f.size() == 4) readBinding(state, f);
    } else if (kind == "shown") {
        if (const auto f = fields(line, 4); f.size() == 5) readShown(state, f);
    } else if (kind == "dayless") {
        if (const auto f = fields(line, 4); f.size() == 5) readDayless(state, f);
    } else if (kind == "window") {
        if (const auto f = fields(line, 2); f.size() == 3) readWindow(state, f);
    } else if (kind == "pending") {
        if (const auto f = fields(line, 4); f.size() == 5) readPending(state, f);
    }
}

void putSyncedLine(std::string& text, const Day& day, std::uint64_t hash) {
    putStart(text, "synced", day);
    text += ' ';
    putHash(text, hash);
    text += '\n';
}

void putSyncedLines(std::string& text, const std::map<Day, std::uint64_t>& synced) {
    for (const auto& [day, hash] : synced) putSyncedLine(text, day, hash);
}

// A blank, then the number.
template <class Number>
void putNumberField(std::string& text, Number number) {
    text += ' ';
    putNumber(text, number);
}

// A file's size, time and inode, then its name, which ends the line.
void putIdentityAndName(std::string& text, const FileStamp& identity, const std::string& name) {
    putNumberField(text, identity.size);
    putNumberField(text, identity.modifiedNs);
    putNumberField(text, identity.inode);
    text += ' ';
    text += name;
    text += '\n';
}

void putFileLines(std::string& text, const std::map<std::string, KnownFile>& files) {
    for (const auto& [name, file] : files) {
        putStart(text, file.own ? "own" : "file", file.day);
        putIdentityAndName(text, file.identity, name);
        for (const Day& day : file.alsoOn) {
            putStart(text, "also", day);
            text += ' ';
            text += name;
            text += '\n';
        }
    }
}

}  // namespace

DayWindow windowAround(const Day& today) { return {{today.year - 1, 1, 1}, {today.year + 1, 12, 31}}; }

// The hash of the synced lines as the state writes them, taken line by line.
std::uint64_t syncedFingerprint(const std::map<Day, std::uint64_t>& synced) {
    std::uint64_t fingerprint = kStableHashStart;
    std::string line;
    for (const auto& [day, hash] : synced) {
        line.clear();
        putSyncedLine(line, day, hash);
        fingerprint = stableHashOn(fingerprint, line);
    }
    return fingerprint;
}

std::string formatState(const SyncState& state) {
    std::string text(kHeader);
    text += '\n';
    if (const auto& b = state.binding) {
        text += "message ";
        putHash(text, b->fingerprint);
        text += ' ';
        putNumber(text, b->modifiedNs);
        text += ' ';
        text += b->path;
        text += '\n';
    }
    if (const auto& w = state.window) {
        putStart(text, "window", w->from);
        text += ' ';
        text += isoDateText(w->to);
        text += '\n';
    }
    putSyncedLines(text, state.synced);
    putFileLines(text, state.files);
    for (const auto& [name, identity] : state.dayless) {
        text += "dayless";
        putIdentityAndName(text, identity, name);
    }
    for (const auto& [day, blocks] : state.shown) {
        for (const auto& [name, block] : blocks) {
            putStart(text, "shown", day);
            text += ' ';
            putHash(text, block.hash);
            text += ' ';
            putNumber(text, block.lines);
            text += ' ';
            text += name;
            text += '\n';
        }
    }
    for (const auto& [day, p] : state.pending) {
        putStart(text, "pending", day);
        for (const auto& hash : {p.message, p.events, p.target}) {
            text += ' ';
            putHash(text, hash);
        }
        text += '\n';
    }
    return text;
}

SyncState parseState(std::string_view text) {
    SyncState state;
    FurtherDays further;
    const bool unbound = text.starts_with(std::string(kUnboundHeader) + "\n");
    if (!unbound && !text.starts_with(std::string(kHeader) + "\n")) return state;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its line end was cut short: it is left out.
        if (end == std::string_view::npos) break;
        readLine(state, further, text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    putFurtherDays(state, further);
    dropShownOffTheirFiles(state);
    if (unbound) state.binding.reset();
    state.earlierForm = unbound;
    return state;
}

}  // namespace bm::sync

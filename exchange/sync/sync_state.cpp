#include "exchange/sync/sync_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <type_traits>
#include <variant>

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

std::optional<StateLine> readSynced(const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto hash = parseHashField(f[2]);
    if (!day || !hash || !*hash) return std::nullopt;
    return SyncedLine{*day, **hash};
}

// The size, time and inode from field `at` on.
std::optional<FileStamp> identityField(const Fields& f, std::size_t at) {
    const auto size = numberField<std::uint64_t>(f[at]);
    const auto modified = numberField<std::int64_t>(f[at + 1]);
    const auto inode = numberField<std::uint64_t>(f[at + 2]);
    if (!size || !modified || !inode) return std::nullopt;
    return FileStamp{*size, *modified, *inode};
}

std::optional<StateLine> readFile(const Fields& f, bool own) {
    const auto day = parseIsoDate(f[1]);
    const auto identity = identityField(f, 2);
    if (!day || !identity || f[5].empty()) return std::nullopt;
    return FileLine{*day, *identity, own, f[5]};
}

std::optional<StateLine> readDayless(const Fields& f) {
    const auto identity = identityField(f, 1);
    if (!identity || f[4].empty()) return std::nullopt;
    return DaylessLine{*identity, f[4]};
}

std::optional<StateLine> readWindow(const Fields& f) {
    const auto from = parseIsoDate(f[1]);
    const auto to = parseIsoDate(f[2]);
    if (!from || !to || *to < *from) return std::nullopt;
    return DayWindow{*from, *to};
}

std::optional<StateLine> readAlso(const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    if (!day || f[2].empty()) return std::nullopt;
    return AlsoLine{*day, f[2]};
}

std::optional<StateLine> readPending(const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto message = parseHashField(f[2]);
    const auto events = parseHashField(f[3]);
    const auto target = parseHashField(f[4]);
    if (!day || !message || !events || !target) return std::nullopt;
    return PendingLine{*day, PendingDay{*message, *events, *target}};
}

std::optional<StateLine> readBinding(const Fields& f) {
    const auto fingerprint = parseHashField(f[1]);
    const auto modified = numberField<std::int64_t>(f[2]);
    if (!fingerprint || !*fingerprint || !modified || f[3].empty()) return std::nullopt;
    return MessageBinding{std::string(f[3]), *modified, **fingerprint};
}

std::optional<StateLine> readShown(const Fields& f) {
    const auto day = parseIsoDate(f[1]);
    const auto hash = parseHashField(f[2]);
    const auto lines = numberField<std::size_t>(f[3]);
    // No lines: the record had no room for the event, written with a hash of zero.
    if (!day || !hash || !*hash || !lines || (*lines == 0 && **hash != 0) || f[4].empty()) return std::nullopt;
    return ShownLine{*day, ShownBlock{**hash, *lines}, f[4]};
}

// Further days of files, from "also" lines: file name -> the days. They are put with their
// files once all lines are read, whatever the order of the lines.
using FurtherDays = std::map<std::string, std::set<Day>, std::less<>>;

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

// A line put into the state. The lines come in the order formatState writes them, so each
// entry goes in at the end of its map; a line out of that order still lands where it belongs.
struct PutLine {
    SyncState& state;
    FurtherDays& further;
    void operator()(const MessageBinding& line) const { state.binding = line; }
    void operator()(const DayWindow& line) const { state.window = line; }
    void operator()(const SyncedLine& line) const {
        state.synced.insert_or_assign(state.synced.end(), line.day, line.hash);
    }
    void operator()(const FileLine& line) const {
        state.files.insert_or_assign(state.files.end(), std::string(line.name), KnownFile{line.day, line.identity, line.own});
    }
    void operator()(const AlsoLine& line) const { further[std::string(line.name)].insert(line.day); }
    void operator()(const DaylessLine& line) const {
        state.dayless.insert_or_assign(state.dayless.end(), std::string(line.name), line.identity);
    }
    void operator()(const ShownLine& line) const {
        auto& blocks = state.shown.try_emplace(state.shown.end(), line.day)->second;
        blocks.insert_or_assign(blocks.end(), std::string(line.name), line.block);
    }
    void operator()(const PendingLine& line) const {
        state.pending.insert_or_assign(state.pending.end(), line.day, line.pending);
    }
};

std::optional<StateLine> parseStateLine(std::string_view line) {
    const std::string_view kind = line.substr(0, line.find(' '));
    if (kind == "synced") {
        if (const auto f = fields(line, 2); f.size() == 3) return readSynced(f);
    } else if (kind == "file" || kind == "own") {
        if (const auto f = fields(line, 5); f.size() == 6) return readFile(f, kind == "own");
    } else if (kind == "also") {
        if (const auto f = fields(line, 2); f.size() == 3) return readAlso(f);
    } else if (kind == "message") {
        if (const auto f = fields(line, 3); f.size() == 4) return readBinding(f);
    } else if (kind == "shown") {
        if (const auto f = fields(line, 4); f.size() == 5) return readShown(f);
    } else if (kind == "dayless") {
        if (const auto f = fields(line, 4); f.size() == 5) return readDayless(f);
    } else if (kind == "window") {
        if (const auto f = fields(line, 2); f.size() == 3) return readWindow(f);
    } else if (kind == "pending") {
        if (const auto f = fields(line, 4); f.size() == 5) return readPending(f);
    }
    return std::nullopt;
}

void putSyncedLine(std::string& text, const Day& day, std::uint64_t hash) {
    putStart(text, "synced", day);
    text += ' ';
    putHash(text, hash);
    text += '\n';
}

// A blank, then the number.
template <class Number>
void putNumberField(std::string& text, Number number) {
    text += ' ';
    putNumber(text, number);
}

// A blank, then the name, which ends the line.
void putNameField(std::string& text, std::string_view name) {
    text += ' ';
    text += name;
    text += '\n';
}

// A file's size, time and inode, then its name.
void putIdentityAndName(std::string& text, const FileStamp& identity, const std::string& name) {
    putNumberField(text, identity.size);
    putNumberField(text, identity.modifiedNs);
    putNumberField(text, identity.inode);
    putNameField(text, name);
}

void putFileLine(std::string& text, const std::string& name, const KnownFile& file) {
    putStart(text, file.own ? "own" : "file", file.day);
    putIdentityAndName(text, file.identity, name);
    for (const Day& day : file.alsoOn) {
        putStart(text, "also", day);
        putNameField(text, name);
    }
}

void putShownLine(std::string& text, const Day& day, const std::string& name, const ShownBlock& block) {
    putStart(text, "shown", day);
    text += ' ';
    putHash(text, block.hash);
    putNumberField(text, block.lines);
    putNameField(text, name);
}

void putDaylessLine(std::string& text, const std::string& name, const FileStamp& identity) {
    text += "dayless";
    putIdentityAndName(text, identity, name);
}

void putWindowLine(std::string& text, const DayWindow& window) {
    putStart(text, "window", window.from);
    text += ' ';
    text += isoDateText(window.to);
    text += '\n';
}

void putBinding(std::string& text, const MessageBinding& b) {
    text += "message ";
    putHash(text, b.fingerprint);
    putNumberField(text, b.modifiedNs);
    putNameField(text, b.path);
}

// The lines of one part of a state made from two: those of the text read, and those of the
// entries put in, each in the order of their key.
template <class Key>
struct MergedPart {
    std::vector<std::pair<Key, std::string>> putIn;  // in key order
    std::size_t next = 0;
    // The lines put in that come before `key`, or all of them.
    template <class Put>
    void flushBefore(const Key* key, Put put) {
        for (; next < putIn.size() && (key == nullptr || putIn[next].first < *key); ++next) put(putIn[next]);
    }
};

}  // namespace

DayWindow windowAround(const Day& today) { return {{today.year - 1, 1, 1}, {today.year + 1, 12, 31}}; }

// The hash of the synced lines as the state writes them, taken line by line.
void SyncedFingerprint::add(const Day& day, std::uint64_t hash) {
    line_.clear();
    putSyncedLine(line_, day, hash);
    value_ = stableHashOn(value_, line_);
}

std::uint64_t syncedFingerprint(const std::map<Day, std::uint64_t>& synced) {
    SyncedFingerprint fingerprint;
    for (const auto& [day, hash] : synced) fingerprint.add(day, hash);
    return fingerprint.value();
}

void StateLineFeed::feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        if (end == std::string_view::npos) {
            carried_ += piece;
            return;
        }
        if (carried_.empty()) {
            line(piece.substr(0, end));
        } else {
            carried_ += piece.substr(0, end);
            line(carried_);
            carried_.clear();
        }
        piece.remove_prefix(end + 1);
    }
}

void StateLineFeed::line(std::string_view text) {
    if (!headerRead_) {
        headerRead_ = true;
        form_ = text == kHeader ? StateForm::Current : text == kUnboundHeader ? StateForm::Earlier : StateForm::None;
    } else if (form_ != StateForm::None) {
        visit_(parseStateLine(text), text);
    }
}

std::string pendingLines(const std::map<Day, PendingDay>& pending) {
    std::string text;
    for (const auto& [day, p] : pending) {
        putStart(text, "pending", day);
        for (const auto& hash : {p.message, p.events, p.target}) {
            text += ' ';
            putHash(text, hash);
        }
        text += '\n';
    }
    return text;
}

// At least the length of the text formatState writes, so that a large one is made in one
// allocation rather than copied as it grows.
std::size_t lengthAtMost(const SyncState& state) {
    std::size_t length = kHeader.size() + 64 + (state.binding ? state.binding->path.size() : 0);
    length += 35 * state.synced.size() + 70 * state.pending.size();
    for (const auto& [name, file] : state.files) length += 80 + name.size() + file.alsoOn.size() * (17 + name.size());
    for (const auto& [name, identity] : state.dayless) length += 72 + name.size();
    for (const auto& [day, blocks] : state.shown) {
        for (const auto& [name, block] : blocks) length += 56 + name.size();
    }
    return length;
}

std::string formatState(const SyncState& state) {
    std::string text;
    text.reserve(lengthAtMost(state));
    text += kHeader;
    text += '\n';
    if (state.binding) putBinding(text, *state.binding);
    if (state.window) putWindowLine(text, *state.window);
    for (const auto& [day, hash] : state.synced) putSyncedLine(text, day, hash);
    for (const auto& [name, file] : state.files) putFileLine(text, name, file);
    for (const auto& [name, identity] : state.dayless) putDaylessLine(text, name, identity);
    for (const auto& [day, blocks] : state.shown) {
        for (const auto& [name, block] : blocks) putShownLine(text, day, name, block);
    }
    text += pendingLines(state.pending);
    return text;
}

std::string stateWithDays(std::string_view text, const std::vector<Day>& days, const SyncState& part,
                          const std::string& path, std::int64_t modifiedNs) {
    const auto onTheDays = [&](const Day& day) { return std::ranges::binary_search(days, day); };
    MergedPart<Day> synced;
    for (const auto& [day, hash] : part.synced) {
        std::string line;
        putSyncedLine(line, day, hash);
        synced.putIn.emplace_back(day, std::move(line));
    }
    MergedPart<std::string> files;
    for (const auto& [name, file] : part.files) {
        std::string line;
        putFileLine(line, name, file);
        files.putIn.emplace_back(name, std::move(line));
    }
    MergedPart<std::pair<Day, std::string>> shown;
    for (const auto& [day, blocks] : part.shown) {
        for (const auto& [name, block] : blocks) {
            std::string line;
            putShownLine(line, day, name, block);
            shown.putIn.emplace_back(std::pair(day, name), std::move(line));
        }
    }
    // The binding comes first and its fingerprint is known at the end: its place is kept.
    std::string body(kHeader);
    body += '\n';
    const std::size_t fingerprintAt = body.size() + std::string_view("message ").size();
    putBinding(body, MessageBinding{path, modifiedNs, 0});
    std::size_t putInLength = 0;
    for (const auto& entry : synced.putIn) putInLength += entry.second.size();
    for (const auto& entry : files.putIn) putInLength += entry.second.size();
    for (const auto& entry : shown.putIn) putInLength += entry.second.size();
    body.reserve(body.size() + text.size() + putInLength);
    SyncedFingerprint fingerprint;
    const auto putSynced = [&](const auto& entry) {
        fingerprint.add(entry.first, part.synced.at(entry.first));
        body += entry.second;
    };
    const auto put = [&](const auto& entry) { body += entry.second; };
    bool droppingFile = false;  // the "also" lines of a file left out go with it
    StateLineFeed lines([&](const std::optional<StateLine>& line, std::string_view lineText) {
        if (!line) return;
        if (const auto* s = std::get_if<SyncedLine>(&*line)) {
            synced.flushBefore(&s->day, putSynced);
            if (onTheDays(s->day)) return;
            fingerprint.add(s->day, s->hash);
            (body += lineText) += '\n';
        } else if (const auto* f = std::get_if<FileLine>(&*line)) {
            synced.flushBefore(nullptr, putSynced);
            const std::string name(f->name);
            files.flushBefore(&name, put);
            droppingFile = onTheDays(f->day);
            if (!droppingFile) (body += lineText) += '\n';
        } else if (std::holds_alternative<AlsoLine>(*line)) {
            if (!droppingFile) (body += lineText) += '\n';
        } else if (std::holds_alternative<DayWindow>(*line)) {
            // The window and the files placed on no day belong to no day: kept as they are.
            (body += lineText) += '\n';
        } else if (std::holds_alternative<DaylessLine>(*line)) {
            synced.flushBefore(nullptr, putSynced);
            files.flushBefore(nullptr, put);
            (body += lineText) += '\n';
        } else if (const auto* w = std::get_if<ShownLine>(&*line)) {
            synced.flushBefore(nullptr, putSynced);
            files.flushBefore(nullptr, put);
            const std::pair<Day, std::string> key(w->day, std::string(w->name));
            shown.flushBefore(&key, put);
            if (!onTheDays(w->day)) (body += lineText) += '\n';
        }
    });
    lines.feed(text);
    synced.flushBefore(nullptr, putSynced);
    files.flushBefore(nullptr, put);
    shown.flushBefore(nullptr, put);
    std::string hash;
    putHash(hash, fingerprint.value());
    body.replace(fingerprintAt, hash.size(), hash);
    return body;
}

namespace {

// The state of the lines `wanted` accepts.
template <class Wanted>
SyncState parseLines(std::string_view text, Wanted wanted) {
    SyncState state;
    FurtherDays further;
    StateLineFeed lines([&](const std::optional<StateLine>& line, std::string_view) {
        if (line && wanted(*line)) std::visit(PutLine{state, further}, *line);
    });
    lines.feed(text);
    if (lines.form() == StateForm::None) return {};
    const bool unbound = lines.form() == StateForm::Earlier;
    putFurtherDays(state, further);
    dropShownOffTheirFiles(state);
    if (unbound) state.binding.reset();
    state.earlierForm = unbound;
    return state;
}

}  // namespace

SyncState parseState(std::string_view text) {
    return parseLines(text, [](const StateLine&) { return true; });
}

SyncState parseStateOfDays(std::string_view text, const std::vector<Day>& days) {
    return parseLines(text, [&](const StateLine& line) {
        return std::visit([&](const auto& l) {
            using Line = std::decay_t<decltype(l)>;
            if constexpr (std::is_same_v<Line, MessageBinding> || std::is_same_v<Line, DayWindow> ||
                          std::is_same_v<Line, DaylessLine>) {
                return true;
            } else {
                return std::ranges::binary_search(days, l.day);
            }
        }, line);
    });
}

}  // namespace bm::sync

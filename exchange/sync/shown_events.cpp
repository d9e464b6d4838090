#include "exchange/sync/shown_events.h"

#include <algorithm>

#include "store/message_record.h"

namespace bm::sync {

namespace {

constexpr std::string_view kBreak = "\r\n";

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find(kBreak);
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + kBreak.size());
    }
}

std::string joinLines(const std::vector<std::string_view>& lines, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i > from) text += kBreak;
        text += lines[i];
    }
    return text;
}

// Marks the last run of `block.lines` lines still kept whose text has the block's hash, and
// begins `within` when that is given.
bool takeBlock(const std::vector<std::string_view>& lines, std::vector<bool>& taken, const ShownBlock& block,
               const std::string* within = nullptr) {
    if (block.lines == 0 || block.lines > lines.size()) return false;
    for (std::size_t from = lines.size() - block.lines + 1; from-- > 0;) {
        const auto run = taken.begin() + static_cast<std::ptrdiff_t>(from);
        if (std::any_of(run, run + static_cast<std::ptrdiff_t>(block.lines), [](bool t) { return t; })) continue;
        const std::string text = joinLines(lines, from, block.lines);
        if (textHash(text) != block.hash || (within != nullptr && !within->starts_with(text))) continue;
        std::fill(run, run + static_cast<std::ptrdiff_t>(block.lines), true);
        return true;
    }
    return false;
}

// The lines of an event the user edited in part: those left as they were are still the
// event's, only the edited ones are the user's.
void takeUneditedLines(const std::vector<std::string_view>& lines, std::vector<bool>& taken, std::string_view event) {
    for (const std::string_view line : linesOf(event)) {
        for (std::size_t i = lines.size(); i-- > 0;) {
            if (taken[i] || lines[i] != line) continue;
            taken[i] = true;
            break;
        }
    }
}

SideText keptLines(const std::vector<std::string_view>& lines, const std::vector<bool>& taken) {
    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!taken[i]) kept.push_back(lines[i]);
    }
    while (!kept.empty() && kept.back().empty()) kept.pop_back();
    if (kept.empty()) return std::nullopt;
    return storedForm(joinLines(kept, 0, kept.size()));
}

}  // namespace

ShownBlock blockOf(std::string_view text) { return {textHash(text), linesOf(text).size()}; }

OwnPart ownPartOf(const SideText& message, const std::map<std::string, ShownBlock>& shown,
                  const std::map<std::string, std::string>& current, const std::set<std::string>& unchanged) {
    OwnPart part;
    if (!message) {
        for (const auto& [file, block] : shown) part.notFound.push_back(file);
        return part;
    }
    if (shown.empty() && current.empty()) {
        // No other program's lines to look for: the own text is the message but its empty last lines.
        std::string_view text = *message;
        while (text.ends_with(kBreak)) text.remove_suffix(kBreak.size());
        if (!text.empty()) part.own = storedForm(text);
        return part;
    }
    const std::vector<std::string_view> lines = linesOf(*message);
    std::vector<bool> taken(lines.size(), false);
    for (const auto& [file, block] : shown) {
        if (block.lines == 0) continue;
        const auto now = current.find(file);
        const bool checked = now != current.end() && unchanged.contains(file);
        if (takeBlock(lines, taken, block, checked ? &now->second : nullptr)) continue;
        // An event with no text on the day has no lines there to miss.
        if (checked && now->second.empty()) continue;
        if (now == current.end() || !takeBlock(lines, taken, blockOf(now->second))) part.notFound.push_back(file);
    }
    for (const std::string& file : part.notFound) {
        if (const auto now = current.find(file); now != current.end()) takeUneditedLines(lines, taken, now->second);
    }
    for (const auto& [file, text] : current) {
        if (!shown.contains(file)) takeBlock(lines, taken, blockOf(text));
    }
    part.own = keptLines(lines, taken);
    return part;
}

ComposedDay composeDay(const SideText& own, const std::vector<ShownEvent>& events) {
    std::string text = own.value_or("");
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> spans;  // file -> where its lines are
    for (const ShownEvent& event : events) {
        if (event.text.empty()) continue;
        if (!text.empty()) text += kBreak;
        spans.push_back({event.file, {text.size(), text.size() + event.text.size()}});
        text += event.text;
    }
    ComposedDay day;
    const std::string stored = storedForm(text);
    day.cut = text.size() > kTextLength ? text.size() - kTextLength : 0;
    for (const auto& [file, span] : spans) {
        // An event the record has no room for shows no lines, and that is known unread next time.
        const std::size_t end = std::min(span.second, stored.size());
        ShownBlock& block = day.shown[file];
        if (span.first < end) block = blockOf(std::string_view(stored).substr(span.first, end - span.first));
    }
    if (!stored.empty()) day.message = stored;
    return day;
}

bool looksEdited(const SideText& own, std::string_view eventLines) {
    if (!own) return false;
    for (const std::string_view line : linesOf(*own)) {
        for (const std::string_view shown : linesOf(eventLines)) {
            const std::size_t common = std::min({line.size(), shown.size(), std::size_t{8}});
            if (common > 0 && line != shown && line.substr(0, common) == shown.substr(0, common)) return true;
        }
    }
    return false;
}

}  // namespace bm::sync

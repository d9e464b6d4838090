#include "exchange/sync/vdir_writes.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "exchange/message_text/message_text.h"
#include "exchange/sync/own_uid.h"
#include "exchange/sync/replaced_text.h"

namespace bm::sync {

namespace {

constexpr std::string_view kTemporaryEnd = ".brindlemark-new";

std::string joinPath(std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

// The one rule for replacing or removing an event file: `name` is the day's own event file
// as the sync found it (by its form and the state), unchanged since, and read now it holds
// the day's own event in its form, so that no line of the state alone makes a file ours; or
// it is a name that no file held then or holds now.
bool mayReplace(VdirFiles& files, const Day& day, const VdirDay& found, const VdirNames& names,
                const std::string& name) {
    const auto read = std::ranges::find(found.files, name, &EventFile::name);
    if (read == found.files.end()) return !std::ranges::binary_search(names, name) && !files.identity(name);
    if (!read->own || read->identity.size > kMaxVdirFileBytes || files.identity(name) != read->identity) return false;
    const std::optional<std::string> bytes = files.read(name);
    return bytes && holdsOwnEvent(*bytes, day);
}

// A dot in front keeps the temporary file out of what other vdir programs read.
std::string temporaryPath(std::string_view folder, std::string_view name) {
    std::string temporary = ".";
    temporary += name;
    temporary += kTemporaryEnd;
    return joinPath(folder, temporary);
}

}  // namespace

void replaceFile(VdirFiles& files, std::string_view folder, std::string_view name, std::string_view bytes) {
    const std::string temporary = temporaryPath(folder, name);
    files.create(temporary, bytes);
    files.syncFile(temporary);
    files.rename(temporary, joinPath(folder, name));
}

std::vector<VdirFiles::Entry> removeLeftovers(VdirFiles& files) {
    std::vector<VdirFiles::Entry> rest;
    for (const std::string folder : {"", kSyncFolder, kConflictsFolder}) {
        if (!folder.empty() && !files.identity(folder)) continue;
        std::vector<VdirFiles::Entry> entries = files.list(folder);
        const auto leftovers = std::partition(entries.begin(), entries.end(), [](const VdirFiles::Entry& entry) {
            return !entry.name.starts_with('.') || !entry.name.ends_with(kTemporaryEnd);
        });
        for (auto entry = leftovers; entry != entries.end(); ++entry) files.remove(joinPath(folder, entry->name));
        if (folder.empty()) rest.assign(std::make_move_iterator(entries.begin()), std::make_move_iterator(leftovers));
    }
    return rest;
}

std::string eventFileName(const Day& day) { return ownUid(day) + ".ics"; }

std::string ownFileName(const Day& day, const VdirDay& found, const VdirNames& names) {
    if (auto own = ownEventFile(found)) return std::move(*own);
    std::string name = eventFileName(day);
    for (int number = 2; std::ranges::binary_search(names, name); ++number) name = ownUid(day, number) + ".ics";
    return name;
}

std::string stageEventDay(VdirFiles& files, const Day& day, const VdirDay& found, const VdirNames& names,
                          const std::string& text, const std::optional<std::string>& replaced, std::time_t stamp) {
    const std::string name = ownFileName(day, found, names);
    // The file is named by its UID; an own file another program named otherwise keeps the day's plain UID.
    const std::string stem = name.substr(0, name.size() - std::string_view(".ics").size());
    const std::string temporary = temporaryPath("", name);
    files.create(temporary, ownEventCalendar(day, text, isOwnUid(day, stem) ? stem : ownUid(day), replaced, stamp));
    return temporary;
}

std::optional<std::vector<EventFile>> placeEventDay(VdirFiles& files, const Day& day, const VdirDay& found,
                                                    const VdirNames& names, const SideText& text) {
    const std::string own = ownFileName(day, found, names);
    if (!mayReplace(files, day, found, names, own)) {
        if (text) files.remove(temporaryPath("", own));
        return std::nullopt;
    }
    std::vector<EventFile> after;
    std::ranges::copy_if(found.files, std::back_inserter(after), [&](const EventFile& f) { return f.name != own; });
    if (text) {
        files.rename(temporaryPath("", own), own);
        after.push_back({own, files.identity(own).value_or(FileStamp{}), true});
    } else if (std::ranges::find(found.files, own, &EventFile::name) != found.files.end()) {
        files.remove(own);
    }
    std::ranges::sort(after, {}, &EventFile::name);
    return after;
}

std::string keepAside(VdirFiles& files, const Day& day, const std::string& utf8) {
    char hash[17];
    const auto end = std::to_chars(hash, hash + 16, textHash(utf8), 16).ptr;
    const std::string name = isoDateText(day) + "-" + std::string(hash, end) + ".txt";
    files.makeFolder(kSyncFolder);
    files.makeFolder(kConflictsFolder);
    // The same text kept aside by an interrupted sync is there already, whole.
    if (!files.identity(joinPath(kConflictsFolder, name))) replaceFile(files, kConflictsFolder, name, utf8 + "\n");
    return joinPath(kConflictsFolder, name);
}

}  // namespace bm::sync

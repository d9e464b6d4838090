/*
 * Changes a vdir's files so that a reader finds each one whole: bytes go to a temporary name and
 * are then renamed into place. A day is written only if its files still have the identities noted
 * when they were read; otherwise nothing is touched and the caller gets no list back. A text kept
 * aside goes the same way, into a file named after its day and hash. Temporary files of a run that
 * broke off before the rename are cleared by a separate sweep.
 */
#include "shell/sync/vdir_writes.h"

#include <algorithm>
#include <charconv>

#include "shell/commands/message_text.h"
#include "shell/ical/event_form.h"

namespace bm::sync {

namespace {

constexpr std::string_view kTemporaryEnd = ".brindlemark-new";

// An empty folder stands for the vdir itself, so the name gets no slash in front.
std::string joinPath(std::string_view folder, std::string_view name) {
    return folder.empty() ? std::string(name) : std::string(folder) + "/" + std::string(name);
}

// Leaves the vdir as it is when any of the day's files changed since it was read, or when
// the day's own file appeared meanwhile.
bool unchangedSinceRead(VdirFiles& files, const VdirDay& found, const std::string& own) {
    const bool ownRead = std::ranges::any_of(found.files, [&](const EventFile& f) { return f.name == own; });
    if (!ownRead && files.identity(own)) return false;
    // A file removed since the read has no identity now, so it counts as changed too.
    return std::ranges::all_of(found.files, [&](const EventFile& f) { return files.identity(f.name) == f.identity; });
}

}  // namespace

void replaceFile(VdirFiles& files, std::string_view folder, std::string_view name, std::string_view bytes) {
    // A dot in front keeps the temporary file out of what other vdir programs read.
    const std::string temporary = joinPath(folder, "." + std::string(name) + std::string(kTemporaryEnd));
    // The temporary name is the same in every run, so a run that broke off may have left a file
    // there.
    files.remove(temporary);
    files.create(temporary, bytes);
    files.rename(temporary, joinPath(folder, name));
}

void removeLeftovers(VdirFiles& files) {
    for (const std::string folder : {"", kSyncFolder, kConflictsFolder}) {
        if (!files.identity(folder.empty() ? "." : folder)) continue;
        for (const VdirFiles::Entry& entry : files.list(folder)) {
            // Both the dot and the ending must match, so a user's own hidden files stay.
            if (entry.name.starts_with('.') && entry.name.ends_with(kTemporaryEnd)) {
                files.remove(joinPath(folder, entry.name));
            }
        }
    }
}

std::string eventFileName(const Day& day) { return eventUid({day, ""}, UidRule::DateOnly) + ".ics"; }

std::optional<std::vector<EventFile>> writeEventDay(VdirFiles& files, const Day& day, const VdirDay& found,
                                                    const DayText& text, std::time_t stamp) {
    const std::string own = eventFileName(day);
    if (!unchangedSinceRead(files, found, own)) return std::nullopt;
    std::vector<EventFile> after;
    if (text) {
        const DayMessage message{day, shownText(*text)};
        // The new file stands before the day's other files go, so a break between the two steps
        // leaves a text twice rather than not at all.
        replaceFile(files, "", own, calendarText(std::span(&message, 1), UidRule::DateOnly, stamp));
        after.push_back({own, files.identity(own).value_or(FileStamp{})});
    }
    for (const EventFile& file : found.files) {
        // With a text, the day's own file was just written and must stay; without one it goes with
        // the rest, and the list returned is empty.
        if (file.name != own || !text) files.remove(file.name);
    }
    return after;
}

std::string keepAside(VdirFiles& files, const Day& day, const std::string& utf8) {
    char hash[17];
    // No leading zeros and no closing null are written, so the digits end at the returned pointer.
    const auto end = std::to_chars(hash, hash + 16, textHash(utf8), 16).ptr;
    const std::string name = isoDateText(day) + "-" + std::string(hash, end) + ".txt";
    files.makeFolder(kSyncFolder);
    files.makeFolder(kConflictsFolder);
    // The same text kept aside by an interrupted sync is there already, whole.
    if (!files.identity(joinPath(kConflictsFolder, name))) replaceFile(files, kConflictsFolder, name, utf8 + "\n");
    return joinPath(kConflictsFolder, name);
}

}  // namespace bm::sync

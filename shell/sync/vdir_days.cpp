#include "shell/sync/vdir_days.h"

#include <algorithm>

#include "shell/ical/ics_events.h"
#include "platform/text/visible_text.h"

namespace bm::sync {

namespace {

bool isEventFileName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') &&
           name.find('\n') == std::string_view::npos;
}

// The first event of the file that has a day: a vdir file is one item, its first event the
// master one. `refused` says why the file was not read, when it was not.
std::optional<std::pair<Day, std::string>> firstEvent(std::string_view ics, std::string& refused) {
    IcsEvents read = readIcsEvents(ics, {});
    refused = std::move(read.refused);
    for (const IcsEvent& event : read.events) {
        if (!event.days.empty()) return std::pair{event.days.front().date, event.days.front().text};
    }
    return std::nullopt;
}

// Why a listed file is not read at all, when it is not: it is no regular file, or too large.
std::string unreadable(const VdirFiles::Entry& entry) {
    if (!entry.regular) return "a link or other special file, never followed or read";
    if (entry.identity.size > kMaxVdirFileBytes) {
        return "larger than " + std::to_string(kMaxVdirFileBytes >> 20) + " MiB, not read";
    }
    return {};
}

struct Listing {
    std::map<Day, VdirDay> days;
    std::map<std::string, std::string> read;  // the text of each file read already
    bool skipped = false;
};

// A file left out: named in the notes. One the last sync placed keeps its day as it was,
// so that its day's message is not taken for deleted.
void skipFile(Listing& listing, const SyncState& state, const std::string& name, const std::string& why,
              std::ostream& notes) {
    notes << "brindlemark: " << visibleText(name) << ": " << why << "; skipped\n";
    listing.skipped = true;
    if (const auto known = state.files.find(name); known != state.files.end()) {
        listing.days[known->second.day].files.push_back({name, known->second.identity});
    }
}

// Places every event file under its day: unchanged known files by the state, the others by
// reading them.
Listing placeFiles(VdirFiles& files, const SyncState& state, std::ostream& notes) {
    Listing listing;
    for (const VdirFiles::Entry& entry : files.list("")) {
        if (!isEventFileName(entry.name)) continue;
        const auto known = state.files.find(entry.name);
        if (entry.regular && known != state.files.end() && known->second.identity == entry.identity) {
            listing.days[known->second.day].files.push_back({entry.name, entry.identity});
            continue;
        }
        if (const std::string why = unreadable(entry); !why.empty()) {
            skipFile(listing, state, entry.name, why, notes);
            continue;
        }
        const std::optional<std::string> bytes = files.read(entry.name);
        std::string refused;
        const auto event = bytes ? firstEvent(*bytes, refused) : std::nullopt;
        if (!refused.empty()) {
            skipFile(listing, state, entry.name, refused, notes);
            continue;
        }
        if (!event) {
            if (bytes) notes << "brindlemark: " << visibleText(entry.name) << ": no event with a day of 1899-2099; left as it is\n";
            continue;
        }
        listing.days[event->first].files.push_back({entry.name, entry.identity});
        listing.read[entry.name] = event->second;
    }
    return listing;
}

// True when every file of the day is a known one, unchanged, and none of the day's is gone.
bool sameFilesAsSynced(const VdirDay& found, std::size_t syncedFiles, const std::map<std::string, std::string>& read) {
    return found.files.size() == syncedFiles &&
           std::ranges::none_of(found.files, [&](const EventFile& f) { return read.contains(f.name); });
}

void joinTexts(VdirFiles& files, VdirDay& day, const std::map<std::string, std::string>& read) {
    std::ranges::sort(day.files, {}, &EventFile::name);
    for (const EventFile& file : day.files) {
        std::string text;
        if (const auto was = read.find(file.name); was != read.end()) {
            text = was->second;
        } else if (const auto bytes = files.read(file.name)) {
            std::string refused;
            if (const auto event = firstEvent(*bytes, refused)) text = event->second;
        }
        if (!day.utf8.empty()) day.utf8 += '\n';
        day.utf8 += text;
    }
    day.conversion = storedText(day.utf8);
    day.text = std::move(day.conversion.bytes);
}

}  // namespace

VdirSide readVdirDays(VdirFiles& files, const SyncState& state, std::ostream& notes) {
    Listing listing = placeFiles(files, state, notes);
    std::map<Day, std::size_t> syncedFiles;
    for (const auto& [name, file] : state.files) {
        ++syncedFiles[file.day];
        listing.days.try_emplace(file.day);
    }
    for (auto& [day, found] : listing.days) {
        if (found.files.empty()) continue;
        found.asSynced = sameFilesAsSynced(found, syncedFiles[day], listing.read);
        if (!found.asSynced) joinTexts(files, found, listing.read);
    }
    return {std::move(listing.days), listing.skipped};
}

}  // namespace bm::sync

#include "shell/sync/vdir_days.h"

#include <algorithm>

#include "shell/ical/ics_events.h"

namespace bm::sync {

namespace {

bool isEventFileName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') &&
           name.find('\n') == std::string_view::npos;
}

// The first event of the file that has a day: a vdir file is one item, its first event the
// master one.
std::optional<std::pair<Day, std::string>> firstEvent(std::string_view ics) {
    for (const IcsEvent& event : readIcsEvents(ics, {})) {
        if (!event.days.empty()) return std::pair{event.days.front().date, event.days.front().text};
    }
    return std::nullopt;
}

struct Listing {
    std::map<Day, VdirDay> days;
    std::map<std::string, std::string> read;  // the text of each file read already
};

// Places every event file under its day: unchanged known files by the state, the others by
// reading them.
Listing placeFiles(VdirFiles& files, const SyncState& state, std::ostream& notes) {
    Listing listing;
    for (const VdirFiles::Entry& entry : files.list("")) {
        if (!isEventFileName(entry.name)) continue;
        const auto known = state.files.find(entry.name);
        if (known != state.files.end() && known->second.identity == entry.identity) {
            listing.days[known->second.day].files.push_back({entry.name, entry.identity});
            continue;
        }
        const std::optional<std::string> bytes = files.read(entry.name);
        const auto event = bytes ? firstEvent(*bytes) : std::nullopt;
        if (!event) {
            if (bytes) notes << "brindlemark: " << entry.name << ": no event with a day of 1899-2099; left as it is\n";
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
            if (const auto event = firstEvent(*bytes)) text = event->second;
        }
        if (!day.utf8.empty()) day.utf8 += '\n';
        day.utf8 += text;
    }
    day.conversion = storedText(day.utf8);
    day.text = std::move(day.conversion.bytes);
}

}  // namespace

std::map<Day, VdirDay> readVdirDays(VdirFiles& files, const SyncState& state, std::ostream& notes) {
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
    return listing.days;
}

}  // namespace bm::sync

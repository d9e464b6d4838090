#include "shell/sync/vdir_days.h"

#include <algorithm>
#include <utility>

#include "shell/ical/event_form.h"
#include "shell/ical/ics_events.h"

namespace bm::sync {

namespace {

bool isEventFileName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') &&
           name.find('\n') == std::string_view::npos;
}

struct FirstEvent {
    Day day;
    std::string text;
    bool own = false;
};

// The first event of the file that has a day: a vdir file is one item, its first event the
// master one. It is this program's own when its UID is the one this program gives its day,
// whatever name the file has (vdirsyncer names the files it fetches itself).
std::optional<FirstEvent> firstEvent(std::string_view ics) {
    for (const IcsEvent& event : readIcsEvents(ics, {})) {
        if (event.days.empty()) continue;
        const Day day = event.days.front().date;
        return FirstEvent{day, event.days.front().text, event.uid == eventUid({day, ""}, UidRule::DateOnly)};
    }
    return std::nullopt;
}

struct Listing {
    std::map<Day, VdirDay> days;
    std::map<std::string, std::string> read;  // the text of each file read already
};

// Places every event file under its day: unchanged known files by the state, the others by
// reading them. The first own file of a day (in name order) is its own event; another file
// with the same UID is taken as another program's, so it is shown and never touched.
Listing placeFiles(VdirFiles& files, const SyncState& state, std::ostream& notes) {
    Listing listing;
    for (const VdirFiles::Entry& entry : files.list("")) {
        if (!isEventFileName(entry.name)) continue;
        const auto known = state.files.find(entry.name);
        if (known != state.files.end() && known->second.identity == entry.identity) {
            listing.days[known->second.day].files.push_back({entry.name, entry.identity, known->second.own});
            continue;
        }
        const std::optional<std::string> bytes = files.read(entry.name);
        const auto event = bytes ? firstEvent(*bytes) : std::nullopt;
        if (!event) {
            if (bytes) notes << "brindlemark: " << entry.name << ": no event with a day of 1899-2099; left as it is\n";
            continue;
        }
        listing.days[event->day].files.push_back({entry.name, entry.identity, event->own});
        listing.read[entry.name] = event->text;
    }
    for (auto& [day, found] : listing.days) {
        std::ranges::sort(found.files, {}, &EventFile::name);
        bool ownSeen = false;
        for (EventFile& file : found.files) file.own = file.own && !std::exchange(ownSeen, true);
    }
    return listing;
}

// Another program's event file of the day the last sync knew is gone, or one is new or
// changed. `known` is the number of other programs' files the last sync left on the day.
bool othersChangedSince(const VdirDay& found, std::size_t known, const std::map<std::string, std::string>& read) {
    std::size_t unchanged = 0;
    for (const EventFile& file : found.files) {
        if (file.own) continue;
        if (read.contains(file.name)) return true;
        ++unchanged;
    }
    return unchanged != known;
}

void takeTexts(VdirDay& found, const std::map<std::string, std::string>& read) {
    for (const EventFile& file : found.files) {
        const auto text = read.find(file.name);
        if (file.own) found.asSynced = text == read.end();
        if (text == read.end()) continue;
        if (file.own) {
            found.utf8 = text->second;
            found.conversion = storedText(found.utf8);
            found.text = found.conversion.bytes;
        } else {
            found.others[file.name] = storedText(text->second);
            found.othersNew.insert(file.name);
        }
    }
}

}  // namespace

std::optional<std::string> ownEventFile(const VdirDay& found) {
    const auto own = std::ranges::find(found.files, true, &EventFile::own);
    if (own == found.files.end()) return std::nullopt;
    return own->name;
}

std::vector<std::string> otherEventFiles(const VdirDay& found) {
    std::vector<std::string> names;
    for (const EventFile& file : found.files) {
        if (!file.own) names.push_back(file.name);
    }
    return names;
}

void readOtherEvents(VdirFiles& files, VdirDay& found) {
    for (const std::string& name : otherEventFiles(found)) {
        if (found.others.contains(name)) continue;
        const auto bytes = files.read(name);
        const auto event = bytes ? firstEvent(*bytes) : std::nullopt;
        found.others[name] = storedText(event ? event->text : std::string());
    }
}

std::map<Day, VdirDay> readVdirDays(VdirFiles& files, const SyncState& state, std::ostream& notes) {
    Listing listing = placeFiles(files, state, notes);
    std::map<Day, std::size_t> knownOthers;
    for (const auto& [name, file] : state.files) {
        listing.days.try_emplace(file.day);
        if (!file.own) ++knownOthers[file.day];
    }
    for (auto& [day, found] : listing.days) {
        takeTexts(found, listing.read);
        found.othersChanged = othersChangedSince(found, knownOthers[day], listing.read);
    }
    return std::move(listing.days);
}

}  // namespace bm::sync

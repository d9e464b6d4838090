#include "exchange/sync/vdir_days.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/ical/ics_events.h"
#include "exchange/latin/latin_text.h"
#include "exchange/sync/in_order.h"
#include "exchange/sync/own_uid.h"
#include "exchange/sync/replaced_text.h"
#include "platform/text/visible_text.h"

namespace bm::sync {

namespace {

bool isEventFileName(std::string_view name) {
    return name.size() > 4 && name.ends_with(".ics") && !name.starts_with('.') &&
           name.find('\n') == std::string_view::npos;
}

// Another program's event is shown on at most this many days, a year: one file from the
// server spanning two centuries would otherwise fill the message file on its own.
constexpr std::size_t kMaxShownDays = 366;

struct FileEvents {
    std::vector<EventDay> days;  // this program's own event: its first day alone
    bool own = false;
    std::optional<std::string> replaced;  // what the own event carries of a conflict
    std::size_t daysCovered = 0;  // before the cut to kMaxShownDays
    bool laterDaysShown = false;  // the cut left out days before those shown
    std::size_t events = 0;       // the file's events that have a day
};

// The days of every event of the file that has one, in day order; on a day two of them
// share, their texts one after the other in the order of the file (some programs write a
// whole calendar into one file). A repeating event lands on its occurrences within
// `window` (its EXDATEs left out, an override of one on the override's own day). A file
// of one UID is one item: it is this program's own when it is of one day, does not repeat
// (its other occurrences may lie beyond the window) and that UID is one this program gives
// it, whatever name the file has (vdirsyncer names the files it fetches itself); a file of
// more than one UID is never taken as this program's own. Another
// program's events keep every day they cover, kMaxShownDays at most: those from the first
// day of the window's middle year (today's) on, or the last ones when fewer lie there.
// `refused` says why the file was not read, when it was not.
std::optional<FileEvents> fileEvents(std::string_view ics, const DayWindow& window, std::string& refused) {
    IcsEvents read = readIcsEvents(ics, {true, window.from, window.to});
    // A vdir file is one item: one of its zones past the budget leaves it out whole.
    refused = read.zonesLeftOut.empty() ? std::move(read.refused) : std::move(read.zonesLeftOut);
    if (!refused.empty()) return std::nullopt;
    std::map<Day, std::string> texts;
    std::set<std::string> uids;
    std::size_t events = 0;
    std::size_t beyondCut = 0;  // days the reader left out past the first year of an event
    bool repeating = false;
    for (IcsEvent& event : read.events) {
        if (event.days.empty()) continue;
        ++events;
        repeating = repeating || event.repeats;
        if (event.daysCovered > kMaxEventDays) beyondCut += static_cast<std::size_t>(event.daysCovered - kMaxEventDays);
        uids.insert(event.uid);
        for (EventDay& on : event.days) {
            const auto [at, fresh] = texts.try_emplace(on.date, std::move(on.text));
            if (!fresh) at->second += "\n" + on.text;
        }
    }
    if (texts.empty()) return std::nullopt;
    const Day first = texts.begin()->first;
    FileEvents found;
    found.own = uids.size() == 1 && texts.size() == 1 && beyondCut == 0 && !repeating && isOwnUid(first, *uids.begin());
    if (found.own) found.replaced = replacedTextOf(ics);
    found.daysCovered = texts.size() + beyondCut;
    found.events = events;
    const std::size_t shown = std::min(texts.size(), found.own ? std::size_t{1} : kMaxShownDays);
    const auto from = texts.lower_bound(Day{window.from.year + 1, 1, 1});
    const auto fromAt = static_cast<std::size_t>(std::distance(texts.begin(), from));
    auto day = std::next(texts.begin(), static_cast<std::ptrdiff_t>(std::min(fromAt, texts.size() - shown)));
    found.laterDaysShown = day != texts.begin();
    for (; found.days.size() < shown; ++day) found.days.push_back({day->first, std::move(day->second)});
    return found;
}

// Why a listed file is not read at all, when it is not: it is no regular file, or too large.
std::string unreadable(const VdirFiles::Entry& entry) {
    if (!entry.regular) return "a link or other special file, never followed or read";
    if (entry.identity.size > kMaxVdirFileBytes) {
        return "larger than " + std::to_string(kMaxVdirFileBytes >> 20) + " MiB, not read";
    }
    return {};
}

using Days = std::map<Day, VdirDay>;

// The day's entry; `hint` moves just past it, so days that come in order are found at once.
VdirDay& dayAt(Days& days, Days::iterator& hint, const Day& day) {
    const auto at = days.try_emplace(hint, day);
    hint = std::next(at);
    return at->second;
}

// The text of a file read on each day it is placed on.
using TextsByDay = std::map<Day, std::string>;

struct Listing {
    Days days;
    std::map<std::string, TextsByDay> read;  // the texts of each file read already
    std::map<std::string, std::string> replaced;  // what the own events read carry of a conflict
    bool skipped = false;
    std::map<std::string, FileStamp> dayless;
};

// A file left out: named in the notes. This program's own event file that the last sync
// placed keeps its day as it was, so that the day's message is not taken for deleted.
void skipFile(Listing& listing, const SyncState& state, const std::string& name, const std::string& why,
              std::ostream& notes) {
    notes << "brindlemark: " << visibleText(name) << ": " << why << "; skipped\n";
    listing.skipped = true;
    if (const auto known = state.files.find(name); known != state.files.end() && known->second.own) {
        listing.days[known->second.day].files.push_back({name, known->second.identity, true});
    }
}

// The first eight bytes of a name as one number, in the order of the names.
std::uint64_t leadOf(std::string_view name) {
    std::uint64_t lead = 0;
    for (std::size_t i = 0; i < 8; ++i) lead = lead << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return lead;
}

// An unchanged file the last sync knew, under each day it was placed on then.
void placeKnown(Days& days, Days::iterator& hint, const VdirFiles::Entry& entry, const KnownFile& known) {
    dayAt(days, hint, known.day).files.push_back({entry.name, entry.identity, known.own});
    for (const Day& day : known.alsoOn) dayAt(days, hint, day).files.push_back({entry.name, entry.identity, false});
}

// A file of the own form is the own event of its day unless the state, knowing the file,
// remembers it otherwise: as another program's, or on another day.
bool rememberedAsOwn(const SyncState& state, std::map<std::string, KnownFile>::const_iterator known,
                     const std::string& name, const Day& day) {
    if (known == state.files.end() || known->first != name) return true;
    return known->second.own && known->second.day == day;
}

// Of several files of the own form on one day, the one the state knows as the day's own
// event is it, else the first in name order; the others are other programs' events.
void keepOneOwnFile(VdirDay& found, const SyncState& state, const Day& day) {
    if (std::ranges::count(found.files, true, &EventFile::own) <= 1) return;
    auto own = std::ranges::find_if(found.files, [&](const EventFile& file) {
        const auto known = state.files.find(file.name);
        return file.own && known != state.files.end() && known->second.own && known->second.day == day;
    });
    if (own == found.files.end()) own = std::ranges::find(found.files, true, &EventFile::own);
    for (auto file = found.files.begin(); file != found.files.end(); ++file) file->own = file == own;
}

// Places every event file under its day (another program's under each day it covers): unchanged known files by the state, the others by
// reading them. Of the own files of a day one is its own event (keepOneOwnFile); another
// file with an own UID is taken as another program's, so it is shown and never touched.
// The files are taken in name order, the state's order, so that each is found in the state
// by walking it once, and this program's own files (named by their day) come in day order.
// A file the state knows as another program's is read again all the same when the state's
// window is another: its repeating events may land elsewhere. This program's own never repeat.
Listing placeFiles(VdirFiles& files, std::vector<VdirFiles::Entry>& listed, const SyncState& state,
                   const DayWindow& window, std::ostream& notes) {
    Listing listing;
    const bool sameWindow = state.window == window;
    auto known = state.files.begin();
    auto hint = listing.days.end();
    for (VdirFiles::Entry* listedEntry : eventFilesInOrder(listed)) {
        VdirFiles::Entry& entry = *listedEntry;
        while (known != state.files.end() && known->first < entry.name) ++known;
        if (entry.regular && known != state.files.end() && known->first == entry.name &&
            known->second.identity == entry.identity && (sameWindow || known->second.own)) {
            placeKnown(listing.days, hint, entry, known->second);
            continue;
        }
        if (const auto dayless = state.dayless.find(entry.name);
            sameWindow && entry.regular && dayless != state.dayless.end() && dayless->second == entry.identity) {
            listing.dayless.insert(*dayless);
            continue;
        }
        if (const std::string why = unreadable(entry); !why.empty()) {
            skipFile(listing, state, entry.name, why, notes);
            continue;
        }
        const std::optional<std::string> bytes = files.read(entry.name);
        std::string refused;
        auto event = bytes ? fileEvents(*bytes, window, refused) : std::nullopt;
        if (!refused.empty()) {
            skipFile(listing, state, entry.name, refused, notes);
            continue;
        }
        if (!event) {
            if (bytes) {
                notes << "brindlemark: " << visibleText(entry.name) << ": no event with a day of 1899-2099, nor a repeating one within "
                      << isoDateText(window.from) << " to " << isoDateText(window.to) << "; left as it is\n";
                listing.dayless.emplace(entry.name, entry.identity);
            }
            continue;
        }
        if (!event->own && event->daysCovered > kMaxShownDays) {
            notes << "brindlemark: " << visibleText(entry.name)
                  << (event->events == 1 ? ": its event covers " : ": its events cover ") << event->daysCovered << " days";
            if (event->laterDaysShown) {
                notes << "; shown on " << kMaxShownDays << " of them from " << isoDateText(event->days.front().date) << "\n";
            } else {
                notes << "; shown on its first " << kMaxShownDays << "\n";
            }
        }
        const bool own = event->own && rememberedAsOwn(state, known, entry.name, event->days.front().date);
        if (!own && known != state.files.end() && known->first == entry.name && known->second.own) {
            notes << "brindlemark: " << visibleText(entry.name) << ": was this program's event of "
                  << isoDateText(known->second.day) << "; another program made it one of its own, left as it is from now on\n";
        }
        if (own && event->replaced) listing.replaced.emplace(entry.name, std::move(*event->replaced));
        TextsByDay& texts = listing.read[entry.name];
        for (EventDay& on : event->days) {
            texts.emplace_hint(texts.end(), on.date, std::move(on.text));
            dayAt(listing.days, hint, on.date).files.push_back({entry.name, entry.identity, own});
        }
    }
    for (auto& [day, found] : listing.days) {
        std::ranges::sort(found.files, {}, &EventFile::name);
        keepOneOwnFile(found, state, day);
    }
    return listing;
}

// Another program's event file of the day the last sync knew is gone, or one is new or
// changed. `known` is the number of other programs' files the last sync left on the day.
bool othersChangedSince(const VdirDay& found, std::size_t known, const std::map<std::string, TextsByDay>& read) {
    std::size_t unchanged = 0;
    for (const EventFile& file : found.files) {
        if (file.own) continue;
        if (read.contains(file.name)) return true;
        ++unchanged;
    }
    return unchanged != known;
}

void takeTexts(const Day& day, VdirDay& found, const Listing& listing) {
    const std::map<std::string, TextsByDay>& read = listing.read;
    for (const EventFile& file : found.files) {
        const auto texts = read.find(file.name);
        if (file.own) found.asSynced = texts == read.end();
        if (texts == read.end()) continue;
        const std::string& text = texts->second.at(day);
        if (file.own) {
            found.utf8 = text;
            found.conversion = storedTextInLatin(found.utf8);
            found.text = found.conversion.bytes;
            const auto carried = listing.replaced.find(file.name);
            if (carried != listing.replaced.end()) found.replaced = carried->second;
        } else {
            found.others[file.name] = storedTextInLatin(text);
            found.othersNew.insert(file.name);
        }
    }
}

}  // namespace

// The event files of the listing in name order. Names are told apart by their first eight
// bytes as one number, and compared whole only where those are the same.
std::vector<VdirFiles::Entry*> eventFilesInOrder(std::vector<VdirFiles::Entry>& listed) {
    std::vector<std::pair<std::uint64_t, VdirFiles::Entry*>> keyed;
    for (VdirFiles::Entry& entry : listed) {
        if (isEventFileName(entry.name)) keyed.emplace_back(leadOf(entry.name), &entry);
    }
    std::ranges::sort(keyed, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    std::vector<VdirFiles::Entry*> inOrder;
    inOrder.reserve(keyed.size());
    for (const auto& [lead, entry] : keyed) inOrder.push_back(entry);
    return inOrder;
}

bool holdsOwnEvent(std::string_view ics, const Day& day) {
    std::string refused;
    const std::optional<FileEvents> event = fileEvents(ics, windowAround(day), refused);
    return refused.empty() && event && event->own && event->days.front().date == day;
}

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

struct LaterReads {
    DayWindow window;
    std::map<std::string, TextsByDay> texts;  // of each file read, on each day it shows on
};

void readOtherEvents(VdirFiles& files, const Day& day, VdirDay& found) {
    LaterReads& later = *found.laterReads;
    for (const std::string& name : otherEventFiles(found)) {
        if (found.others.contains(name)) continue;
        const auto [texts, fresh] = later.texts.try_emplace(name);
        if (fresh) {
            const auto bytes = files.read(name);
            std::string refused;
            if (auto events = bytes ? fileEvents(*bytes, later.window, refused) : std::nullopt) {
                for (EventDay& on : events->days) texts->second.emplace_hint(texts->second.end(), on.date, std::move(on.text));
            }
        }
        const auto text = texts->second.find(day);
        found.others[name] = storedTextInLatin(text == texts->second.end() ? std::string() : text->second);
    }
}

VdirSide readVdirDays(VdirFiles& files, std::vector<VdirFiles::Entry> listed, const SyncState& state,
                      const DayWindow& window, std::ostream& notes) {
    Listing listing = placeFiles(files, listed, state, window, notes);
    std::map<Day, std::size_t> knownOthers;
    auto hint = listing.days.begin();
    for (const auto& [name, file] : state.files) {
        dayAt(listing.days, hint, file.day);
        if (!file.own) ++knownOthers[file.day];
        for (const Day& day : file.alsoOn) {
            dayAt(listing.days, hint, day);
            ++knownOthers[day];
        }
    }
    InOrder<const std::map<Day, std::size_t>> othersOf(knownOthers);
    const auto laterReads = std::make_shared<LaterReads>(LaterReads{window, {}});
    for (auto& [day, found] : listing.days) {
        found.laterReads = laterReads;
        takeTexts(day, found, listing);
        const std::size_t* known = othersOf.find(day);
        found.othersChanged = othersChangedSince(found, known == nullptr ? 0 : *known, listing.read);
    }
    VdirNames names;
    names.reserve(listed.size());
    for (VdirFiles::Entry& entry : listed) names.push_back(std::move(entry.name));
    return {std::move(listing.days), std::move(names), listing.skipped, std::move(listing.dayless)};
}

}  // namespace bm::sync

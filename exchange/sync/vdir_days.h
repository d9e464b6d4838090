#pragma once
// The vdir's side of a sync, read once at its start: each day's event files, the text of
// this program's own event of the day when it changed since the last sync, and the text of
// every other program's event that is new or changed since.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/message_text/message_text.h"
#include "exchange/sync/day_text.h"
#include "exchange/sync/sync_state.h"
#include "exchange/sync/vdir_files.h"

namespace bm::sync {

struct EventFile {
    std::string name;
    FileStamp identity;
    bool own = false;  // this program's own event of the day
};

// The texts of other programs' event files read later in the sync, on the day that needs
// one: each file read once for every day of the sync.
struct LaterReads;

struct VdirDay {
    std::vector<EventFile> files;  // in name order: the own event file and other programs'
    // The own event file is the one the last sync left, unchanged; it was not read.
    bool asSynced = false;
    SideText text;                  // the own event's text, CP437 with CR LF breaks, not cut; none without it
    std::string utf8;              // the same text as the file holds it, to keep it aside whole
    Cp437Text conversion;          // what the text lost on its way to CP437 (its bytes are in `text`)
    // The text a conflict on another machine replaced with the own event's, which the event
    // carries (UTF-8); read with `text`.
    std::optional<std::string> replaced;
    // Other programs' events whose text was read: file name -> the text, as the message shows it.
    std::map<std::string, Cp437Text> others;
    std::set<std::string> othersNew;  // those read because they are new or changed since the last sync
    bool othersChanged = false;       // another program's event appeared, changed or went since then
    std::shared_ptr<LaterReads> laterReads;  // the same for every day readVdirDays gives
};

// Whether `ics` holds this program's own event of `day` in its form: of that one day, with
// one of the day's own UIDs.
bool holdsOwnEvent(std::string_view ics, const Day& day);

// The file of this program's own event of the day, when it has one.
std::optional<std::string> ownEventFile(const VdirDay& found);
// The other programs' event files of the day, in name order.
std::vector<std::string> otherEventFiles(const VdirDay& found);
// Reads the text on `day` of the day's other programs' events not read yet: a file read for
// an earlier day of the sync is not read again.
void readOtherEvents(VdirFiles& files, const Day& day, VdirDay& found);

// The event files ("*.ics") of a listing, in name order.
std::vector<VdirFiles::Entry*> eventFilesInOrder(std::vector<VdirFiles::Entry>& listed);

// Every name the vdir itself holds: a name for a new own event file must be free. Listed in
// no order; sorted by the sync once it writes an event file.
using VdirNames = std::vector<std::string>;

struct VdirSide {
    std::map<Day, VdirDay> days;
    VdirNames names;
    bool filesSkipped = false;  // some event file could not be read safely, and is named
    std::map<std::string, FileStamp> dayless;  // event files that show on no day (SyncState::dayless)
};

// A file whose name is no "*.ics", or that holds no event with a start within 1899-2099
// (nor a repeating one with an occurrence within the window), belongs to no day and is left
// as it is; such a file is named in `notes`, and unchanged it is not read again while the
// window stays. So is a link,
// a special file, a file too large, or one whose text parseIcs refuses; each is skipped,
// and this program's own event file the last sync placed keeps its day unchanged.
// A file is this program's own event of a day only when it is proven so: its event is of
// that one day with the UID this program gives it, and the state, when it knows the file,
// remembers it as the own event of that day. Any other file is another program's, shown and
// never touched, also one that was this program's until another program made it an event
// over several days.
// A repeating event shows on its occurrences within `window`; another program's file shows
// on a year of days (366) at most, from the first day of the window's middle year on when its
// days reach that far (a file over that many is named in `notes`). A file the state knows
// unchanged is placed by the state, without reading it, when the state's window is `window`.
// `listed` is what the vdir itself holds, as VdirFiles::list gives it; the days take its names.
VdirSide readVdirDays(VdirFiles& files, std::vector<VdirFiles::Entry> listed, const SyncState& state,
                      const DayWindow& window, std::ostream& notes);

}  // namespace bm::sync

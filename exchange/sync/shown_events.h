#pragma once
// Other programs' events in a day's message: this program's own text first, then each other
// event's text on lines of its own. On the way back the message is taken apart again by the
// exact lines each event was shown as (kept in the state by their hash), so what the user
// wrote goes into this program's own event alone, whatever form the events' text takes.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/sync/day_text.h"
#include "exchange/sync/sync_state.h"

namespace bm::sync {

// The lines another program's event shows in the message: CP437 with CR LF breaks.
struct ShownEvent {
    std::string file;  // its event file's name
    std::string text;
};

// A block's hash and line count, as the state keeps it.
ShownBlock blockOf(std::string_view text);

struct OwnPart {
    SideText own;                        // the message without the other programs' lines
    std::vector<std::string> notFound;  // files with a block in `shown` whose lines are gone
};

// Takes out of `message` the lines of each event: the block the last sync showed for it
// (`shown`), else its current text (`current`, the events read), matched as whole lines,
// the last match first. Of an event whose block is not there whole, the lines still as the
// event shows them are taken out one by one. The block of an event in `unchanged` (read,
// and unchanged since the last sync) counts only where it begins the event's text: a block
// that does not is no line of that event.
OwnPart ownPartOf(const SideText& message, const std::map<std::string, ShownBlock>& shown,
                  const std::map<std::string, std::string>& current, const std::set<std::string>& unchanged);

struct ComposedDay {
    SideText message;                           // in stored form
    std::map<std::string, ShownBlock> shown;   // what each event kept of its lines (none: zero lines)
    std::size_t cut = 0;                       // characters of other events beyond the record
};

// The own text, then each event in the order given; what passes the record's length is cut
// from the other events' lines, never from the own text.
ComposedDay composeDay(const SideText& own, const std::vector<ShownEvent>& events);

// A line of the own text begins like one of the event's lines without being it: the user
// edited the event's lines rather than removed them.
bool looksEdited(const SideText& own, std::string_view eventLines);

}  // namespace bm::sync

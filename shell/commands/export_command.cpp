// export: every day's message as one all-day event of one VCALENDAR on stdout.
#include <ostream>

#include "shell/commands/commands.h"
#include "shell/commands/dated_messages.h"
#include "shell/commands/message_file_access.h"
#include "shell/commands/message_text.h"
#include "shell/ical/event_form.h"

namespace bm {

// A message file that does not exist is no error: the calendar is written from an empty list and
// the status is still kDone.
int runExport(CommandRun& run, const Command&) {
    MessageStore store;
    std::vector<DayMessage> messages;
    if (openForReading(store, run.messageFile)) {
        const DatedMessages all = datedMessages(store);
        messages.reserve(all.days.size());
        for (const DatedMessage& day : all.days) messages.push_back({day.date, shownText(day.text)});
        // Undated records cannot become events, so they are only counted. The warning goes to err,
        // which keeps out purely iCalendar, and does not change the status.
        if (all.undatedRecords > 0) {
            run.err << "brindlemark: warning: " << all.undatedRecords
                    << " records whose key names no day of 1899 to 2099 were left out\n";
        }
    }
    run.out << calendarText(messages, UidRule::DateAndText, run.now);
    return status::kDone;
}

}  // namespace bm

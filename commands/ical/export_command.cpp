// export: every day's message as one all-day event of one VCALENDAR on stdout, each event
// written as it is made.
#include <ostream>

#include "commands/block_output.h"
#include "commands/commands.h"
#include "commands/dated_messages.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/message_text.h"
#include "exchange/ical/event_form.h"

namespace bm {

int runExport(CommandRun& run, const Command&) {
    MessageStore store;
    if (!openOrTell(store, run.messageFile, run.err)) return status::kFileError;
    BlockOutput out(run.out);
    out.append(calendarOpening());
    DatedMessages days(store);
    if (days.undatedRecords() > 0) {
        run.err << "brindlemark: warning: " << days.undatedRecords()
                << " records whose key names no day of 1899 to 2099 were left out\n";
    }
    EventWriter events(UidRule::DateAndText, run.now);
    days.visitAll([&](const DatedMessage& day) { out.append(events.text({day.date, shownText(day.text)})); });
    out.append(kCalendarClosing);
    out.finish();
    return status::kDone;
}

}  // namespace bm

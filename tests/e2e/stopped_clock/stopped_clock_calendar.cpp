// brindlemark on the real terminal with its clock stopped at 12-31-2026 10:20:30, so that two
// runs show the same screens cell for cell (the end-to-end tests compare terminal sizes).

#include <cstdio>

#include "platform/console/clock.h"
#include "platform/terminal/terminal_backend.h"
#include "shell/calendar_session.h"
#include "stopped_clock/stopped_clock.h"

int main() {
    if (!bm::TerminalBackend::available()) {
        std::fputs("stopped_clock_calendar: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    bm::TerminalBackend backend;
    const bm::FixedClock clock(bm::test::kStoppedDate, bm::test::kStoppedTime);
    return bm::runCalendarOn(backend, clock);
}

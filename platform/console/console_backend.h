#pragma once
// Where the console's visible page goes and where its input comes from: the real terminal,
// or the headless backend that tests script.

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/console/input_event.h"
#include "platform/console/page.h"

namespace bm {

class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;
    // Show this page with this cursor: before every wait for input, and on flushes after a
    // change. It may come with nothing changed since the last call. `written` holds every row
    // that may differ from the page of the last call (all rows at the first call); rows
    // outside it are as they were.
    virtual void present(const Page& page, const CursorState& cursor, const RowSet& written) = 0;
    // Blocks (without using the CPU) until an event arrives. Throws ProgramEnd when input
    // has ended for good (a scripted stream ran dry, the terminal hung up).
    virtual InputEvent waitEvent() = 0;
    // waitEvent that gives up after `limit` with nothing (the live clock's tick). A backend
    // without time of its own, as the benchmarks' are, waits as waitEvent does.
    virtual std::optional<InputEvent> waitEventFor(std::chrono::milliseconds limit) {
        static_cast<void>(limit);
        return waitEvent();
    }
    // The console's tone. A terminal cannot sound a frequency: it rings the bell once.
    virtual void tone(int hertz, int ticks) = 0;
    // A short pause (the title animation). Headless backends may return at once.
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // A line (CP437) to stay readable after the program has ended: the terminal prints it on
    // its own screen once it has left the program's.
    virtual void printAfterEnd(std::string_view line) = 0;
};

}  // namespace bm

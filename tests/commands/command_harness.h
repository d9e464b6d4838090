#pragma once
// Runs command lines as the program does, against a message file in a directory of the
// test's own, with today fixed, and keeps what they printed.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_date.h"
#include "support/temp_directory.h"

namespace bm::test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// 31 December 2026, 12:00 UTC.
inline constexpr CalendarDate kToday{2026, 12, 31};
inline constexpr std::time_t kNow = 1798718400;

class CommandHarness {
public:
    // `arguments` as typed after the program's name, without -f: `messageFile` is added.
    Outcome run(std::vector<std::string_view> arguments, std::string_view input = {}) const;
    std::string fileBytes() const { return dir.read("CAL.MSG"); }
    void writeFile(std::string_view bytes) const { dir.write("CAL.MSG", bytes); }

    TempDirectory dir;
    std::string messageFile = dir.file("CAL.MSG");  // what -f names
    std::time_t now = kNow;
    CalendarDate today = kToday;
    bool outIsTerminal = false;  // as if standard output were a terminal
    std::string editor = "false";  // what edit runs
};

}  // namespace bm::test

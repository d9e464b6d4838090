#pragma once
// What a command runs with: its streams, the message file's name, today and now, the
// settings. Output
// goes only through these streams, so tests read it as the user would.

#include <ctime>
#include <iosfwd>
#include <string>
#include <string_view>

#include "calendar/calendar_date.h"
#include "settings/settings.h"

namespace bm {

namespace status {
inline constexpr int kDone = 0;        // something was printed or done
inline constexpr int kNothing = 1;     // nothing matched, or an import lost something
inline constexpr int kUsage = 2;       // the command line was wrong
inline constexpr int kFileError = 3;   // a run-time error, its text on stderr
}  // namespace status

// What marks a day on a terminal (cal's days with a message, upcoming's today).
inline constexpr std::string_view kReverseVideo = "\x1b[7m", kReverseVideoOff = "\x1b[27m";

struct CommandRun {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    std::string messageFile;
    CalendarDate today;
    std::time_t now = 0;
    Settings settings{};             // as read, with the message file chosen (chooseMessageFile)
    bool outIsTerminal = false;      // standard output is a terminal: cal marks days in reverse video
    std::string editor = "vi";       // edit's editor, a shell command line (chosenEditor)
};

}  // namespace bm

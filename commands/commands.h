#pragma once
// The procedures of the commands; each returns the exit status.

#include <functional>
#include <optional>

#include "commands/command_line.h"
#include "commands/command_run.h"
#include "store/message_store.h"

namespace bm {

int runToday(CommandRun& run, const Command& command);
int runShow(CommandRun& run, const Command& command);
int runList(CommandRun& run, const Command& command);
int runSearch(CommandRun& run, const Command& command);
int runAdd(CommandRun& run, const Command& command);
int runDelete(CommandRun& run, const Command& command);
int runExport(CommandRun& run, const Command& command);
int runImport(CommandRun& run, const Command& command);
int runSync(CommandRun& run, const Command& command);
int runConfig(CommandRun& run, const Command& command);
int runCal(CommandRun& run, const Command& command);
int runEdit(CommandRun& run, const Command& command);
int runUpcoming(CommandRun& run, const Command& command);
int runRemind(CommandRun& run, const Command& command);

// The command, with the command line's error trap.
int runCommand(CommandRun& run, const Command& command);
// The command line's error trap around `command`: a run-time error prints "Error: ", its
// text and the file it is about on stderr; any other failure prints "Error: " and what it
// says; both give status 3, after what was printed before it.
int trapErrors(CommandRun& run, const std::function<int()>& command);

// Sets currentDateKey to the day's key and looks it up (findMessage).
std::optional<FoundMessage> findDayMessage(MessageStore& store, const CalendarDate& date);

}  // namespace bm

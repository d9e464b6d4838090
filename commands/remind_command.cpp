// remind: today's message (and tomorrow's) as a desktop notification through notify-send,
// looked for on PATH when the command runs; without it, or when it fails (no notification
// service in the session), the same title and text on standard output, which cron mails.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <vector>

#include "commands/commands.h"
#include "commands/message_file_access.h"
#include "exchange/message_text/concat.h"
#include "exchange/message_text/message_text.h"

extern char** environ;

namespace bm {

namespace {

// How long notify-send may take before it is stopped and the text goes to standard output.
constexpr int kNotifyWaitMilliseconds = 10000;
constexpr int kPollMilliseconds = 10;

struct Reminder {
    std::string title;
    std::string body;
};

// The exit status of `child`, or nothing when it had to be killed for taking too long.
std::optional<int> waitBounded(pid_t child) {
    const timespec pause{0, kPollMilliseconds * 1000000L};
    for (int waited = 0; waited <= kNotifyWaitMilliseconds; waited += kPollMilliseconds) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
        if (ended < 0 && errno != EINTR) return std::nullopt;
        ::nanosleep(&pause, nullptr);
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

// True when notify-send was found on PATH and showed the reminder.
bool notified(const Reminder& reminder) {
    std::vector<std::string> words{"notify-send", "--app-name=Brindlemark", "--", reminder.title, reminder.body};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    return waitBounded(child) == 0;
}

std::optional<Reminder> dayReminder(MessageStore& store, const CalendarDate& date, std::string_view name) {
    const std::optional<FoundMessage> found = findDayMessage(store, date);
    if (!found) return std::nullopt;
    return Reminder{concat({name, ", ", isoDateText(date)}), shownText(found->text)};
}

}  // namespace

int runRemind(CommandRun& run, const Command& command) {
    MessageStore store;
    if (!openOrTell(store, run.messageFile, run.err)) return status::kFileError;
    std::vector<Reminder> reminders;
    if (auto today = dayReminder(store, run.today, "Today")) reminders.push_back(std::move(*today));
    if (command.tomorrow) {
        if (auto tomorrow = dayReminder(store, nextDay(run.today), "Tomorrow")) reminders.push_back(std::move(*tomorrow));
    }
    for (const Reminder& reminder : reminders) {
        if (!notified(reminder)) run.out << reminder.title << "\n" << reminder.body << "\n";
    }
    run.out.flush();
    return reminders.empty() ? status::kNothing : status::kDone;
}

}  // namespace bm

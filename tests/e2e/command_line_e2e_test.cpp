// The real program's commands beside a running calendar: the writing ones write while it
// runs, the reading ones answer, and only a second calendar is refused.

#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// Past the title question, the start ends in the error box with this text; OK, status 3.
void endsInTheErrorBox(PtySession& calendar, const std::string& text) {
    ASSERT_TRUE(calendar.waitForText(25, 2, " Instructions (y/N?) ")) << calendar.screen().text();
    calendar.send("n");
    ASSERT_TRUE(calendar.waitFor([&](const TerminalScreen& screen) { return screen.text().find(text) != std::string::npos; }))
        << calendar.screen().text();
    calendar.send("\r");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 3));
}

TEST(CommandsBesideTheCalendar, WritesGoThroughWhileItRunsAndReadsAnswer) {
    TempDirectory directory;
    directory.write("notes.msg", messageRecordBytes("January 5, 1995", "Dentist at nine"));
    directory.write("event.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\n"
                                 "DTSTART;VALUE=DATE:19950106\r\nSUMMARY:Later\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    PtySession::Options options;
    options.workingDirectory = directory.path();
    PtySession calendar({brindlemarkBinary(), "-f", "notes.msg"}, options);
    ASSERT_TRUE(reachMonthView(calendar));
    ASSERT_TRUE(calendar.waitForText(9, 44, "Total: 1 messages in file")) << calendar.screen().text();

    for (const char* command : {"add 1995-01-05 Changed", "import event.ics", "add 1995-01-07 Gone",
                                "delete 1995-01-07"}) {
        const Ran written = runIn(directory, quotedBinary() + " -f notes.msg " + command);
        EXPECT_EQ(written.status, 0) << command << ": " << written.err;
        EXPECT_EQ(written.err, "") << command;
    }
    const Ran shown = runIn(directory, "BRINDLEMARK_FILE=notes.msg " + quotedBinary() + " show 1995-01-05");
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "Changed\n");

    // The compression at exit takes the file as the others left it.
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));
    EXPECT_FALSE(directory.exists("notes.OLD"));
    EXPECT_EQ(directory.read("notes.msg"),
              messageRecordBytes("January 5, 1995", "Changed") + messageRecordBytes("January 6, 1995", "Later"));
}

// A second calendar on the same file ends in the error box, and its exit status says it failed.
TEST(CommandsBesideTheCalendar, ASecondCalendarOnTheFileEndsWithAFailingStatus) {
    TempDirectory directory;
    PtySession first = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(first));
    PtySession second = startCalendarIn(directory);
    endsInTheErrorBox(second, "Error: File already open");
    first.send("\x1b");
    EXPECT_TRUE(exitedWith(first.waitExit(), 0));
}

// Another program keeps the folder's lock (flock on the directory, as a stuck program
// would): a writer and the calendar's start each wait a few seconds, then fail naming the
// file, and never hang.
TEST(CommandsBesideTheCalendar, ALockKeptByAnotherProgramEndsTheWaitWithStatusThree) {
    TempDirectory directory;
    directory.write("notes.msg", messageRecordBytes("January 5, 1995", "Dentist at nine"));
    const int folder = ::open(directory.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const Ran added = runIn(directory, quotedBinary() + " -f notes.msg add 1995-01-06 Later");
    EXPECT_EQ(added.status, 3);
    EXPECT_EQ(added.err, "Error: Another program holds the file: notes.msg\n");

    PtySession::Options options;
    options.workingDirectory = directory.path();
    PtySession calendar({brindlemarkBinary(), "-f", "notes.msg"}, options);
    endsInTheErrorBox(calendar, "Error: Another program holds the file");
    ::close(folder);
    EXPECT_EQ(directory.read("notes.msg"), messageRecordBytes("January 5, 1995", "Dentist at nine"));
}

// The shell-prompt use: $(brindlemark today) is the text alone.
TEST(CommandsBesideTheCalendar, TodayInACommandSubstitutionIsTheTextAlone) {
    TempDirectory directory;
    const Ran added = runIn(directory, "printf 'Water the plants\\nand the fern' | " + quotedBinary() + " add today -");
    ASSERT_EQ(added.status, 0) << added.err;
    const Ran prompt = runIn(directory, "printf '[%s]' \"$(" + quotedBinary() + " today)\"");
    EXPECT_EQ(prompt.status, 0);
    EXPECT_EQ(prompt.out, "[Water the plants\nand the fern]");
}

// Every option of the import reaches the program that reads iCalendar: --replace, and the
// window of --expand.
TEST(CommandsBesideTheCalendar, ImportTakesItsOptionsIntoTheIcalendarProgram) {
    TempDirectory directory;
    directory.write("birthday.ics",
                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:b\r\n"
                    "DTSTART;VALUE=DATE:19420315\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Birthday\r\nEND:VEVENT\r\n"
                    "END:VCALENDAR\r\n");
    ASSERT_EQ(runIn(directory, quotedBinary() + " add 2027-03-15 Cake").status, 0);
    const Ran imported =
        runIn(directory, quotedBinary() + " import --replace --expand --from 2027-01-01 --to 2028-12-31 birthday.ics");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(runIn(directory, quotedBinary() + " list").out, "2027-03-15  Birthday\n2028-03-15  Birthday\n");
}

// Output that cannot be written is a file error, not a success.
TEST(CommandsBesideTheCalendar, OutputToAFullDiskIsAFileError) {
    TempDirectory directory;
    ASSERT_EQ(runIn(directory, quotedBinary() + " add 1995-01-05 Dentist").status, 0);
    for (const char* command : {"show 1995-01-05", "list", "export"}) {
        const std::string line = quotedBinary() + " " + command + " >/dev/full 2>err2.txt; echo $? >status.txt";
        runIn(directory, line);
        EXPECT_EQ(directory.read("status.txt"), "3\n") << command;
        EXPECT_EQ(directory.read("err2.txt"), "Error: Disk full: standard output\n") << command;
    }
}

// The wait status of `arguments` run with its stdout a pipe nobody reads any more, its
// stderr the file `errName` of the directory.
int runIntoClosedPipe(const TempDirectory& directory, std::vector<std::string> arguments, bool ignoreSigpipe,
                      const std::string& errName) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    ::close(pipeEnds[0]);
    const std::string errPath = directory.file(errName);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        const int errFile = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errFile, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// A reader that went away: the program ends as a pipeline's writer does (SIGPIPE), or,
// where SIGPIPE is ignored, with status 3 and the error once on stderr.
TEST(CommandsBesideTheCalendar, OutputIntoAClosedPipeEndsTheCommand) {
    TempDirectory directory;
    ASSERT_EQ(runIn(directory, quotedBinary() + " add 1995-01-05 Dentist").status, 0);
    const std::string file = directory.file("CAL.MSG");
    for (const char* command : {"list", "export"}) {
        const int killed = runIntoClosedPipe(directory, {brindlemarkBinary(), "-f", file, command}, false, "err1.txt");
        EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGPIPE) << command << ": " << killed;
        const int ended = runIntoClosedPipe(directory, {brindlemarkBinary(), "-f", file, command}, true, "err2.txt");
        EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 3) << command << ": " << ended;
        EXPECT_EQ(directory.read("err2.txt"), "Error: Device I/O error: standard output\n") << command;
    }
}

// libical's own complaints about a broken file never reach the user's terminal raw.
TEST(CommandsBesideTheCalendar, LibicalsMessagesStayOffStandardError) {
    TempDirectory directory;
    directory.write("broken.ics", "BEGIN:VCALENDAR\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270105\r\n"
                                  "SUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const Ran imported = runIn(directory, quotedBinary() + " import broken.ics");
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.err, "");
    const Ran listed = runIn(directory, quotedBinary() + " list");
    EXPECT_EQ(listed.out, "2027-01-05  Dentist\n");
}

// search as the man page writes its patterns: POSIX extended syntax in any case, ^ and $ at
// each line's ends. A backreference, which only a matcher that can take exponential time
// follows, is refused as a bad pattern at once instead of running on.
TEST(CommandsBesideTheCalendar, SearchMatchesTheDocumentedPatternsAndRefusesBackreferences) {
    TempDirectory directory;
    const std::pair<const char*, const char*> days[] = {
        {"2027-01-05", "Dentist at 10\\nBring the card"}, {"2027-01-06", "Zahnarzt \u00dcbung"}, {"2027-01-07", "Lunch with Ann"}};
    for (const auto& [day, text] : days) {
        const Ran added = runIn(directory, "printf '" + std::string(text) + "' | " + quotedBinary() + " add " + day + " -");
        ASSERT_EQ(added.status, 0) << added.err;
    }
    const std::string dentist = "2027-01-05  Dentist at 10\n            Bring the card\n";
    struct Search {
        const char* pattern;
        int status;
        std::string out;
        std::string refusal;  // after "bad pattern 'PATTERN': " on stderr
    };
    const Search searches[] = {
        {"dentist|lunch", 0, dentist + "2027-01-07  Lunch with Ann\n", ""},
        {"^bring", 0, dentist, ""},
        {"(ann|card)$", 0, dentist + "2027-01-07  Lunch with Ann\n", ""},
        {"\303\234BUNG", 0, "2027-01-06  Zahnarzt \303\234bung\n", ""},
        {"[[:digit:]]{2}", 0, dentist, ""},
        {"10.bring", 1, "", ""},
        {"(.*)(.*)(.*)(.*)(.*)\\5\\4\\3\\2\\1c", 2, "", "backreferences (\\5) are not supported"},
        {"\\<lunch", 2, "", "'\\<' is not supported"},
        {"[[=a=]]", 2, "", "'[=' is not supported"},
    };
    for (const Search& search : searches) {
        const Ran ran = runIn(directory, quotedBinary() + " search '" + search.pattern + "'");
        EXPECT_EQ(ran.status, search.status) << search.pattern << ": " << ran.err;
        EXPECT_EQ(ran.out, search.out) << search.pattern;
        EXPECT_EQ(ran.err, search.refusal.empty() ? ""
                                                  : "brindlemark: bad pattern '" + std::string(search.pattern) +
                                                        "': " + search.refusal + "\n")
            << search.pattern;
    }
}

}  // namespace
}  // namespace bm::test

// The settings file as the real program finds it: through XDG_CONFIG_HOME or HOME, refused
// in one line before anything reaches the terminal, and its `file` used by the calendar
// and the commands alike unless the option or the variable names another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// The program with `arguments`, started in `directory` with `environment` (env's operands) before it.
Ran runWith(const TempDirectory& directory, const std::string& environment, const std::string& arguments) {
    return runIn(directory, "env " + environment + " " + quotedBinary() + " " + arguments);
}

// A home with a settings file and a folder to start the program in.
struct Home {
    explicit Home(std::string_view settings) {
        const std::string made = "mkdir -p '" + dir.path() + "/.config/brindlemark' '" + dir.path() + "/work'";
        EXPECT_EQ(std::system(made.c_str()), 0);
        dir.write(".config/brindlemark/config", settings);
    }
    // HOME points here and XDG_CONFIG_HOME is unset, as on a fresh desktop.
    std::string environment() const { return "-u XDG_CONFIG_HOME HOME='" + dir.path() + "'"; }
    std::string config() const { return dir.file(".config/brindlemark/config"); }
    TempDirectory dir;
};

TEST(SettingsOfTheRealProgram, AProblemIsOneLineAndStatus2BeforeAnyScreen) {
    const Home home("preview = on\nstart = later\n");
    const std::string line = "brindlemark: " + home.config() + ":2: start: 'later' is neither today nor first";
    PtySession::Options options;
    options.environment = {"XDG_CONFIG_HOME", "HOME=" + home.dir.path()};
    PtySession calendar({brindlemarkBinary()}, options);
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 2));
    EXPECT_EQ(calendar.output(), line + "\r\n");  // no escape sequence: the screen was never touched

    for (const char* command : {"today", "config", "add today Hi"}) {
        const Ran ran = runWith(home.dir, home.environment(), command);
        EXPECT_EQ(ran.status, 2) << command;
        EXPECT_EQ(ran.out, "") << command;
        EXPECT_EQ(ran.err, line + "\n") << command;
    }
    EXPECT_FALSE(home.dir.exists("CAL.MSG"));
    EXPECT_EQ(runWith(home.dir, home.environment(), "--help").status, 0);  // help needs no settings
}

// The calendar's other settings: config shows what the file turned on, and a value they do
// not take is the same one line and status 2.
TEST(SettingsOfTheRealProgram, TheCalendarsSettingsShowInConfigAndABadValueIsOneLine) {
    const Home home("intro = off\ndates-jump = on\nfind = on\nclock = live\n");
    const Ran config = runWith(home.dir, home.environment(), "config");
    EXPECT_EQ(config.status, 0) << config.err;
    EXPECT_NE(config.out.find("intro = off                     (settings file, line 1)\n"
                              "dates-jump = on                 (settings file, line 2)\n"
                              "find = on                       (settings file, line 3)\n"
                              "clock = live                    (settings file, line 4)\n"),
              std::string::npos)
        << config.out;
    const std::pair<const char*, const char*> bad[] = {{"intro = maybe", "intro: 'maybe' is neither on nor off"},
                                                       {"dates-jump = 2", "dates-jump: '2' is neither on nor off"},
                                                       {"find = F3", "find: 'F3' is neither on nor off"},
                                                       {"clock = fast", "clock: 'fast' is neither live nor still"}};
    for (const auto& [setting, problem] : bad) {
        const Home wrong(std::string(setting) + "\n");
        const Ran ran = runWith(wrong.dir, wrong.environment(), "config");
        EXPECT_EQ(ran.status, 2) << setting;
        EXPECT_EQ(ran.out, "") << setting;
        EXPECT_EQ(ran.err, "brindlemark: " + wrong.config() + ":1: " + problem + "\n") << setting;
    }
}

TEST(SettingsOfTheRealProgram, TheSettingsFileChoosesTheMessageFileUnlessTheCommandLineDoes) {
    const Home home("file = ~/notes/CAL.MSG\n");
    ASSERT_EQ(std::system(("mkdir '" + home.dir.path() + "/notes'").c_str()), 0);
    const Ran added = runWith(home.dir, home.environment(), "add 1995-01-05 'From anywhere'");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_TRUE(home.dir.exists("notes/CAL.MSG"));
    EXPECT_FALSE(home.dir.exists("CAL.MSG"));
    EXPECT_EQ(runWith(home.dir, home.environment(), "show 1995-01-05").out, "From anywhere\n");

    const Ran viaVariable = runWith(home.dir, home.environment() + " BRINDLEMARK_FILE=here.msg", "show 1995-01-05");
    EXPECT_NE(viaVariable.status, 0);  // here.msg does not exist, and it is the one looked for
    EXPECT_NE(viaVariable.err.find("here.msg"), std::string::npos) << viaVariable.err;
    const Ran config = runWith(home.dir, home.environment(), "-f other.msg config");
    EXPECT_EQ(config.status, 0);
    EXPECT_EQ(config.out, "settings file: " + home.config() +
                              "\n"
                              "file = other.msg                (option -f)\n"
                              "preview = off                   (default)\n"
                              "start = first                   (default)\n"
                              "month-keys = off                (default)\n"
                              "intro = on                      (default)\n"
                              "dates-jump = off                (default)\n"
                              "find = off                      (default)\n"
                              "clock = still                   (default)\n");

    // The calendar, started in another folder, counts the message of the settings' file.
    PtySession::Options options;
    options.workingDirectory = home.dir.file("work");
    options.environment = {"XDG_CONFIG_HOME", "HOME=" + home.dir.path()};
    PtySession calendar({brindlemarkBinary()}, options);
    ASSERT_TRUE(reachMonthView(calendar));
    EXPECT_TRUE(calendar.waitForText(9, 44, "Total: 1 messages in file")) << calendar.screen().text();
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));
    EXPECT_FALSE(home.dir.exists("work/CAL.MSG"));
}

// A settings file that is no plain file: a FIFO nobody writes, a device that never ends, a
// folder. Every command ends at once with the one line and status 2; none waits on it.
TEST(SettingsOfTheRealProgram, ASettingsFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        std::string makeIt;  // shell commands run in the settings folder, in place of the file
        std::string why;
    };
    const Case cases[] = {
        {"FIFO", "mkfifo config", "not a plain file"},
        {"link to /dev/zero", "ln -s /dev/zero config", "not a plain file"},
        {"folder", "mkdir config", "Is a directory"},
    };
    for (const Case& c : cases) {
        const Home home("");
        const std::string folder = home.dir.file(".config/brindlemark");
        ASSERT_EQ(std::system(("cd '" + folder + "' && rm config && " + c.makeIt).c_str()), 0) << c.name;
        for (const char* command : {"today", "config", "add today Hi"}) {
            // timeout ends a command that hangs with status 124.
            const Ran ran = runIn(home.dir, "env " + home.environment() + " timeout 10 " + quotedBinary() + " " + command);
            EXPECT_EQ(ran.status, 2) << c.name << ": " << command;
            EXPECT_EQ(ran.out, "") << c.name << ": " << command;
            EXPECT_EQ(ran.err, "brindlemark: " + home.config() + ": cannot be read: " + c.why + "\n")
                << c.name << ": " << command;
        }
        EXPECT_FALSE(home.dir.exists("CAL.MSG")) << c.name;
    }
}

// A settings file kept with the other dotfiles and linked into place is read as usual.
TEST(SettingsOfTheRealProgram, ASettingsFileThatLinksToAPlainFileIsRead) {
    const Home home("");
    home.dir.write("dotfiles-brindlemark", "preview = on\n");
    const std::string link = "ln -sf '" + home.dir.file("dotfiles-brindlemark") + "' '" + home.config() + "'";
    ASSERT_EQ(std::system(link.c_str()), 0);
    const Ran config = runWith(home.dir, home.environment(), "config");
    EXPECT_EQ(config.status, 0) << config.err;
    EXPECT_NE(config.out.find("preview = on                    (settings file, line 1)\n"), std::string::npos)
        << config.out;
}

// A settings file far larger than any settings take is refused, not read to its end.
TEST(SettingsOfTheRealProgram, AHugeSettingsFileIsRefused) {
    const Home home("");
    const std::string fill = "yes '# a comment' | head -c 2000000 >'" + home.config() + "'";
    ASSERT_EQ(std::system(fill.c_str()), 0);
    const Ran ran = runWith(home.dir, home.environment(), "today");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.err, "brindlemark: " + home.config() + ": cannot be read: larger than 64 KiB\n");
}

// Today's day of the month by the system clock, as the calendar reads it.
int todaysDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

TEST(SettingsOfTheRealProgram, PreviewStartAndMonthKeysReachTheCalendar) {
    const Home home("file = ~/CAL.MSG\npreview = on\nstart = today\nmonth-keys = on\n");
    const CalendarMonth month = CalendarMonth::today();
    const int day = todaysDay();
    home.dir.write("CAL.MSG", messageRecordBytes(month.dateKey(day), "Written today"));
    PtySession::Options options;
    options.workingDirectory = home.dir.file("work");
    options.environment = {"XDG_CONFIG_HOME", "HOME=" + home.dir.path()};
    PtySession calendar({brindlemarkBinary()}, options);
    ASSERT_TRUE(reachMonthView(calendar));
    // Today selected (and marked: it blinks), its message below the grid.
    EXPECT_TRUE(calendar.waitForText(14, 5, "Written today")) << calendar.screen().text();
    EXPECT_TRUE(textIs(calendar.screen(), month.dayRow(day), month.dayColumn(day), CalendarMonth::dayCell(day).substr(0, 2),
                       ansi::Yellow, ansi::Black, true));

    calendar.send("\x1b[6~");  // PgDn
    const CalendarMonth next = month.next();
    EXPECT_TRUE(calendar.waitForText(3, next.titleColumn(), next.title())) << calendar.screen().text();
    calendar.send("\x1b[H");  // Home
    EXPECT_TRUE(calendar.waitForText(3, month.titleColumn(), month.title())) << calendar.screen().text();
    EXPECT_TRUE(calendar.waitForText(14, 5, "Written today")) << calendar.screen().text();
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));
}

}  // namespace
}  // namespace bm::test

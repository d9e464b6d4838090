// The settings file: where it is looked for, what each setting does to the values read,
// every way a file is refused, the message file chosen among option, variable, file and
// default, and what `config` prints of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/commands.h"
#include "settings/settings.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// Given as HOME in place of the real one, so that the expected paths do not depend on who runs the
// tests.
constexpr std::string_view kHome = "/home/ann";

// The two variables as the environment may give them: nullopt is unset, "" is set but empty. An
// empty `path` means there is no place to look.
struct PathCase {
    std::optional<std::string_view> configHome;
    std::optional<std::string_view> home;
    std::string path;
};

// An empty or relative configHome counts as unset and falls back to .config under home. An
// absolute one is enough without a home. With neither, or with an empty home, the path is empty.
TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
    const PathCase cases[] = {
        {"/cfg", kHome, "/cfg/brindlemark/config"},
        {std::nullopt, kHome, "/home/ann/.config/brindlemark/config"},
        {"", kHome, "/home/ann/.config/brindlemark/config"},
        {"relative/cfg", kHome, "/home/ann/.config/brindlemark/config"},  // only an absolute one counts
        {"/cfg", std::nullopt, "/cfg/brindlemark/config"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(settingsPath(c.configHome, c.home), c.path) << c.configHome.value_or("(unset)");
    }
}

// A settings file of the test's own with these lines.
struct SettingsFile {
    // The text is written in the constructor's body, when `dir` and `path` already exist.
    explicit SettingsFile(std::string_view text) { dir.write("config", text); }
    // Reads the file anew at each call. Passing nullopt as home shows what happens to ~ when HOME
    // is not set.
    SettingsRead read(std::optional<std::string_view> home = kHome) const { return readSettings(path, home); }
    TempDirectory dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string path = dir.file("config");
};

// Every setting as it is with no settings file at all.
void expectDefaults(const SettingsRead& read, const std::string& what) {
    EXPECT_EQ(read.problem, "") << what;
    const Settings& s = read.settings;
    EXPECT_EQ(s.file.source, SettingSource::Default) << what;
    // These six are off by default. intro is on by default and is therefore checked apart, below
    // the loop; a new switch belongs in one of the two places.
    for (const Setting<bool>* setting : {&s.preview, &s.startToday, &s.monthKeys, &s.datesJump, &s.find, &s.liveClock}) {
        EXPECT_FALSE(setting->value) << what;
        EXPECT_EQ(setting->source, SettingSource::Default) << what;
    }
    EXPECT_TRUE(s.intro.value) << what;
    EXPECT_EQ(s.intro.source, SettingSource::Default) << what;
}

// A missing file and an empty path, which settingsPath gives when no variable helps, are no
// problem: the defaults stay, `found` is false and the path asked for is kept.
TEST(SettingsFile, MissingOrEmptyFileLeavesEveryDefault) {
    TempDirectory dir;
    for (const std::string& path : {dir.file("config"), std::string()}) {
        const SettingsRead read = readSettings(path, kHome);
        expectDefaults(read, path);
        EXPECT_FALSE(read.settings.found);
        EXPECT_EQ(read.settings.path, path);
    }
    // A file with nothing but comments gives the same defaults but counts as found. Both ; and #
    // start a comment.
    const SettingsRead read = SettingsFile("; nothing set yet\n\n# nor here\n").read();
    expectDefaults(read, "comments only");
    EXPECT_TRUE(read.settings.found);
}

TEST(SettingsFile, EverySettingIsReadWithItsLine) {
    const SettingsFile file("# mine\nfile = ~/notes/CAL.MSG\npreview = on\n\nstart = today\nmonth-keys = yes\n");
    const SettingsRead read = file.read();
    ASSERT_EQ(read.problem, "");
    const Settings& s = read.settings;
    EXPECT_EQ(s.file.value, "/home/ann/notes/CAL.MSG");
    EXPECT_EQ(s.file.source, SettingSource::File);
    EXPECT_EQ(s.file.line, 2);
    EXPECT_TRUE(s.preview.value);
    EXPECT_EQ(s.preview.line, 3);
    EXPECT_TRUE(s.startToday.value);
    EXPECT_EQ(s.startToday.line, 5);
    EXPECT_TRUE(s.monthKeys.value);
    EXPECT_EQ(s.monthKeys.line, 6);
}

// A settings text and the three switches it should give. A key the text does not name is expected
// at its default, off.
struct ValueCase {
    std::string text;
    bool preview;
    bool startToday;
    bool monthKeys;
};

// The second text has no start, so startToday stays false. The third shows that blanks around =
// are optional and that a ; after a value starts a comment, which is not part of the value.
TEST(SettingsFile, SwitchesTakeEitherValue) {
    const ValueCase cases[] = {
        {"preview = off\nstart = first\nmonth-keys = no\n", false, false, false},
        {"preview = true\nmonth-keys = on\n", true, false, true},
        {"preview=on\nstart=today ; inline note\nmonth-keys=false\n", true, true, false},
        {"preview = on\npreview = off\n", false, false, false},  // the later line wins
    };
    for (const ValueCase& c : cases) {
        const SettingsRead read = SettingsFile(c.text).read();
        ASSERT_EQ(read.problem, "") << c.text;
        EXPECT_EQ(read.settings.preview.value, c.preview) << c.text;
        EXPECT_EQ(read.settings.startToday.value, c.startToday) << c.text;
        EXPECT_EQ(read.settings.monthKeys.value, c.monthKeys) << c.text;
    }
}

// The calendar's settings beyond the first three: each read with its line; intro is the one
// that is on unless the file turns it off.
TEST(SettingsFile, TheCalendarsOtherSettingsAreReadWithTheirLines) {
    const SettingsRead read = SettingsFile("intro = off\ndates-jump = on\nfind = yes\nclock = live\n").read();
    ASSERT_EQ(read.problem, "");
    const Settings& s = read.settings;
    // Listed in the order of the lines in the text above, because the loop takes the line number
    // from the position. The pointers lead into `read`, which must outlive them.
    const std::pair<const Setting<bool>*, bool> expected[] = {
        {&s.intro, false}, {&s.datesJump, true}, {&s.find, true}, {&s.liveClock, true}};
    for (int line = 1; const auto& [setting, value] : expected) {
        EXPECT_EQ(setting->value, value) << "line " << line;
        EXPECT_EQ(setting->source, SettingSource::File) << "line " << line;
        // The line number moves on here, in the last check of the round, so that the messages of
        // the checks before it name the right line.
        EXPECT_EQ(setting->line, line++);
    }
    // The values that equal the defaults can be written out as well: still leaves the clock off
    // and on leaves intro on.
    EXPECT_FALSE(SettingsFile("clock = still\n").read().settings.liveClock.value);
    EXPECT_TRUE(SettingsFile("intro = on\n").read().settings.intro.value);
}

// A lone ~ is the home itself, and a blank inside a path is kept without any quoting.
TEST(SettingsFile, FileTakesAnAbsolutePathOrOneUnderHome) {
    EXPECT_EQ(SettingsFile("file = /srv/notes.msg\n").read().settings.file.value, "/srv/notes.msg");
    EXPECT_EQ(SettingsFile("file = ~\n").read().settings.file.value, "/home/ann");
    EXPECT_EQ(SettingsFile("file = /a b/c.msg\n").read().settings.file.value, "/a b/c.msg");
}

// A settings text and the one problem expected of it. `home` comes last with a default, so only
// the case about an unset HOME has to give it.
struct ProblemCase {
    std::string text;
    std::string problem;  // after "<path>:"
    std::optional<std::string_view> home = kHome;
};

TEST(SettingsFile, EveryProblemNamesTheLineAndTheKey) {
    const ProblemCase cases[] = {
        {"preview = on\ncolour = blue\n", "2: colour: unknown key"},
        {"preview = maybe\n", "1: preview: 'maybe' is neither on nor off"},
        {"preview = ON\n", "1: preview: 'ON' is neither on nor off"},
        {"\nmonth-keys = 1\n", "2: month-keys: '1' is neither on nor off"},
        {"start = tomorrow\n", "1: start: 'tomorrow' is neither today nor first"},
        {"intro = skip\n", "1: intro: 'skip' is neither on nor off"},
        {"dates-jump = 1\n", "1: dates-jump: '1' is neither on nor off"},
        {"find = F3\n", "1: find: 'F3' is neither on nor off"},
        {"clock = on\n", "1: clock: 'on' is neither live nor still"},
        {"file =\n", "1: file: needs a file name"},
        {"file = notes/CAL.MSG\n", "1: file: 'notes/CAL.MSG' is neither absolute nor under ~/"},
        {"file = ~ann/CAL.MSG\n", "1: file: '~ann/CAL.MSG' is neither absolute nor under ~/"},
        {"file = ~/CAL.MSG\n", "1: file: ~ stands for HOME, which is not set", std::nullopt},
        {"preview = on\n[calendar]\nstart = today\n", "3: start: the settings stand outside any [calendar] section"},
        {"preview on\n", "1: not a 'key = value' line"},
        // The first problem is the one told, whichever kind it is.
        {"bad = 1\npreview on\n", "1: bad: unknown key"},
        {"preview on\nbad = 1\n", "1: not a 'key = value' line"},
        {"file = /" + std::string(300, 'x') + "\npreview = on\n", "1: the line is longer than 198 characters"},
    };
    for (const ProblemCase& c : cases) {
        const SettingsFile file(c.text);
        // Each case has a directory of its own, so the path in front of the message is put in here
        // and not in the table.
        EXPECT_EQ(file.read(c.home).problem, file.path + ":" + c.problem) << c.text;
    }
}

// A directory in the file's place fails to read even for root, whom permission bits would not
// stop. Unlike a missing file, which gives the defaults, this is reported, with the system's
// reason and no line number.
TEST(SettingsFile, AFileThatCannotBeReadIsAProblem) {
    TempDirectory dir;
    ASSERT_EQ(mkdir(dir.file("config").c_str(), 0700), 0);
    const SettingsRead read = readSettings(dir.file("config"), kHome);
    EXPECT_EQ(read.problem, dir.file("config") + ": cannot be read: Is a directory");
}

// What each source offers and which one should win. For `variable`, nullopt is unset and "" is set
// but empty; both are passed over.
struct ChoiceCase {
    std::vector<std::string_view> arguments;
    std::optional<std::string_view> variable;
    std::string fileSetting;  // "" when the settings file names none
    std::string chosen;
    SettingSource source;
};

// The rows take away one source after the other. With all three present opt.msg wins; without the
// option var.msg does; with an empty or unset variable /set.msg does; with nothing left it is
// CAL.MSG. The row without arguments shows that the choice needs no command.
TEST(MessageFileChoice, OptionThenVariableThenSettingsThenDefault) {
    const ChoiceCase cases[] = {
        {{"-f", "opt.msg", "today"}, "var.msg", "/set.msg", "opt.msg", SettingSource::Option},
        {{"--file=opt.msg", "today"}, std::nullopt, "/set.msg", "opt.msg", SettingSource::Option},
        {{"today"}, "var.msg", "/set.msg", "var.msg", SettingSource::Variable},
        {{"today"}, "", "/set.msg", "/set.msg", SettingSource::File},
        {{"today"}, std::nullopt, "/set.msg", "/set.msg", SettingSource::File},
        {{}, std::nullopt, "/set.msg", "/set.msg", SettingSource::File},
        {{"today"}, std::nullopt, "", "CAL.MSG", SettingSource::Default},
    };
    for (const ChoiceCase& c : cases) {
        // The option and the variable both come in through the command line that is read;
        // chooseMessageFile then weighs them against what the settings hold.
        const CommandLine line = readCommandLine(c.arguments, c.variable);
        Settings settings;
        if (!c.fileSetting.empty()) settings.file = {c.fileSetting, SettingSource::File, 4};
        chooseMessageFile(settings, line);
        EXPECT_EQ(settings.file.value, c.chosen) << c.chosen;
        EXPECT_EQ(settings.file.source, c.source) << c.chosen;
    }
}

// Runs `config` on these settings and returns what it prints. Status 0 and an empty stderr are
// checked here, so the tests below compare the output alone. Date and time are fixed.
std::string configOutput(const Settings& settings) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    CommandRun run{in, out, err, settings.file.value, {2026, 12, 31}, 0, settings};
    EXPECT_EQ(runCommand(run, Command{"config", {}}), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

TEST(ConfigCommand, PrintsEachValueAndWhereItCameFrom) {
    const SettingsFile file("preview = on\nfile = ~/n.msg\n");
    SettingsRead read = file.read();
    ASSERT_EQ(read.problem, "");
    chooseMessageFile(read.settings, readCommandLine(std::vector<std::string_view>{"config"}));
    EXPECT_EQ(configOutput(read.settings), "settings file: " + file.path +
                                               "\n"
                                               "file = /home/ann/n.msg          (settings file, line 2)\n"
                                               "preview = on                    (settings file, line 1)\n"
                                               "start = first                   (default)\n"
                                               "month-keys = off                (default)\n"
                                               "intro = on                      (default)\n"
                                               "dates-jump = off                (default)\n"
                                               "find = off                      (default)\n"
                                               "clock = still                   (default)\n");

    // The same settings are chosen from again, and each call replaces the file chosen before:
    // first the option wins over the settings file, then the variable replaces the option's x.msg.
    // The line break searched for in front ties the match to the start of a line.
    chooseMessageFile(read.settings, readCommandLine(std::vector<std::string_view>{"-f", "x.msg", "config"}));
    EXPECT_NE(configOutput(read.settings).find("\nfile = x.msg                    (option -f)\n"), std::string::npos);
    chooseMessageFile(read.settings, readCommandLine(std::vector<std::string_view>{"config"}, "v.msg"));
    EXPECT_NE(configOutput(read.settings).find("\nfile = v.msg                    (BRINDLEMARK_FILE)\n"),
              std::string::npos);
}

// The path is still printed when no file is there, so the user learns where one would be read
// from.
TEST(ConfigCommand, SaysWhenNoSettingsFileWasFound) {
    TempDirectory dir;
    SettingsRead read = readSettings(dir.file("config"), kHome);
    chooseMessageFile(read.settings, readCommandLine(std::vector<std::string_view>{"config"}));
    EXPECT_EQ(configOutput(read.settings), "settings file: " + dir.file("config") +
                                               " (not found)\n"
                                               "file = CAL.MSG                  (default)\n"
                                               "preview = off                   (default)\n"
                                               "start = first                   (default)\n"
                                               "month-keys = off                (default)\n"
                                               "intro = on                      (default)\n"
                                               "dates-jump = off                (default)\n"
                                               "find = off                      (default)\n"
                                               "clock = still                   (default)\n");
    // Settings built without reading have an empty path, which prints as none. No message file was
    // chosen for them, so only the first line is compared.
    EXPECT_TRUE(configOutput(Settings{}).starts_with("settings file: none (neither XDG_CONFIG_HOME nor HOME is set)\n"));
}

}  // namespace
}  // namespace bm::test

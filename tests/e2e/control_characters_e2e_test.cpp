// Text from outside as the real program prints it about that input: a settings file's keys
// and values, what config shows, a path the vdir's state names, a file's name with a
// bidirectional override. Control characters and overrides are written out, never sent to
// the terminal as they are.
#include <gtest/gtest.h>

#include <string>

#include "e2e/calendar_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// An escape that clears the screen, a bell, and U+202E (right-to-left override) in UTF-8.
const std::string kHostile = "\x1b[2J\x07\xe2\x80\xae";
const std::string kShown = "\\x1b[2J\\x07\\u202e";

// The program run with XDG_CONFIG_HOME in the directory, its settings file holding `settings`.
Ran runWithSettings(const TempDirectory& directory, const std::string& settings, const std::string& arguments) {
    EXPECT_EQ(std::system(("mkdir -p '" + directory.file("config/brindlemark") + "'").c_str()), 0);
    directory.write("config/brindlemark/config", settings);
    return runIn(directory, "XDG_CONFIG_HOME='" + directory.file("config") + "' " + quotedBinary() + " " + arguments);
}

TEST(OutsideTextShown, ASettingsFilesKeyAndValueAreWrittenOut) {
    struct Case {
        std::string settings;
        std::string problem;  // after the file's name
    };
    const Case cases[] = {
        {"pre" + kHostile + "view = on\n", ":1: pre" + kShown + "view: unknown key"},
        {"preview = " + kHostile + "\n", ":1: preview: '" + kShown + "' is neither on nor off"},
        {"file = notes" + kHostile + "\n", ":1: file: 'notes" + kShown + "' is neither absolute nor under ~/"},
        {"[" + kHostile + "]\nstart = today\n",
         ":2: start: the settings stand outside any [" + kShown + "] section"},
    };
    for (const Case& c : cases) {
        const TempDirectory directory;
        const Ran ran = runWithSettings(directory, c.settings, "today");
        EXPECT_EQ(ran.status, 2) << c.problem;
        EXPECT_EQ(ran.err, "brindlemark: " + directory.file("config/brindlemark/config") + c.problem + "\n");
    }
}

TEST(OutsideTextShown, ConfigWritesOutTheFilesItShows) {
    const TempDirectory directory;
    const Ran fromSettings = runWithSettings(directory, "file = /srv/notes" + kHostile + ".msg\n", "config");
    EXPECT_EQ(fromSettings.status, 0) << fromSettings.err;
    EXPECT_NE(fromSettings.out.find("file = /srv/notes" + kShown + ".msg  (settings file, line 1)\n"),
              std::string::npos)
        << fromSettings.out;
    const Ran fromVariable = runIn(directory, "BRINDLEMARK_FILE='" + kHostile + "' " + quotedBinary() + " config");
    EXPECT_NE(fromVariable.out.find("file = " + kShown + "   "), std::string::npos) << fromVariable.out;
    EXPECT_EQ(fromVariable.out.find(kHostile), std::string::npos) << fromVariable.out;
}

// The vdir's state names the message file it was made with; a hand-edited name there is
// shown written out when the sync tells of it.
TEST(OutsideTextShown, ThePathAVdirsStateNamesIsWrittenOut) {
    const TempDirectory directory;
    const std::string program = quotedBinary();
    ASSERT_EQ(runIn(directory, program + " add 2027-03-01 Taxes && mkdir vd && " + program + " sync vd").status, 0);
    // "message FINGERPRINT MODIFIED PATH": the path replaced.
    const std::string state = directory.read("vd/.brindlemark/state");
    const std::string::size_type line = state.find("\nmessage ") + 1;
    ASSERT_NE(line, 0u) << state;
    const std::string::size_type path = state.find(' ', state.find(' ', line + 8) + 1) + 1;
    directory.write("vd/.brindlemark/state",
                    state.substr(0, path) + "/elsewhere" + kHostile + state.substr(state.find('\n', path)));
    const Ran synced = runIn(directory, program + " sync vd");
    EXPECT_EQ(synced.status, 1);
    EXPECT_NE(synced.err.find("vd was last synced with /elsewhere" + kShown + ", not "), std::string::npos)
        << synced.err;
    EXPECT_EQ(synced.err.find(kHostile), std::string::npos) << synced.err;
}

// Words of the command line, which may be file names a script passes on, are written out in
// what the usage errors say of them.
TEST(OutsideTextShown, TheWordsAUsageErrorNamesAreWrittenOut) {
    const TempDirectory directory;
    const std::string word = "'x" + kHostile + "'";
    for (const std::string& arguments : {word, "import -" + word, "show " + word, "cal " + word}) {
        const Ran ran = runIn(directory, quotedBinary() + " " + arguments);
        EXPECT_EQ(ran.status, 2) << arguments;
        EXPECT_NE(ran.err.find("x" + kShown), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find(kHostile), std::string::npos) << ran.err;
    }
}

// A file's name with an override, which would show the rest of the line reversed.
TEST(OutsideTextShown, ABidirectionalOverrideInAFilesNameIsWrittenOut) {
    const TempDirectory directory;
    const Ran shown = runIn(directory, quotedBinary() + " -f 'notes\xe2\x80\xaegsm.txt' show today");
    EXPECT_NE(shown.status, 0);
    EXPECT_NE(shown.err.find("notes\\u202egsm.txt"), std::string::npos) << shown.err;
    EXPECT_EQ(shown.err.find("\xe2\x80\xae"), std::string::npos) << shown.err;
}

}  // namespace
}  // namespace bm::test

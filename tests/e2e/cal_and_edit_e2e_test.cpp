// cal and edit as the real program runs them: cal's marks in reverse video on a terminal and
// as "*" through a pipe; edit's editor on the terminal, edit beside an open calendar, and
// edit over what another program wrote while its editor ran.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// A folder with notes.msg (a message on 5 January 1995) and an editor script with this body.
struct Folder {
    explicit Folder(const std::string& editorBody) {
        dir.write("notes.msg", messageRecordBytes("January 5, 1995", "Dentist at nine"));
        dir.write("editor.sh", "#!/bin/sh\n" + editorBody + "\n");
        chmod(dir.file("editor.sh").c_str(), 0700);
    }
    PtySession::Options options() const {
        PtySession::Options options;
        options.workingDirectory = dir.path();
        options.environment = {"VISUAL", "EDITOR=" + dir.file("editor.sh")};
        return options;
    }
    TempDirectory dir;
};

TEST(CalOfTheRealProgram, ReversesTheMarkedDaysOnATerminalAndStarsThemThroughAPipe) {
    const Folder folder(":");
    PtySession cal({brindlemarkBinary(), "-f", "notes.msg", "cal", "1995-01"}, folder.options());
    EXPECT_TRUE(exitedWith(cal.waitExit(), 0));
    EXPECT_NE(cal.output().find(" 1  2  3  4  \x1b[7m5\x1b[27m  6  7\r\n"), std::string::npos) << cal.output();
    const Ran piped = runIn(folder.dir, quotedBinary() + " -f notes.msg cal 1995-01 | cat");
    EXPECT_EQ(piped.status, 0);
    EXPECT_NE(piped.out.find(" 1  2  3  4  5* 6  7\n"), std::string::npos) << piped.out;
}

TEST(EditOfTheRealProgram, TheEditorGetsTheTerminal) {
    const Folder folder("[ -t 0 ] && [ -t 1 ] && printf 'Typed on the terminal' >\"$1\"");
    PtySession edit({brindlemarkBinary(), "-f", "notes.msg", "edit", "1995-01-05"}, folder.options());
    EXPECT_TRUE(exitedWith(edit.waitExit(), 0)) << edit.output();
    EXPECT_EQ(runIn(folder.dir, quotedBinary() + " -f notes.msg show 1995-01-05").out, "Typed on the terminal\n");
}

TEST(EditOfTheRealProgram, SavesWhileTheCalendarHasTheFile) {
    const Folder folder("printf 'Changed' >\"$1\"");
    PtySession::Options options = folder.options();
    PtySession calendar({brindlemarkBinary(), "-f", "notes.msg"}, options);
    ASSERT_TRUE(reachMonthView(calendar));
    const Ran edited = runIn(folder.dir, "EDITOR='" + folder.dir.file("editor.sh") + "' " + quotedBinary() +
                                             " -f notes.msg edit 1995-01-05");
    EXPECT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(runIn(folder.dir, quotedBinary() + " -f notes.msg show 1995-01-05").out, "Changed\n");
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));
    EXPECT_EQ(runIn(folder.dir, quotedBinary() + " -f notes.msg show 1995-01-05").out, "Changed\n");
}

// The editor runs `add` on the same day before it writes its own text: the file holds
// nothing while the editor runs, and the save keeps both texts by the sync's rule.
struct EditedMeanwhileCase {
    const char* name;
    std::string theirs;  // what the other program adds while the editor runs
    std::string mine;    // what the editor writes
    int status;
    std::string after;   // the day afterwards, as show prints it
    std::string told;    // what stderr says past "brindlemark: 1995-01-05 was changed by another program while the editor ran"
};

class EditedMeanwhile : public ::testing::TestWithParam<EditedMeanwhileCase> {};

TEST_P(EditedMeanwhile, KeepsBothTexts) {
    const EditedMeanwhileCase& c = GetParam();
    const Folder folder("'" + std::string(brindlemarkBinary()) + "' -f notes.msg add 1995-01-05 '" + c.theirs +
                        "' || exit 9\nprintf '%s' '" + c.mine + "' >\"$1\"");
    const Ran edited = runIn(folder.dir, "EDITOR='" + folder.dir.file("editor.sh") + "' " + quotedBinary() +
                                             " -f notes.msg edit 1995-01-05");
    EXPECT_EQ(edited.status, c.status) << edited.err;
    EXPECT_EQ(edited.err, "brindlemark: 1995-01-05 was changed by another program while the editor ran" + c.told + "\n");
    EXPECT_EQ(runIn(folder.dir, quotedBinary() + " -f notes.msg show 1995-01-05").out, c.after);
    if (c.told.find("kept in") != std::string::npos) {
        EXPECT_EQ(folder.dir.read("notes.msg-1995-01-05.txt"), c.theirs + "\n");
    } else {
        EXPECT_FALSE(folder.dir.exists("notes.msg-1995-01-05.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EditOfTheRealProgram, EditedMeanwhile,
    ::testing::Values(EditedMeanwhileCase{"joined", "Theirs", "Mine", 0, "Mine\nTheirs\n",
                                          "; its text was added below yours"},
                      EditedMeanwhileCase{"keptAside", std::string(300, 't'), std::string(300, 'm'), 1,
                                          std::string(300, 'm') + "\n",
                                          "; its text did not fit beside yours and was kept in notes.msg-1995-01-05.txt"},
                      EditedMeanwhileCase{"emptiedButChanged", "Theirs", "", 1, "Theirs\n",
                                          "; its text was left as it is"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test

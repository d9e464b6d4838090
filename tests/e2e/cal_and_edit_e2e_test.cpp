// cal and edit as the real program runs them: cal's marks in reverse video on a terminal and
// as "*" through a pipe; edit's editor on the terminal, and edit refused while the calendar
// holds the file, before any editor starts.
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

}  // namespace
}  // namespace bm::test

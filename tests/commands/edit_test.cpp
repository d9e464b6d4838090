// edit with scripted editors (shell scripts as the editor): the text saved as add saves it,
// an unchanged text writing nothing, an emptied one deleting the day, a failed editor saving
// nothing, and the file the editor gets: private, holding the day's text, gone afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "commands/external_editor.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

// The first record falls on the day the harness takes as today, so "edit" without a date and "edit
// today" both reach it; the second is a day that must be named. Its CR LF is the line break as
// stored in the file.
const std::string kFixture =
    recordBytes("December 31, 2026", "Pick up the cake.\r\nCall grandmother.") + recordBytes("March 1, 2027", "Taxes");

// A harness whose editor is a shell script with this body ("$1" is the file to edit).
struct EditRig {
    // Message file and script are both in place before the first run, and the script needs its
    // execute bit because it is started by its path.
    explicit EditRig(const std::string& body) {
        harness.writeFile(kFixture);
        harness.dir.write("editor.sh", "#!/bin/sh\n" + body + "\n");
        chmod(harness.dir.file("editor.sh").c_str(), 0700);
        // The single quotes keep the path one word when the shell splits the command, and options
        // can still be appended after the closing quote.
        harness.editor = "'" + harness.dir.file("editor.sh") + "'";
    }
    // Reads the day back through the show command on the same message file, so it tells what was
    // really saved, not what edit reported.
    std::string shown(std::string_view date) const { return harness.run({"show", date}).out; }
    CommandHarness harness;
};

struct EditCase {
    const char* name;
    std::string script;
    std::vector<std::string_view> arguments;
    int status;
    std::string err;       // how stderr ends; "" when nothing is printed there
    std::string showDate;  // the day whose message is then asked for
    std::string shown;     // what show prints of it
    bool fileUnchanged;
};

class EditWithScriptedEditor : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditWithScriptedEditor, SavesOnlyWhatTheEditorChangedAndLeftItSuccessfully) {
    const EditCase& c = GetParam();
    EditRig rig(c.script);
    const Outcome outcome = rig.harness.run(c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    if (c.err.empty()) {
        EXPECT_EQ(outcome.err, "");
    } else {
        // Only the start and the end are compared, since a message about a failed editor holds the
        // path of the script in its temporary folder between them.
        EXPECT_TRUE(outcome.err.starts_with("brindlemark: ") && outcome.err.ends_with(c.err)) << outcome.err;
    }
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(rig.shown(c.showDate), c.shown);
    // Checked in both directions: a case marked false also fails when the file stayed byte for
    // byte the same.
    EXPECT_EQ(rig.harness.fileBytes() == kFixture, c.fileUnchanged);
}

// The first record of kFixture as show prints it: CR LF becomes a plain line feed, and a line end
// follows the last line.
const std::string kFirstDay = "Pick up the cake.\nCall grandmother.\n";

// The octal escapes are UTF-8 bytes: e with a combining acute becomes one é, curly quotes become
// straight ones, and the euro sign is dropped together with the blank left before it. '%0410d'
// prints 410 zeros, so 400 stay and 10 are cut. The editor ":" leaves its file alone, while ": >"
// empties it. The two failing editors write new text first, so only their status keeps it from
// being saved; a kill by signal 9 is told as 128 + 9 = 137.
INSTANTIATE_TEST_SUITE_P(
    Commands, EditWithScriptedEditor,
    ::testing::Values(
        EditCase{"Saved", "printf 'Dentist at ten\\n' >\"$1\"", {"edit", "2027-03-01"}, 0, "", "2027-03-01",
                 "Dentist at ten\n", false},
        EditCase{"SavedOnTodayByDefault", "printf 'New\\n\\n' >\"$1\"", {"edit"}, 0, "", "today", "New\n", false},
        EditCase{"SavedOnANewDay", "printf 'Fresh' >\"$1\"", {"edit", "2027-04-02"}, 0, "", "2027-04-02", "Fresh\n",
                 false},
        EditCase{"SavedInCodePage437Forms", "printf 'Cafe\\314\\201 \\342\\200\\234noon\\342\\200\\235 \\342\\202\\254\\n' >\"$1\"",
                 {"edit", "2027-03-01"}, 0,
                 "brindlemark: warning: 1 character without a form in code page 437 dropped (\u20ac)\n", "2027-03-01",
                 "Caf\u00e9 \"noon\"\n", false},
        EditCase{"CutAt400", "printf '%0410d' 0 >\"$1\"", {"edit", "2027-03-01"}, 0,
                 "brindlemark: warning: 10 characters beyond 400 cut\n", "2027-03-01", std::string(400, '0') + "\n",
                 false},
        EditCase{"UnchangedWritesNothing", ":", {"edit"}, 0, "", "today", kFirstDay, true},
        EditCase{"UnchangedOnADayWithoutAMessage", ":", {"edit", "2027-04-02"}, 0, "", "2027-04-02", "", true},
        EditCase{"EmptiedDeletesTheDay", ": >\"$1\"", {"edit", "today"}, 0,
                 "brindlemark: the text is empty: deleting the message of 2026-12-31\n", "today", "", false},
        EditCase{"FailedSavesNothing", "printf 'Lost' >\"$1\"; exit 3", {"edit"}, 1,
                 ") ended with status 3; nothing saved\n", "today", kFirstDay, true},
        EditCase{"KilledSavesNothing", "printf 'Lost' >\"$1\"; kill -9 $$", {"edit"}, 1,
                 ") ended with status 137; nothing saved\n", "today", kFirstDay, true}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// Compares the whole line, which the table checks only by its end, and then tries an editor that
// does not exist: 127 is the shell's status for a command it cannot find. The file is compared
// after both runs.
TEST(EditCommand, TellsTheEditorsStatusWhenItFailed) {
    EditRig rig("exit 3");
    EXPECT_EQ(rig.harness.run({"edit"}).err,
              "brindlemark: the editor (" + rig.harness.editor + ") ended with status 3; nothing saved\n");
    rig.harness.editor = "'" + rig.harness.dir.file("no-such-editor") + "'";
    const Outcome missing = rig.harness.run({"edit"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("ended with status 127; nothing saved"), std::string::npos) << missing.err;
    EXPECT_EQ(rig.harness.fileBytes(), kFixture);
}

// The script writes its findings beside itself ("$0.modes", "$0.path", "$0.text"), where they
// outlast the folder of the edited file. stat gives the folder's mode first, then the file's. The
// extra "$1~" means that deleting the edited file alone would not leave the folder empty, so the
// folder has to go with all it holds.
TEST(EditCommand, GivesTheEditorAPrivateFileOfTheDaysTextAndRemovesIt) {
    EditRig rig("stat -c %a \"$(dirname \"$1\")\" \"$1\" >\"$0.modes\"; printf '%s' \"$1\" >\"$0.path\"; "
                "cp \"$1\" \"$0.text\"; : >\"$1~\"");  // a backup file left beside it, as some editors do
    ASSERT_EQ(rig.harness.run({"edit"}).status, 0);
    EXPECT_EQ(rig.harness.dir.read("editor.sh.modes"), "700\n600\n");
    EXPECT_EQ(rig.harness.dir.read("editor.sh.text"), kFirstDay);
    const std::string path = rig.harness.dir.read("editor.sh.path");
    EXPECT_TRUE(path.ends_with("/brindlemark-2026-12-31.txt")) << path;
    struct stat info {};
    // stat has to fail here: success would mean that the folder still exists.
    EXPECT_NE(stat(path.substr(0, path.rfind('/')).c_str(), &info), 0) << "the private folder is left: " << path;
    EXPECT_EQ(rig.harness.fileBytes(), kFixture);
}

// The option arrives as "$1" and the file moves to "$2". Were "--wait" missing or part of the
// path, the test in the script would fail, and with it the editor's status.
TEST(EditCommand, RunsAnEditorGivenWithOptions) {
    EditRig rig("[ \"$1\" = --wait ] && printf 'With options' >\"$2\"");
    rig.harness.editor += " --wait";
    ASSERT_EQ(rig.harness.run({"edit", "2027-03-01"}).status, 0);
    EXPECT_EQ(rig.shown("2027-03-01"), "With options\n");
}

// The day after December 31, 2099 is refused with status 2, unlike the 1 of a failed editor. The
// script would have written "x", so an unchanged file shows that nothing was saved.
TEST(EditCommand, RefusesWhatIsNoDate) {
    EditRig rig("printf 'x' >\"$1\"");
    const Outcome outcome = rig.harness.run({"edit", "2100-01-01"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(rig.harness.fileBytes(), kFixture);
}

// An empty value counts as one not set: it passes the choice on to the next, and "vi" is left when
// neither names an editor.
TEST(ChosenEditor, VisualThenEditorThenVi) {
    EXPECT_EQ(chosenEditor("nano", "ed"), "nano");
    EXPECT_EQ(chosenEditor("", "ed"), "ed");
    EXPECT_EQ(chosenEditor(std::nullopt, "emacs -nw"), "emacs -nw");
    EXPECT_EQ(chosenEditor(std::nullopt, ""), "vi");
    EXPECT_EQ(chosenEditor(std::nullopt, std::nullopt), "vi");
}

}  // namespace
}  // namespace bm::test

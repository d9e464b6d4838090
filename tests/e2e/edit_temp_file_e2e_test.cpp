// The file edit gives the editor, as the real program handles it: the text kept when the
// message file cannot take it, anything but a plain file left in its place refused without
// following it or waiting on it, and the private folder removed when a hang-up or a kill ends
// the program while the editor runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

const std::string kFixture =
    messageRecordBytes("March 1, 2027", "Taxes") + messageRecordBytes("March 2, 2027", "Dentist at nine");

// notes.msg, an editor script with this body that writes the path it was given to
// editor.sh.path first, and tmp/, the temporary directory the program is given.
struct EditSetUp {
    explicit EditSetUp(const std::string& editorBody) {
        dir.write("notes.msg", kFixture);
        dir.write("editor.sh", "#!/bin/sh\nprintf '%s' \"$1\" >\"$0.path\"\n" + editorBody + "\n");
        chmod(dir.file("editor.sh").c_str(), 0700);
        ::mkdir(dir.file("tmp").c_str(), 0700);
    }
    // edit of `date` run by the shell, after `before` (shell commands), bounded by timeout.
    Ran edit(const std::string& date, const std::string& before = "") const {
        return runIn(dir, before + "TMPDIR='" + dir.file("tmp") + "' EDITOR='" + dir.file("editor.sh") +
                              "' timeout 10 " + quotedBinary() + " -f notes.msg edit " + date);
    }
    std::string editedPath() const { return dir.read("editor.sh.path"); }
    std::string tmpLeft() const {
        const Ran left = runIn(dir, "ls -A tmp");
        return left.out;
    }
    TempDirectory dir;
};

// A message file that cannot grow (the largest file a process may write is smaller than
// it): the save fails as on a full disk, and the typed text stays where the user can take it.
TEST(EditsFile, TextThatCannotBeSavedIsKeptAndNamed) {
    const EditSetUp folder("printf 'Typed with care\\nover two lines\\n' >\"$1\"");
    // ulimit -f counts blocks of 512 bytes; past that a write fails with EFBIG.
    const Ran ran = folder.edit("2027-03-05", "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(ran.status, 3);
    const std::string path = folder.editedPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(ran.err, "brindlemark: the text could not be saved; it is kept in " + path +
                           "\nError: Disk full: notes.msg\n");
    EXPECT_EQ(runIn(folder.dir, "cat '" + path + "'").out, "Typed with care\nover two lines\n");
    EXPECT_EQ(folder.dir.read("notes.msg"), kFixture);
}

struct LeftCase {
    const char* name;
    std::string body;  // what the editor puts in place of "$1"
    std::string why;   // what stderr says of the file it left, after its path
};

std::ostream& operator<<(std::ostream& os, const LeftCase& c) { return os << c.name; }

class EditsFileLeftBehind : public ::testing::TestWithParam<LeftCase> {};

// The edit ends at once with status 3 and a line that names the file and what it is; the
// message file is as it was and the private folder is gone.
TEST_P(EditsFileLeftBehind, IsRefusedWithoutFollowingOrWaiting) {
    const LeftCase& c = GetParam();
    const EditSetUp folder("rm -f \"$1\"; " + c.body);
    folder.dir.write("elsewhere.txt", "A text beside the folder");
    const Ran ran = folder.edit("2027-03-01");
    EXPECT_EQ(ran.status, 3) << ran.err;
    EXPECT_EQ(ran.err, "brindlemark: " + folder.editedPath() + c.why + "; nothing saved\n");
    EXPECT_EQ(folder.dir.read("notes.msg"), kFixture);
    EXPECT_EQ(folder.tmpLeft(), "");
}

INSTANTIATE_TEST_SUITE_P(
    E2e, EditsFileLeftBehind,
    ::testing::Values(LeftCase{"LinkToDevZero", "ln -s /dev/zero \"$1\"", " is a symbolic link, not the text file"},
                      LeftCase{"LinkToAPlainFile", "ln -s \"$(dirname \"$0\")/elsewhere.txt\" \"$1\"",
                               " is a symbolic link, not the text file"},
                      LeftCase{"Fifo", "mkfifo \"$1\"", " is not a plain file"},
                      LeftCase{"Directory", "mkdir \"$1\"", " is a directory, not the text file"}),
    [](const ::testing::TestParamInfo<LeftCase>& info) { return std::string(info.param.name); });

// A text far beyond what a message holds is not read to its end: refused, and kept.
TEST(EditsFile, AHugeTextIsRefusedAndKept) {
    const EditSetUp folder("head -c 2000000 /dev/zero | tr '\\0' x >\"$1\"");
    const Ran ran = folder.edit("2027-03-01");
    EXPECT_EQ(ran.status, 3);
    const std::string path = folder.editedPath();
    EXPECT_EQ(ran.err, "brindlemark: " + path +
                           " is larger than 64 KiB, more than a message holds; nothing saved, it is kept there\n");
    EXPECT_EQ(runIn(folder.dir, "wc -c <'" + path + "'").out, "2000000\n");
    EXPECT_EQ(folder.dir.read("notes.msg"), kFixture);
}

// The wait status of a process, or nothing when it has not ended within ten seconds.
std::optional<int> waitBounded(pid_t child) {
    for (int tries = 0; tries < 1000; ++tries) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

struct SignalCase {
    const char* name;
    int signal;
    bool toTheGroup;  // to the program's whole process group, as the terminal sends it
    bool killed;      // the program ends by the signal (else it ends with status 1, nothing saved)
};

std::ostream& operator<<(std::ostream& os, const SignalCase& c) { return os << c.name; }

class EditEndedBySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EditEndedBySignal, LeavesNoFolderBehind) {
    const SignalCase& c = GetParam();
    const EditSetUp folder("printf 'Half typed' >\"$1\"; touch \"$0.started\"; exec sleep 30");
    const std::string tmp = "TMPDIR=" + folder.dir.file("tmp");
    const std::string editor = "EDITOR=" + folder.dir.file("editor.sh");
    const std::string errPath = folder.dir.file("err.txt");
    char* const environment[] = {const_cast<char*>(tmp.c_str()), const_cast<char*>(editor.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        if (::chdir(folder.dir.path().c_str()) != 0) ::_exit(127);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(127);
        ::execle(brindlemarkBinary(), brindlemarkBinary(), "-f", "notes.msg", "edit", "2027-03-01", nullptr,
                 environment);
        ::_exit(127);
    }
    for (int tries = 0; tries < 1000 && !folder.dir.exists("editor.sh.started"); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(folder.dir.exists("editor.sh.started"));
    ::kill(c.toTheGroup ? -child : child, c.signal);
    const std::optional<int> status = waitBounded(child);
    if (!status) ::kill(-child, SIGKILL), ::waitpid(child, nullptr, 0);
    ::kill(-child, SIGKILL);  // an editor left running
    ASSERT_TRUE(status) << "the program did not end";
    if (c.killed) {
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << *status;
    } else {
        EXPECT_TRUE(exitedWith(*status, 1)) << *status;
        EXPECT_TRUE(folder.dir.read("err.txt").ends_with(") ended with status 130; nothing saved\n"))
            << folder.dir.read("err.txt");
    }
    EXPECT_EQ(folder.tmpLeft(), "");
    EXPECT_EQ(folder.dir.read("notes.msg"), kFixture);
}

INSTANTIATE_TEST_SUITE_P(E2e, EditEndedBySignal,
                         ::testing::Values(SignalCase{"TermToTheProgram", SIGTERM, false, true},
                                           SignalCase{"HupToTheProgram", SIGHUP, false, true},
                                           SignalCase{"HupToTheGroup", SIGHUP, true, true},
                                           SignalCase{"IntToTheGroup", SIGINT, true, false}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test

// What `cmake --install` and the Debian package put on a machine, tried as a user meets it:
// the reminder's user units through systemd-analyze, bash completing the command line in
// tmux, and the package unpacked and run from a root of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "e2e/calendar_session.h"
#include "e2e/tmux_pane.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// The build folder the tests were built in, installed from and packaged.
const std::string kBuild = BRINDLEMARK_BUILD_DIR;

// Asks a shell through `command -v` and keeps only the exit status, as the output is thrown away.
// The lookup uses the PATH of the test process itself, not the one shell.sh sets later. The name
// goes in unquoted, so it has to be one plain word.
bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The build installed under `prefix` in `directory`.
::testing::AssertionResult installedIn(const TempDirectory& directory, const std::string& prefix) {
    const Ran installed = runIn(directory, "cmake --install '" + kBuild + "' --prefix '" + directory.file(prefix) + "'");
    if (installed.status == 0) return ::testing::AssertionSuccess();
    // Both streams of cmake go into the failure, so a caller's ASSERT_TRUE prints why the install
    // broke.
    return ::testing::AssertionFailure() << installed.out << installed.err;
}

TEST(InstalledFiles, TheReminderUnitsPassSystemdAnalyzeVerify) {
    TempDirectory directory;
    ASSERT_TRUE(installedIn(directory, "usr"));
    const std::string units = directory.file("usr/lib/systemd/user/");
    // The unit must name the program under the prefix given at install time. The newlines at both
    // ends make this a match of a whole line.
    EXPECT_NE(directory.read("usr/lib/systemd/user/brindlemark-remind.service")
                  .find("\nExecStart=" + directory.file("usr/bin/brindlemark") + " remind\n"),
              std::string::npos);
    const std::string timer = directory.read("usr/lib/systemd/user/brindlemark-remind.timer");
    // Each needle begins and ends with a newline, so only a complete line counts:
    // `OnCalendar=*-*-* 08:00:30` would not pass for the first one.
    for (const char* line : {"\nOnCalendar=*-*-* 08:00\n", "\nPersistent=true\n", "\nWantedBy=timers.target\n"}) {
        EXPECT_NE(timer.find(line), std::string::npos) << line;
    }
    // The skip stands after the text checks, so those still run on a machine without systemd.
    if (!onPath("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed: the units were not verified";
    // The man page the units name is looked for where the install put it.
    const Ran verified = runIn(directory, "MANPATH='" + directory.file("usr/share/man") + "' systemd-analyze verify '" +
                                              units + "brindlemark-remind.timer' '" + units + "brindlemark-remind.service'");
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
    // The verifier can print a warning and still exit with 0, so its error stream has to be empty
    // as well.
    EXPECT_EQ(verified.err, "");
}

// A shell in tmux that finds the completions where the install put them, as a user's login
// shell does: bash through bash-completion, zsh through compinit, fish by its own path.
struct CompletingShell {
    const char* name;
    // Called once the directory exists: it may write the shell's startup file there before it
    // returns the lines. The last line is an `exec`, so the shell takes the place of the script in
    // the pane.
    std::string (*start)(const TempDirectory& directory);  // the start script's lines
};

// `--rcfile` replaces the user's own bashrc, and bash-completion looks for completion files below
// the folders in XDG_DATA_DIRS, here the installed share folder. The prompt is set to `$ ` because
// the test recognises a ready shell by it.
std::string bashStart(const TempDirectory& directory) {
    directory.write("bashrc", "source /usr/share/bash-completion/bash_completion\nPS1='$ '\n");
    return "export XDG_DATA_DIRS='" + directory.file("usr/share") + "'\nexec bash --rcfile '" + directory.file("bashrc") +
           "' -i\n";
}

std::string zshStart(const TempDirectory& directory) {
    // fpath has to be extended before compinit runs, since compinit scans it for completion
    // functions. `-u` keeps it from stopping at a question about folder ownership, and `-D` from
    // writing a dump file.
    directory.write(".zshrc", "fpath=('" + directory.file("usr/share/zsh/vendor-completions") +
                                  "' $fpath)\nautoload -Uz compinit\ncompinit -u -D\nPS1='$ '\n");
    return "export ZDOTDIR='" + directory.path() + "'\nexec zsh -i\n";
}

std::string fishStart(const TempDirectory& directory) {
    // With `--no-config` the user's settings are skipped, so the `-C` commands set up all the test
    // needs: no greeting, the completion path and the `$ ` prompt. The backslash before
    // `$fish_complete_path` keeps sh from expanding it inside the double quotes, leaving it for
    // fish.
    return "exec fish --no-config -i -C \"set fish_greeting; set fish_complete_path '" +
           directory.file("usr/share/fish/vendor_completions.d") +
           "' \\$fish_complete_path; function fish_prompt; echo -n '$ '; end\"\n";
}

class InstalledCompletions : public ::testing::TestWithParam<CompletingShell> {};

TEST_P(InstalledCompletions, CompleteCommandsAndOptionsFromTheTable) {
    const CompletingShell& shell = GetParam();
    // A missing shell fails the test here, unlike the missing tools elsewhere, which only skip it.
    ASSERT_TRUE(onPath(shell.name)) << shell.name << " is missing (scripts/test.sh installs it)";
    ASSERT_TRUE(std::string(shell.name) != "bash" || std::filesystem::exists("/usr/share/bash-completion/bash_completion"))
        << "the bash-completion package is missing";
    TempDirectory directory;
    ASSERT_TRUE(installedIn(directory, "usr"));
    // The installed bin folder comes first in PATH, so `brindlemark` means the copy just
    // installed. Building this text also writes the shell's startup file, through `start`.
    directory.write("shell.sh", "#!/bin/sh\nexport PATH='" + directory.file("usr/bin") + ":/usr/bin:/bin'\n" +
                                    shell.start(directory));
    // The pane is given the script's path as its command, so the script must be executable.
    chmod(directory.file("shell.sh").c_str(), 0700);
    TmuxPane pane("xterm-256color", directory.path(), directory.file("shell.sh"));
    // Nothing is typed before the prompt stands in the first row; keys sent earlier could reach a
    // shell that is not yet reading them.
    ASSERT_TRUE(pane.waitFor([](const PaneCapture& c) { return c.rowText(1).starts_with("$ "); })) << pane.capture().text();
    struct Completion {
        std::string typed, shown;
    };
    // The expected text ends in a blank, which the shells add once a word is completed without
    // ambiguity. The third case puts `-f notes.msg` before the command, so the completion must
    // step over an option and its value to find `upcoming`.
    for (const Completion& c : {Completion{"brindlemark sy", "$ brindlemark sync "},
                                Completion{"brindlemark sync --al", "$ brindlemark sync --allow-deletions "},
                                Completion{"brindlemark -f notes.msg upcoming --p", "$ brindlemark -f notes.msg upcoming --plain "},
                                Completion{"brindlemark remind --t", "$ brindlemark remind --tomorrow "}}) {
        pane.type(c.typed);
        pane.keys({"Tab"});
        const auto done = pane.waitFor([&](const PaneCapture& capture) { return capture.rowText(1).starts_with(c.shown); });
        EXPECT_TRUE(done) << shell.name << ": " << c.typed << "\n" << pane.capture().text();
        // Enter is never pressed, so no completed command runs. Ctrl+U empties the line, and the
        // next case starts again in row 1.
        pane.keys({"C-u"});
        // Waits until the typed text is gone, at most half a second. The result is not checked:
        // this only gives the shell time to redraw.
        pane.waitFor([](const PaneCapture& capture) { return capture.rowText(1).starts_with("$  ") || capture.rowText(1) == "$"; },
                     std::chrono::milliseconds(500));
    }
}

// The shell's name becomes the end of the test's name, where googletest takes only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Shells, InstalledCompletions,
                         ::testing::Values(CompletingShell{"bash", bashStart}, CompletingShell{"zsh", zshStart},
                                           CompletingShell{"fish", fishStart}),
                         [](const auto& info) { return std::string(info.param.name); });

// The Debian package built from the tree into `directory`; empty when cpack failed.
std::string builtPackage(const TempDirectory& directory) {
    // `-B` sends the package into the temporary directory instead of the build folder.
    const Ran built = runIn(directory, "cpack -G DEB --config '" + kBuild + "/CPackConfig.cmake' -B '" +
                                           directory.file("package") + "'");
    EXPECT_EQ(built.status, 0) << built.out << built.err;
    // The file name holds version and architecture, so a change of either has to be made here too.
    const std::string deb = directory.file("package/brindlemark_1.0_amd64.deb");
    EXPECT_TRUE(std::filesystem::exists(deb)) << built.out;
    // ASSERT macros cannot be used in a function that returns a value, so failure travels as an
    // empty string, which the callers assert against.
    return built.status == 0 && std::filesystem::exists(deb) ? deb : std::string();
}

TEST(DebianPackage, UnpackedItRunsWithItsHelperBesideIt) {
    if (!onPath("dpkg-deb") || !onPath("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
    TempDirectory directory;
    const std::string deb = builtPackage(directory);
    ASSERT_FALSE(deb.empty());

    const Ran depends = runIn(directory, "dpkg-deb -f '" + deb + "' Depends");
    EXPECT_NE(depends.out.find("libc6"), std::string::npos) << depends.out;
    // The listing has mode, owner, size, date, time and path in its columns, so the sixth field is
    // the path.
    const Ran contents = runIn(directory, "dpkg-deb -c '" + deb + "' | awk '{print $6}'");
    for (const char* file : {"./usr/bin/brindlemark", "./usr/libexec/brindlemark/brindlemark-ical",
                             "./usr/libexec/brindlemark/brindlemark-latin",
                             "./usr/share/man/man1/brindlemark.1.gz", "./usr/share/doc/brindlemark/copyright",
                             "./usr/share/bash-completion/completions/brindlemark",
                             "./usr/share/zsh/vendor-completions/_brindlemark",
                             "./usr/share/fish/vendor_completions.d/brindlemark.fish",
                             "./usr/lib/systemd/user/brindlemark-remind.service",
                             "./usr/lib/systemd/user/brindlemark-remind.timer"}) {
        // The newline ends the path: `completions/brindlemark` is not satisfied by a longer name
        // that begins the same way.
        EXPECT_NE(contents.out.find(std::string(file) + "\n"), std::string::npos) << file << "\n" << contents.out;
    }

    // `-x` only unpacks the files: nothing is installed on the machine and no package scripts run.
    ASSERT_EQ(runIn(directory, "dpkg-deb -x '" + deb + "' root").status, 0);
    // Here the unit names /usr/bin, where the package will finally live, although the files now
    // lie under `root`.
    EXPECT_NE(directory.read("root/usr/lib/systemd/user/brindlemark-remind.service")
                  .find("\nExecStart=/usr/bin/brindlemark remind\n"),
              std::string::npos);
    const std::string binary = "'" + directory.file("root/usr/bin/brindlemark") + "'";
    const Ran version = runIn(directory, binary + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "brindlemark 1.0\n");
    // The export below reads the message this command stores, so it has to succeed first.
    ASSERT_EQ(runIn(directory, binary + " add 1995-01-05 'Dentist at nine'").status, 0);
    const Ran exported = runIn(directory, binary + " export");
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("SUMMARY:Dentist at nine\r\n"), std::string::npos) << exported.out;
    // The helper it ran is the package's own: without it, export fails.
    std::filesystem::rename(directory.file("root/usr/libexec"), directory.file("libexec-moved"));
    // The same export succeeded just before the move, so the failure now comes from the missing
    // folder, and shows that no helper elsewhere on the machine steps in.
    EXPECT_NE(runIn(directory, binary + " export").status, 0);
}

TEST(DebianPackage, HasNoErrorLintianFinds) {
    if (!onPath("dpkg-deb") || !onPath("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
    // Checked before the package is built, so no packing is done for a test that will be skipped.
    if (!onPath("lintian")) GTEST_SKIP() << "lintian is not installed: the package was not checked by it";
    TempDirectory directory;
    const std::string deb = builtPackage(directory);
    ASSERT_FALSE(deb.empty());
    // With `--fail-on error`, lintian's warnings leave the status at 0; only errors fail the test.
    const Ran checked = runIn(directory, "lintian --fail-on error '" + deb + "'");
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
}

}  // namespace
}  // namespace bm::test

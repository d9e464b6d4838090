/*
 * Runs the program under screen in a tmux pane and learns the outcome through files in the test's
 * directory. The start script leaves the exit status there, then the line typed at its prompt,
 * while screen logs the window's output. The waiting queries poll for those files, and the
 * destructor ends the sessions by socket and name.
 */
#include "e2e/gnu_screen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e/calendar_screen.h"

namespace bm::test {

namespace {

// The process id separates test processes running at once, the counter the sessions within one
// process.
std::string uniqueSession() {
    static std::atomic<int> made{0};
    return "brindlemark-screen-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

// The tmux run in screen's window: a server of its own, no status line, so that the program
// has all of the window's 25 rows.
std::string innerTmux(const TempDirectory& directory) {
    directory.write("tmux.conf", "set-option -g status off\n");
    return "tmux -S " + directory.file("tmux.socket") + " -f " + directory.file("tmux.conf");
}

// Writes the files screen and the script need, and gives the command that starts screen.
std::string prepared(const TempDirectory& directory, const std::string& session, const ScreenSetUp& setUp) {
    // A flush interval of 0 keeps the log current for programBytes; the caller's lines come last,
    // so they can override these settings.
    directory.write("screenrc", "startup_message off\nlogfile " + directory.file("window.log") +
                                    "\nlogfile flush 0\ndeflog on\n" + setUp.screenrc);
    // Each result is written under a temporary name and then renamed, so a poller that finds the
    // final name never reads half a file.
    directory.write("start.sh", "#!/bin/sh\n'" + std::string(brindlemarkBinary()) +
                                    "'\necho $? > status.tmp && mv status.tmp status.txt\n"
                                    "printf 'typed: '\nread line\nprintf '%s' \"$line\" > typed.tmp && "
                                    "mv typed.tmp typed.txt\n");
    ::chmod(directory.file("start.sh").c_str(), 0700);
    const std::string window =
        setUp.tmuxInside ? innerTmux(directory) + " new-session " + directory.file("start.sh") : directory.file("start.sh");
    return "screen -c " + directory.file("screenrc") + " -S " + session + " " + window;
}

std::optional<std::string> fileOnceThere(const TempDirectory& directory, const char* name) {
    // Gives up after TmuxPane::kPatience, so a program that hangs yields nothing instead of
    // blocking the test.
    const auto end = std::chrono::steady_clock::now() + TmuxPane::kPatience;
    while (!directory.exists(name)) {
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return directory.read(name);
}

}  // namespace

bool GnuScreen::available() { return TmuxPane::available() && std::system("screen -v >/dev/null 2>&1") == 0; }

// The terminal_ member is declared last, so session_ is set before prepared() uses it. The
// directory is held by reference and must outlive this object.
GnuScreen::GnuScreen(const TempDirectory& directory, const ScreenSetUp& setUp)
    : directory_(directory),
      session_(uniqueSession()),
      tmuxInside_(setUp.tmuxInside),
      terminal_("xterm-256color", directory.path(), prepared(directory, session_, setUp)) {}

GnuScreen::~GnuScreen() {
    // A session or a server whose script has ended is gone already.
    if (tmuxInside_) {
        // The same socket path reaches the server the script was started in.
        const std::string command = innerTmux(directory_) + " kill-server >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(command.c_str());
    }
    const std::string command = "screen -S " + session_ + " -X quit >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(command.c_str());
}

std::optional<int> GnuScreen::exitStatus() const {
    const auto text = fileOnceThere(directory_, "status.txt");
    if (!text) return std::nullopt;
    return std::stoi(*text);
}

std::optional<std::string> GnuScreen::lineTypedAfter() const { return fileOnceThere(directory_, "typed.txt"); }

std::string GnuScreen::programBytes() const {
    return directory_.exists("window.log") ? directory_.read("window.log") : std::string();
}

}  // namespace bm::test

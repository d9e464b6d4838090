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

std::string uniqueSession() {
    static std::atomic<int> made{0};
    return "brindlemark-screen-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

// Writes the files screen and the script need, and gives the command that starts screen.
std::string prepared(const TempDirectory& directory, const std::string& session) {
    directory.write("screenrc", "startup_message off\nlogfile " + directory.file("window.log") +
                                    "\nlogfile flush 0\ndeflog on\n");
    directory.write("start.sh", "#!/bin/sh\n'" + std::string(brindlemarkBinary()) +
                                    "'\necho $? > status.tmp && mv status.tmp status.txt\n"
                                    "printf 'typed: '\nread line\nprintf '%s' \"$line\" > typed.tmp && "
                                    "mv typed.tmp typed.txt\n");
    ::chmod(directory.file("start.sh").c_str(), 0700);
    return "screen -c " + directory.file("screenrc") + " -S " + session + " " + directory.file("start.sh");
}

std::optional<std::string> fileOnceThere(const TempDirectory& directory, const char* name) {
    const auto end = std::chrono::steady_clock::now() + TmuxPane::kPatience;
    while (!directory.exists(name)) {
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return directory.read(name);
}

}  // namespace

bool GnuScreen::available() { return TmuxPane::available() && std::system("screen -v >/dev/null 2>&1") == 0; }

GnuScreen::GnuScreen(const TempDirectory& directory)
    : directory_(directory),
      session_(uniqueSession()),
      terminal_("xterm-256color", directory.path(), prepared(directory, session_)) {}

GnuScreen::~GnuScreen() {
    const std::string command = "screen -S " + session_ + " -X quit >/dev/null 2>&1";
    // A session whose script has ended is gone already.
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

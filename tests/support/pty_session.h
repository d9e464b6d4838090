#pragma once
// Runs a program in a pseudo-terminal made by the test and shows its output in a terminal
// emulator, so a test can type keys and read the screen's cells. No real terminal needed.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_screen.h"

namespace bm::test {

class PtySession {
public:
    struct Options {
        int rows = 25;
        int columns = 80;
        std::string workingDirectory;          // empty: the test's own
        std::vector<std::string> environment;  // NAME=VALUE added to (or replacing in) the test's; NAME removes it
        bool answersQueries = true;            // sends the emulator's answers back, as a terminal does
        bool answersOnlyDeviceAttributes = false;  // of those, only the primary device attributes
        Emulation emulation{};                 // what the emulator does beyond a modern terminal's defaults
        // Runs the program as a shell's foreground job: in a process group of its own under
        // a session leader that only waits for it, so that job-control stops take effect.
        bool asJob = false;
    };
    using Predicate = std::function<bool(const TerminalScreen&)>;
    static constexpr std::chrono::milliseconds kPatience{10000};

    // Starts argv[0] (a path) with TERM=xterm-256color and without STY on a new pseudo-terminal.
    explicit PtySession(std::vector<std::string> argv, Options options);
    explicit PtySession(std::vector<std::string> argv) : PtySession(std::move(argv), Options{}) {}
    // Kills the program if it still runs.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes as the terminal would send them.
    void send(std::string_view bytes);
    // Reads the program's output until the screen satisfies `done` (true) or the time is up
    // or the program has closed the terminal (false).
    bool waitFor(const Predicate& done, std::chrono::milliseconds patience = kPatience);
    // Waits until the UTF-8 text stands on the screen from (row, column), 1-based.
    bool waitForText(int row, int column, std::string_view utf8, std::chrono::milliseconds patience = kPatience);
    // Reads whatever output arrives within `quiet` of the last byte.
    void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

    const TerminalScreen& screen() const { return screen_; }
    ScreenCell cell(int row, int column) const { return screen_.cell(row, column); }
    std::string rowText(int row) const { return screen_.rowText(row); }

    // Changes the window size; the kernel tells the program with SIGWINCH.
    void resize(int rows, int columns);
    // Sends a signal to the program (under asJob, to the job, not to its session leader).
    void kill(int signal);
    // Waits until the program is stopped (true) or running (false), reading its output.
    bool waitStopped(bool stopped, std::chrono::milliseconds patience = kPatience);
    // Closes the terminal as a window being closed does.
    void hangUp();
    // Waits for the program to end, reading its last output; the status as waitpid gives it,
    // or nothing when it is still running after `patience`.
    std::optional<int> waitExit(std::chrono::milliseconds patience = kPatience);

    // The terminal's modes now, and as they were before the program started.
    termios modes() const;
    const termios& initialModes() const { return initialModes_; }
    pid_t pid() const { return jobPid_ > 0 ? jobPid_ : pid_; }
    // Every byte the program has written to the terminal so far.
    const std::string& output() const { return output_; }

private:
    bool pump(std::chrono::milliseconds wait);  // false once the terminal is closed
    void answerQueries();                       // the emulator's answers, back to the program

    TerminalScreen screen_;
    int master_ = -1;
    pid_t pid_ = -1;
    pid_t jobPid_ = -1;  // the program under asJob; pid_ is then its session leader
    std::optional<int> exitStatus_;
    std::string output_;
    termios initialModes_{};
    bool answersQueries_ = true;
    bool answersOnlyDeviceAttributes_ = false;
};

// Same terminal modes as far as a program can change them: input, output, control and
// local flags and the control characters.
bool sameModes(const termios& a, const termios& b);

}  // namespace bm::test

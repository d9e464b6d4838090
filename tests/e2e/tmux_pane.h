#pragma once
// A program run in a detached tmux session on a private server, typed at with send-keys
// and read back with capture-pane, characters and colours.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_screen.h"

namespace bm::test {

// One capture of the pane: the cells as tmux shows them, read from its SGR colours.
class PaneCapture {
public:
    PaneCapture(std::string_view captured, int rows, int columns);

    ScreenCell cell(int row, int column) const;  // 1-based
    std::string rowText(int row) const;          // UTF-8
    std::string text() const;                    // all rows, for failure messages
    const std::vector<std::vector<ScreenCell>>& cells() const { return cells_; }

private:
    std::vector<std::vector<ScreenCell>> cells_;
};

class TmuxPane {
public:
    static constexpr std::chrono::milliseconds kPatience{10000};
    using Predicate = std::function<bool(const PaneCapture&)>;

    static bool available();  // tmux can be run
    // Starts `program` in `workingDirectory` in a new 80 x 25 session whose default-terminal
    // (the TERM programs inside see) is `term`. The pane stays after the program ends.
    TmuxPane(std::string term, const std::string& workingDirectory, const std::string& program);
    ~TmuxPane();  // ends the server and everything in it
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // Keys by tmux's names: "Enter", "Escape", "S-Right", "C-s", "n".
    void keys(const std::vector<std::string>& names);
    // The key `first`, then `second` after `gap`, timed by the tmux server itself.
    void keysApart(const std::string& first, std::chrono::milliseconds gap, const std::string& second);
    // Text typed literally.
    void type(std::string_view text);
    PaneCapture capture() const;
    // A command that attaches a client to this server's session, to run in a terminal of
    // the pane's size: the pane as tmux draws it for a user, trailing blanks and all (a
    // capture leaves out blanks that were erased rather than written).
    std::vector<std::string> attachCommand() const;
    // Captures until `done` holds (the capture that did) or the time is up (nothing).
    std::optional<PaneCapture> waitFor(const Predicate& done, std::chrono::milliseconds patience = kPatience) const;

private:
    std::string tmux(const std::string& arguments) const;  // runs tmux on this server, gives its output

    std::string socket_;
    std::string socketPath_;  // the server's socket file, removed with the server
};

}  // namespace bm::test

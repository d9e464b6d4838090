#pragma once
// The real program in GNU screen, as a user has it: screen attached in a tmux pane (the
// user's terminal), so that keys go through screen's own reading of its terminal, as typed
// keys do. A shell script around the program writes its exit status and then reads the
// line typed at its prompt, as the shell the program returns to would. screen logs every
// byte the program writes to its window. Lines of the user's .screenrc may be added, and the
// script may run in a tmux started in screen's window, as a user's tmux in screen is.

#include <optional>
#include <string>

#include "e2e/tmux_pane.h"
#include "support/temp_directory.h"

namespace bm::test {

// How screen is set up around the program.
struct ScreenSetUp {
    std::string screenrc;     // lines added to screen's stock settings
    bool tmuxInside = false;  // the program runs in tmux, run in screen's window
};

class GnuScreen {
public:
    static bool available();  // screen and tmux can be run

    // Starts the program in `directory` (which holds its message file).
    explicit GnuScreen(const TempDirectory& directory, const ScreenSetUp& setUp = {});
    ~GnuScreen();  // ends screen's session
    GnuScreen(const GnuScreen&) = delete;
    GnuScreen& operator=(const GnuScreen&) = delete;

    // The user's terminal: keys go in there and what screen draws comes out.
    TmuxPane& terminal() { return terminal_; }
    // The exit status, once the program has ended (nothing when it has not in time).
    std::optional<int> exitStatus() const;
    // The line typed at the prompt after the program ended, once ENTER ended it.
    std::optional<std::string> lineTypedAfter() const;
    // Every byte written to screen's window so far (the program's, or tmux's around it).
    std::string programBytes() const;

private:
    const TempDirectory& directory_;
    std::string session_;
    bool tmuxInside_;
    TmuxPane terminal_;
};

}  // namespace bm::test

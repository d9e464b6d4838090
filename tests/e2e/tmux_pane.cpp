/*
 * Drives a program in a tmux session on a private server and turns what tmux prints back into
 * screen cells. Each action becomes a shell command line: arguments are quoted, tmux is run
 * through a pipe, and a failed command becomes an exception carrying its output. The session
 * starts in the constructor, and the destructor ends the server under the same socket name. A
 * capture is parsed byte by byte into a grid, with the current colours and character set carried
 * along as state. Waiting means capturing and testing again until a condition holds or time runs
 * out.
 */
#include "e2e/tmux_pane.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace bm::test {

namespace {

// Both the session's size and the grid a capture is parsed into, so the two cannot disagree.
constexpr int kRows = 25, kColumns = 80;
constexpr auto kPollEvery = std::chrono::milliseconds(50);

// Quoted for sh.
std::string shellQuoted(std::string_view text) {
    // Nothing is special to sh inside single quotes except the quote itself, which has to close
    // the string, add an escaped quote and reopen it: it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string run(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    // Reads to the end of the output before pclose, so a command that writes more than a pipe
    // holds cannot block while it is being waited for.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("failed: " + command + "\n" + output);
    }
    return output;
}

// Applies the parameters of one SGR sequence (ESC [ ... m) to a cell's look.
void applySgr(std::string_view parameters, ScreenCell& look) {
    std::vector<int> values;
    int value = 0;
    for (const char c : parameters) {
        if (c == ';') {
            values.push_back(value);
            value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    // The last number has no semicolon after it. Empty parameters also end up here as a single 0,
    // so ESC [ m resets the look just as ESC [ 0 m does.
    values.push_back(value);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0)
            look = ScreenCell{};
        else if (v == 5)
            look.blink = true;
        else if (v == 25)
            look.blink = false;
        else if (v >= 30 && v <= 37)
            look.fg = v - 30;
        else if (v >= 90 && v <= 97)
            look.fg = v - 90 + 8;
        else if (v == 39)
            look.fg = ScreenCell::kDefaultColour;
        else if (v >= 40 && v <= 47)
            look.bg = v - 40;
        else if (v >= 100 && v <= 107)
            look.bg = v - 100 + 8;
        else if (v == 49)
            look.bg = ScreenCell::kDefaultColour;
        else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            (v == 38 ? look.fg : look.bg) = values[i + 2];
            // Steps over the 5 and the colour index. Without this, 38;5;4 would set the colour and
            // then read its own 5 as blink.
            i += 2;
        }
    }
}

// One UTF-8 character from the front of `bytes`; its length in `length`.
char32_t decodeUtf8(std::string_view bytes, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A character cut off at the end of the input is decoded from the bytes there are, so the
    // caller never steps past the end.
    if (length > bytes.size()) length = bytes.size();
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 94 80 gives 2, then 0x94, then 0x2500, which is ─.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return c;
}

// What a glyph byte shows while DEC special graphics is shifted in (tmux marks those cells
// with SO and SI in its capture): 0x60-0x7E are the VT100's line-drawing set.
char32_t lineDrawingGlyph(char byte) {
    static constexpr char32_t kGlyphs[] = {U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘',
                                           U'┐', U'┌', U'└', U'┼', U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤',
                                           U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};
    if (byte < 0x60 || byte > 0x7e) return static_cast<unsigned char>(byte);
    // For example q is 0x71, so index 17, the horizontal line ─.
    return kGlyphs[byte - 0x60];
}

std::string uniqueSocket() {
    // The process id separates test processes running at once, the counter separates panes within
    // one process.
    static std::atomic<int> made{0};
    return "brindlemark-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
}

}  // namespace

PaneCapture::PaneCapture(std::string_view captured, int rows, int columns)
    : cells_(static_cast<std::size_t>(rows), std::vector<ScreenCell>(static_cast<std::size_t>(columns))) {
    // The colours carry on from one line to the next, as tmux writes them.
    ScreenCell look;
    bool lineDrawing = false;
    int row = 0, column = 0;
    std::size_t i = 0;
    while (i < captured.size() && row < rows) {
        const char c = captured[i];
        if (c == '\x0e' || c == '\x0f') {
            lineDrawing = c == '\x0e';
            ++i;
        } else if (c == '\n') {
            // Only the position changes here; look and lineDrawing stay as they are. Rows the
            // capture doesn't reach keep their default cells.
            ++row;
            column = 0;
            ++i;
        } else if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
            // Skips to the sequence's final byte, 0x40 to 0x7E. Sequences other than m are
            // dropped, and an unfinished one puts i past the end, which stops the loop.
            std::size_t end = i + 2;
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E)) ++end;
            if (end < captured.size() && captured[end] == 'm') applySgr(captured.substr(i + 2, end - i - 2), look);
            i = end + 1;
        } else {
            std::size_t length = 1;
            const char32_t glyph = lineDrawing ? lineDrawingGlyph(c) : decodeUtf8(captured.substr(i), length);
            // Characters beyond the right edge are still consumed, so that parsing stays in step,
            // but not stored.
            if (column < columns) {
                ScreenCell& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                // The look is copied first because it is a whole cell with a glyph of its own,
                // which would otherwise overwrite the one just read.
                cell = look;
                cell.glyph = glyph;
            }
            ++column;
            i += length;
        }
    }
}

ScreenCell PaneCapture::cell(int row, int column) const {
    // Row or column 0 wraps to a huge index, so at() throws for it as for any position outside the
    // grid.
    return cells_.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string PaneCapture::rowText(int row) const {
    std::string text;
    for (const ScreenCell& cell : cells_.at(static_cast<std::size_t>(row - 1))) text += utf8Of(cell.glyph);
    return text;
}

std::string PaneCapture::text() const {
    std::string text;
    for (int row = 1; row <= static_cast<int>(cells_.size()); ++row) text += rowText(row) + "\n";
    return text;
}

bool TmuxPane::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(std::string term, const std::string& workingDirectory, const std::string& program)
    : socket_(uniqueSocket()) {
    // One tmux invocation runs the whole chain; the backslash keeps each semicolon from sh. The
    // options come before new-session so that the first pane is already created with them.
    tmux("start-server \\; set-option -g default-terminal " + shellQuoted(term) +
         " \\; set-option -g remain-on-exit on \\; set-option -g status off \\; new-session -d -x " +
         std::to_string(kColumns) + " -y " + std::to_string(kRows) + " -c " + shellQuoted(workingDirectory) + " " +
         shellQuoted(program));
    // tmux ends its answer with a newline, which must go before the path can name a file for the
    // destructor to remove.
    socketPath_ = tmux("display-message -p '#{socket_path}'");
    while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
}

TmuxPane::~TmuxPane() {
    // Calls system directly because tmux() throws on failure, and an exception leaving a
    // destructor would end the test process.
    const std::string command = "tmux -L " + shellQuoted(socket_) + " kill-server >/dev/null 2>&1";
    // A server that is already gone has nothing left to end.
    [[maybe_unused]] const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove(socketPath_, ignored);
}

std::string TmuxPane::tmux(const std::string& arguments) const {
    // The server's panes inherit its environment: no STY of a GNU screen the tests run in.
    return run("env -u STY tmux -L " + shellQuoted(socket_) + " -f /dev/null " + arguments + " 2>&1");
}

void TmuxPane::keys(const std::vector<std::string>& names) {
    std::string arguments = "send-keys";
    for (const std::string& name : names) arguments += " " + shellQuoted(name);
    tmux(arguments);
}

void TmuxPane::keysApart(const std::string& first, std::chrono::milliseconds gap, const std::string& second) {
    // run-shell without -b holds the commands after it until the shell ends.
    const std::string sleep = "sleep " + std::to_string(static_cast<double>(gap.count()) / 1000.0);
    // All three commands travel in one invocation, so starting another tmux process adds nothing
    // to the gap. 250 ms becomes sleep 0.250000.
    tmux("send-keys " + shellQuoted(first) + " \\; run-shell " + shellQuoted(sleep) + " \\; send-keys " +
         shellQuoted(second));
}

// With -l tmux does not look up key names: "Enter" is typed as five letters.
void TmuxPane::type(std::string_view text) { tmux("send-keys -l " + shellQuoted(text)); }

std::vector<std::string> TmuxPane::attachCommand() const {
    return {"/bin/sh", "-c", "exec tmux -L " + shellQuoted(socket_) + " -f /dev/null attach"};
}

// -e keeps the colour sequences the parser reads, and -N keeps trailing spaces.
PaneCapture TmuxPane::capture() const { return PaneCapture(tmux("capture-pane -p -e -N"), kRows, kColumns); }

std::optional<PaneCapture> TmuxPane::waitFor(const Predicate& done, std::chrono::milliseconds patience) const {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        PaneCapture shown = capture();
        // Tested before the clock, so even a patience of zero gets one capture.
        if (done(shown)) return shown;
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(kPollEvery);
    }
}

}  // namespace bm::test

/*
 * Turns backend events into keys and edited lines, showing pending screen changes before it
 * blocks. readItem repeats readLine until a line holds exactly one item. While a line is read, its
 * text and echo cells grow and shrink together, so Backspace knows which cell to blank.
 */
#include <vector>

#include "platform/console/console.h"
#include "platform/console/line_item.h"
#include "platform/errors/run_error.h"

namespace bm {

namespace {

constexpr std::size_t kLongestLine = 255;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kDelete = 127;
constexpr std::uint8_t kEnter = 13;

bool isTypeable(std::uint8_t ch) { return ch >= 32 && ch != kDelete; }

}  // namespace

InputEvent Console::waitEvent() {
    flush();
    return backend_.waitEvent();
}

std::optional<InputEvent> Console::waitEventFor(std::chrono::milliseconds limit) {
    flush();
    return backend_.waitEventFor(limit);
}

KeyEvent Console::awaitKey() {
    flush();
    for (;;) {
        const InputEvent event = backend_.waitEvent();
        // Other events, a paste among them, are dropped here; they change no cell, so one flush is
        // enough.
        if (const auto* key = std::get_if<KeyEvent>(&event)) return *key;
    }
}

char Console::waitKey() { return static_cast<char>(awaitKey().ch); }

std::string Console::readItem() {
    for (;;) {
        if (auto item = singleLineItem(readLine())) return *item;
        newLine();
        printLine("Redo from start");
    }
}

// Reads one line at the cursor with echo. Each echoed character remembers its cell, so
// Backspace can blank it again even after the line wrapped and rows moved up.
std::string Console::readLine() {
    EchoedLine line;
    flush();
    for (;;) {
        const InputEvent event = backend_.waitEvent();
        if (const auto* paste = std::get_if<PasteEvent>(&event)) {
            // Control bytes fail isTypeable, so a pasted line end or Ctrl+C neither ends the line
            // nor breaks.
            for (char c : paste->text) echoIntoLine(line, static_cast<std::uint8_t>(c));
        }
        if (const auto* key = std::get_if<KeyEvent>(&event); key && key->ch != 0) {
            if (key->ch == kEnter) break;
            if (key->ch == kCtrlC) breakAtLine();
            if (key->ch == kBackspace || key->ch == kDelete) {
                eraseFromLine(line);
            } else {
                echoIntoLine(line, key->ch);
            }
        }
        presentIfChanged();
    }
    newLine();
    return line.text;
}

void Console::echoIntoLine(EchoedLine& line, std::uint8_t ch) {
    if (!isTypeable(ch)) return;
    if (line.text.size() == kLongestLine) {
        backend_.tone(800, 1);
        return;
    }
    const long scrollsBefore = scrollCount_;
    const char echo = static_cast<char>(ch);
    print({&echo, 1});
    // One character scrolls at most once. After a wrap on row 24, earlier cells there become row
    // 23 and the new one is row 24, column 1; row 25 stays put.
    if (scrollCount_ != scrollsBefore) {
        for (auto& at : line.cells) {
            if (at.row <= kRows - 1) --at.row;
        }
    }
    // After column 80 the cursor stands at 81, not yet wrapped, so column - 1 still gives 80.
    line.cells.push_back(CursorState{cursor_.row, cursor_.column - 1, false});
    line.text += echo;
}

void Console::eraseFromLine(EchoedLine& line) {
    if (line.text.empty()) return;
    const CursorState at = line.cells.back();
    line.cells.pop_back();
    line.text.pop_back();
    // The character is already gone from the text; locate would throw for row 0.
    if (at.row < 1) return;  // its row has scrolled off the top
    locate(at.row, at.column);
    print(" ");
    locate(at.row, at.column);
}

void Console::breakAtLine() {
    printLine("*Break*");
    // No further wait follows to present the page.
    flush();
    backend_.printAfterEnd("*Break*");
    throw ProgramEnd{EndReason::Break};
}

}  // namespace bm

#pragma once
// The 80 x 25 colour text console: two pages of cells, a cursor, colours, printing,
// number forms, the keyboard and line input. Every operation changes cells and nothing
// else; the backend shows the visible page (flush) before any wait for input.
//
// Rows and columns count from 1. A position, colour, page or character code out of range
// raises RunError 5 "Illegal function call".

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/clock.h"
#include "platform/console/console_backend.h"
#include "platform/console/input_event.h"
#include "platform/console/page.h"
#include "platform/text/number_text.h"

namespace bm {

class Console {
public:
    Console(ConsoleBackend& backend, const Clock& clock);

    // Pages 0 and 1; the active page is written to, the visible page is shown.
    void setPages(int active, int visible);
    void copyPage();  // all cells of page 1 onto page 0
    int activePage() const { return active_; }
    int visiblePage() const { return visible_; }
    const Page& page(int number) const;
    // Writes a run of cells into one row of the active page from (row, column): the
    // windowing toolkit's one way in, as it paints backgrounds up to 15. The run must fit
    // the row.
    void writeCells(int row, int column, std::span<const Cell> cells);

    // All 25 rows of the active page become blanks in the current colours; cursor to 1, 1.
    void clear();
    void locate(int row, int column);
    void showCursor();  // as a block, scan lines 0 to 13: the one shape the screens ask for
    void hideCursor();
    const CursorState& cursor() const { return cursor_; }
    int cursorColumn() const;  // 1-80; 1 while the cursor is past the line's end
    int cursorRow() const { return cursor_.row; }

    // Foreground 0-31 (16-31 blink), background 0-7.
    void setColor(int foreground);
    void setColor(int foreground, int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // Printing CP437 bytes. Rows 1-24 scroll; output ending in column 80 leaves the cursor
    // past the line's end and nothing wraps until a further character is printed.
    void print(std::string_view text);                  // without ending the line
    void printLine(std::string_view text = {});         // then the cursor goes to column 1 of the next row
    void tab(int column);                               // blanks up to the column on this line
    void printNumber(long value);                       // sign position, digits, one blank

    // Keyboard: keys as values, a character or an extended key's scan code.
    KeyEvent awaitKey();                // blocks until a key arrives (no CPU while waiting)
    char waitKey();                     // one key, no echo: its character, 0 for an extended key
    InputEvent waitEvent();           // every kind of event, for the toolkit
    // waitEvent for at most `limit`: nothing when no event came meanwhile.
    std::optional<InputEvent> waitEventFor(std::chrono::milliseconds limit);

    // Line input at the cursor: at most 255 characters (the bell on one more), echoed,
    // Backspace edits, ENTER ends it and moves the cursor to column 1 of the next row;
    // Ctrl+C prints "*Break*" and throws ProgramEnd. Returns the one text item of the line:
    // leading blanks and tabs skipped; a line beginning with a double quote gives the
    // characters up to the closing quote; otherwise up to the end, trailing blanks removed.
    // A line of several items (a comma outside quotes, or characters after the closing
    // quote) prints "Redo from start" on the next row and is read again below it.
    std::string readItem();

    void tone(int hertz, int ticks);
    std::string dateText() const;  // "mm-dd-yyyy"
    std::string timeText() const;  // "hh:mm:ss"

    // Shows the visible page now (done by every wait for input anyway).
    void flush();
    // Flushes, then pauses (the title animation).
    void pause(std::chrono::milliseconds duration);

private:
    void newLine();
    void scrollUp();
    Cell blankCell() const;
    // The line readLine is reading: its text and the cell each character was echoed in.
    struct EchoedLine {
        std::string text;
        std::vector<CursorState> cells;
    };
    std::string readLine();
    void echoIntoLine(EchoedLine& line, std::uint8_t ch);
    void eraseFromLine(EchoedLine& line);
    // Ctrl+C at the line: "*Break*" on the screen and after the program, which it ends.
    [[noreturn]] void breakAtLine();
    void presentIfChanged();
    void markWritten(int page, int row);
    void markWritten(int page, const RowSet& rows);
    void markRowsPassed(int fromRow);

    ConsoleBackend& backend_;
    const Clock& clock_;
    Page pages_[2]{};
    int active_ = 0;
    int visible_ = 0;
    CursorState cursor_{};
    int foreground_ = 7;
    int background_ = 0;
    bool changed_ = true;    // something visible changed since the last present
    RowSet written_ = allRows();  // rows of the visible page written since the last present
    long scrollCount_ = 0;   // lets the line editor follow its echo when rows move up
};

// Number forms of the console.
std::string numberText(long value);         // the sign position (a blank or "-") and the digits: " 5", "-5"
std::string twoColumnNumber(int value);     // the format "##_   ": right-aligned in two columns, three blanks
// a-z to A-Z, other bytes unchanged.
std::string upperCase(std::string_view text);

}  // namespace bm

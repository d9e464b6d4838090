#include "platform/console/console.h"

#include <algorithm>

#include "platform/errors/run_error.h"

namespace bm {

namespace {

constexpr int kScrollRows = 24;      // rows 1-24 scroll; row 25 lies below them
constexpr int kPastEnd = kColumns + 1;

void requireRange(int value, int lowest, int highest) {
    if (value < lowest || value > highest) throw RunError(err::IllegalFunctionCall);
}

}  // namespace

Console::Console(ConsoleBackend& backend, const Clock& clock) : backend_(backend), clock_(clock) {}

void Console::setPages(int active, int visible) {
    requireRange(active, 0, 1);
    requireRange(visible, 0, 1);
    if (visible != visible_) written_.set();
    active_ = active;
    visible_ = visible;
    changed_ = true;
}

void Console::copyPage() {
    pages_[0] = pages_[1];
    markWritten(0, allRows());
    changed_ = true;
}

const Page& Console::page(int number) const {
    requireRange(number, 0, 1);
    return pages_[number];
}

void Console::writeCells(int row, int column, std::span<const Cell> cells) {
    requireRange(row, 1, kRows);
    requireRange(column, 1, kColumns);
    requireRange(static_cast<int>(cells.size()), 0, kColumns + 1 - column);
    std::copy(cells.begin(), cells.end(), pages_[active_][row - 1].begin() + (column - 1));
    if (cells.empty()) return;
    markWritten(active_, row);
    changed_ = true;
}

// Only the visible page is presented: writes to the other one count once it becomes visible,
// when every row does.
void Console::markWritten(int page, int row) {
    if (page == visible_) written_[static_cast<std::size_t>(row - 1)] = true;
}

void Console::markWritten(int page, const RowSet& rows) {
    if (page == visible_) written_ |= rows;
}

Cell Console::blankCell() const {
    return Cell{' ', static_cast<std::uint8_t>(foreground_ % 16), static_cast<std::uint8_t>(background_),
                foreground_ >= 16};
}

void Console::clear() {
    for (auto& row : pages_[active_]) row.fill(blankCell());
    markWritten(active_, allRows());
    cursor_.row = 1;
    cursor_.column = 1;
    changed_ = true;
}

void Console::locate(int row, int column) {
    requireRange(row, 1, kRows);
    requireRange(column, 1, kColumns);
    cursor_.row = row;
    cursor_.column = column;
    changed_ = true;
}

void Console::showCursor() {
    cursor_.visible = true;
    changed_ = true;
}

void Console::hideCursor() {
    cursor_.visible = false;
    changed_ = true;
}

int Console::cursorColumn() const { return cursor_.column == kPastEnd ? 1 : cursor_.column; }

void Console::setColor(int foreground) {
    requireRange(foreground, 0, 31);
    foreground_ = foreground;
}

void Console::setColor(int foreground, int background) {
    requireRange(foreground, 0, 31);
    requireRange(background, 0, 7);
    foreground_ = foreground;
    background_ = background;
}

// Row 25 is outside the scrolling rows: a line end there, like one on row 24, moves
// rows 1-24 up and continues at the start of row 24, so row 25 itself never moves.
void Console::newLine() {
    cursor_.column = 1;
    if (cursor_.row < kScrollRows) {
        ++cursor_.row;
    } else {
        scrollUp();
        cursor_.row = kScrollRows;
    }
    changed_ = true;
}

void Console::scrollUp() {
    auto& page = pages_[active_];
    for (int row = 1; row < kScrollRows; ++row) page[row - 1] = page[row];
    page[kScrollRows - 1].fill(blankCell());
    markWritten(active_, RowSet{}.set() >> (kRows - kScrollRows));
    ++scrollCount_;
}

// Printing only moves down: the rows from the first to the last the cursor stood on hold
// every cell written (a scroll marks the rows it moves).
void Console::markRowsPassed(int fromRow) {
    if (active_ != visible_) return;
    const int last = std::max(fromRow, cursor_.row);
    for (int row = std::min(fromRow, cursor_.row); row <= last; ++row) written_[static_cast<std::size_t>(row - 1)] = true;
}

// Every byte is a glyph of the code page; control bytes are not interpreted. Written a row's
// run at a time; a character past the line's end first moves to the next line.
void Console::print(std::string_view text) {
    if (text.empty()) return;
    // Past the line's end the first character goes on the next line (row 24 after a scroll).
    const int fromRow = cursor_.column == kPastEnd ? std::min(cursor_.row + 1, kScrollRows) : cursor_.row;
    const Cell blank = blankCell();
    while (!text.empty()) {
        if (cursor_.column == kPastEnd) newLine();
        const std::size_t run = std::min<std::size_t>(text.size(), static_cast<std::size_t>(kPastEnd - cursor_.column));
        Cell* at = &pages_[active_][cursor_.row - 1][cursor_.column - 1];
        for (std::size_t i = 0; i < run; ++i) {
            at[i] = blank;
            at[i].ch = static_cast<std::uint8_t>(text[i]);
        }
        cursor_.column += static_cast<int>(run);
        text.remove_prefix(run);
    }
    changed_ = true;
    markRowsPassed(fromRow);
}

void Console::printLine(std::string_view text) {
    print(text);
    newLine();
}

void Console::tab(int column) {
    requireRange(column, 1, kColumns);
    static const std::string blanks(kColumns, ' ');
    if (cursor_.column > column) newLine();
    print(std::string_view(blanks).substr(0, static_cast<std::size_t>(std::max(0, column - cursor_.column))));
}

void Console::printNumber(long value) { print(numberText(value) + " "); }

void Console::tone(int hertz, int ticks) { backend_.tone(hertz, ticks); }

std::string Console::dateText() const { return clock_.dateText(); }
std::string Console::timeText() const { return clock_.timeText(); }

void Console::flush() {
    backend_.present(pages_[visible_], cursor_, written_);
    written_.reset();
    changed_ = false;
}

void Console::presentIfChanged() {
    if (changed_) flush();
}

void Console::pause(std::chrono::milliseconds duration) {
    flush();
    backend_.pause(duration);
}

}  // namespace bm

#include "platform/terminal/renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "platform/text/cp437.h"

namespace bm {

namespace {

constexpr std::array<int, 16> kAnsiOfConsole = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kUnknown = 0;     // a cursor coordinate the renderer cannot vouch for
constexpr int kMaxGapFill = 8;  // unchanged cells worth rewriting instead of moving over them

// The terminal's colours as far as they are known; -1 where unknown.
struct Pen {
    int fg = -1;
    int bg = -1;
    int blink = -1;
    bool operator==(const Pen&) const = default;
};

Pen penOf(const Cell& cell) { return {cell.fg, cell.bg, cell.blink ? 1 : 0}; }

void appendNumber(std::string& out, int value) {
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendCsi(std::string& out, int value, char final) {
    out += "\x1b[";
    if (value != 1) appendNumber(out, value);
    out += final;
}

// Bytes that move the terminal cursor from (row, column) to (toRow, toColumn); either
// coordinate of the start may be unknown. The shortest of the forms that apply.
std::string cursorMove(int row, int column, int toRow, int toColumn) {
    std::string best = "\x1b[";
    if (toRow != 1 || toColumn != 1) appendNumber(best, toRow);
    if (toColumn != 1) {
        best += ';';
        appendNumber(best, toColumn);
    }
    best += 'H';
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (row != kUnknown && toColumn == 1) {
        if (toRow == row) consider("\r");
        if (toRow == row + 1) consider("\r\n");
    }
    if (row == toRow && column != kUnknown) {
        std::string relative;
        if (toColumn > column) appendCsi(relative, toColumn - column, 'C');
        if (toColumn < column) appendCsi(relative, column - toColumn, 'D');
        consider(std::move(relative));
    }
    return best;
}

// One SGR sequence that sets whatever of the wanted colours the terminal does not have yet.
void appendPen(std::string& out, const Pen& current, const Pen& wanted) {
    if (current == wanted) return;
    out += "\x1b[";
    bool first = true;
    auto part = [&](int value) {
        if (!first) out += ';';
        first = false;
        appendNumber(out, value);
    };
    if (current.blink != wanted.blink) part(wanted.blink ? 5 : 25);
    if (current.fg != wanted.fg) {
        const int ansi = ansiColour(wanted.fg);
        part(ansi < 8 ? 30 + ansi : 90 + ansi - 8);
    }
    if (current.bg != wanted.bg) {
        const int ansi = ansiColour(wanted.bg);
        part(ansi < 8 ? 40 + ansi : 100 + ansi - 8);
    }
    out += 'm';
}

class FrameWriter {
public:
    FrameWriter(const ShownFrame* last, const ShownFrame& next) : last_(last), next_(next), at_(next.placement) {}

    std::string run() {
        const bool cursorWasShown =
            last_ && last_->cursor.visible && last_->placement.terminalRow(last_->cursor.row) != 0;
        if (!last_) {
            // Unknown content: default colours (so blink is off), clear, then every cell.
            out_ += "\x1b[?25l\x1b[0m\x1b[2J";
            pen_.blink = 0;
        } else if (cursorWasShown) {
            row_ = last_->placement.terminalRow(last_->cursor.row);
            column_ = at_.terminalColumn(std::min(last_->cursor.column, kColumns));
        }
        bool cursorHidden = !cursorWasShown;
        for (int row = 1; row <= kRows; ++row) {
            if (row == at_.omittedRow || rowUnchanged(row)) continue;
            for (int column = 1; column <= kColumns; ++column) {
                if (!changed(row, column)) continue;
                if (!cursorHidden) {
                    out_ += "\x1b[?25l";
                    cursorHidden = true;
                }
                moveTo(row, column);
                put(cellAt(row, column));
            }
        }
        const CursorState& cursor = next_.cursor;
        const int cursorRow = at_.terminalRow(cursor.row);
        if (cursor.visible && cursorRow != 0) {
            const int column = at_.terminalColumn(std::min(cursor.column, kColumns));
            if (row_ != cursorRow || column_ != column) out_ += cursorMove(row_, column_, cursorRow, column);
            if (cursorHidden) out_ += "\x1b[?25h";
        } else if (!cursorHidden) {
            out_ += "\x1b[?25l";
        }
        return std::move(out_);
    }

private:
    const Cell& cellAt(int row, int column) const { return next_.page[row - 1][column - 1]; }

    // Most rows of a frame are as the same terminal row showed them: one comparison of the
    // row's bytes passes them over.
    bool rowUnchanged(int row) const {
        static_assert(sizeof(Cell) == 4, "a cell is its four bytes, without padding");
        if (!last_) return false;
        const int lastRow = last_->placement.pageRow(at_.terminalRow(row));
        return lastRow != 0 &&
               std::memcmp(last_->page[lastRow - 1].data(), next_.page[row - 1].data(), sizeof(PageRow)) == 0;
    }

    // Compared with what the same terminal row showed, which is another page row where the
    // row left out has moved.
    bool changed(int row, int column) const {
        if (!last_) return true;
        const int lastRow = last_->placement.pageRow(at_.terminalRow(row));
        return lastRow == 0 || last_->page[lastRow - 1][column - 1] != cellAt(row, column);
    }

    // Moves to a page cell; row_ and column_ are terminal positions.
    void moveTo(int pageRow, int pageColumn) {
        const int row = at_.terminalRow(pageRow);
        const int column = at_.terminalColumn(pageColumn);
        if (row_ == row && column_ == column) return;
        std::string move = cursorMove(row_, column_, row, column);
        if (row_ == row && column_ != kUnknown && column > column_ && column - column_ <= kMaxGapFill) {
            // Rewriting a few unchanged cells in the current colours is often shorter than a move.
            std::string fill;
            for (int c = column_ - at_.columnOffset; c < pageColumn; ++c) {
                const Cell& cell = cellAt(pageRow, c);
                if (penOf(cell) != pen_) {
                    fill.clear();
                    break;
                }
                fill += cp437GlyphUtf8(cell.ch);
            }
            if (!fill.empty() && fill.size() <= move.size()) move = std::move(fill);
        }
        out_ += move;
        row_ = row;
        column_ = column;
    }

    void put(const Cell& cell) {
        appendPen(out_, pen_, penOf(cell));
        pen_ = penOf(cell);
        out_ += cp437GlyphUtf8(cell.ch);
        // At the page's last column the cursor stays put on an 80-column terminal and moves on a wider one.
        column_ = column_ == at_.terminalColumn(kColumns) ? kUnknown : column_ + 1;
    }

    const ShownFrame* last_;
    const ShownFrame& next_;
    const ScreenPlacement& at_;
    std::string out_;
    Pen pen_;
    int row_ = kUnknown;
    int column_ = kUnknown;
};

}  // namespace

int ansiColour(int consoleColour) { return kAnsiOfConsole[static_cast<std::size_t>(consoleColour) & 15]; }

std::string renderFrame(const ShownFrame* last, const ShownFrame& next) { return FrameWriter(last, next).run(); }

}  // namespace bm

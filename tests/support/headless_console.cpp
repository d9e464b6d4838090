#include "support/headless_console.h"

#include <algorithm>

namespace bm::test {

const Cell& cellAt(const Page& page, int row, int column) { return page.at(row - 1).at(column - 1); }

std::string textAt(const Page& page, int row, int column, int length) {
    std::string text(static_cast<std::size_t>(std::max(0, length)), ' ');
    for (int i = 0; i < length; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>(cellAt(page, row, column + i).ch);
    return text;
}

std::string rowText(const Page& page, int row) { return textAt(page, row, 1, kColumns); }

std::string pageText(const Page& page) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += rowText(page, row) + "\n";
    return text;
}

std::vector<Cell> cellsAt(const Page& page, int row, int column, int length) {
    std::vector<Cell> cells;
    for (int c = column; c < column + length; ++c) cells.push_back(cellAt(page, row, c));
    return cells;
}

std::vector<Cell> cellsOf(std::string_view text, int fg, int bg, bool blink) {
    std::vector<Cell> cells;
    for (char c : text) {
        cells.push_back(Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg),
                             static_cast<std::uint8_t>(bg), blink});
    }
    return cells;
}

}  // namespace bm::test

namespace bm {

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << '{' << int{cell.ch};
    if (cell.ch >= 32 && cell.ch < 127) *out << " '" << static_cast<char>(cell.ch) << '\'';
    *out << ' ' << int{cell.fg} << '/' << int{cell.bg} << (cell.blink ? " blink}" : "}");
}

}  // namespace bm

#include "support/headless_console.h"

namespace bm::test {

const Cell& cellAt(const Page& page, int row, int column) { return page.at(row - 1).at(column - 1); }

std::string textAt(const Page& page, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(cellAt(page, row, c).ch);
    return text;
}

std::string rowText(const Page& page, int row) { return textAt(page, row, 1, kColumns); }

std::string pageText(const Page& page) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += rowText(page, row) + "\n";
    return text;
}

}  // namespace bm::test

/*
 * Breaks a day's message into rows of the message window's width and paints them over a fixed
 * block of the screen. drawDayPreview takes its rows from previewRows, pads each to the full width
 * so that blanks wipe out what a longer text left there, and prints just the rows whose cells
 * differ from the active page.
 */
#include "shell/day_preview.h"

#include "editor/windows.h"
#include "platform/toolkit/text_rows.h"

namespace bm {

std::vector<std::string> previewRows(std::string_view text, int width) {
    std::vector<std::string> shown;
    if (text.empty()) return shown;
    const std::vector<TextRow> rows = textRows(text, width, true);
    for (const TextRow& row : rows) {
        if (static_cast<int>(shown.size()) == kPreviewRows) break;
        shown.emplace_back(text.substr(static_cast<std::size_t>(row.start), static_cast<std::size_t>(row.length())));
    }
    // The last row shown gives up its end for the dots. At width 40 it is cut to 37 characters,
    // loses its trailing blanks and takes the dots, so it stays within the width. The unsigned
    // subtraction needs a width of at least 3.
    if (rows.size() > shown.size()) {
        std::string& last = shown.back();
        last.resize(std::min(last.size(), static_cast<std::size_t>(width) - kPreviewCut.size()));
        while (!last.empty() && last.back() == ' ') last.pop_back();
        last += kPreviewCut;
    }
    return shown;
}

namespace {

constexpr Cell kPreviewCell{' ', 7, 1, false};

// The row already shows `shown` in the preview's colours: printing it again would only
// hand the terminal writer a row to compare.
bool rowShows(const Console& console, int row, std::string_view shown) {
    // Screen rows and columns count from 1, the page's from 0: column 5 is cell 4.
    const auto& cells = console.page(console.activePage())[static_cast<std::size_t>(row - 1)];
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Cell expected = kPreviewCell;
        expected.ch = static_cast<std::uint8_t>(shown[i]);
        if (cells[static_cast<std::size_t>(kPreviewColumn - 1) + i] != expected) return false;
    }
    return true;
}

}  // namespace

void drawDayPreview(Console& console, std::string_view text) {
    const std::vector<std::string> rows = previewRows(text, kMessageTextWidth);
    console.setColor(kPreviewCell.fg, kPreviewCell.bg);
    for (int row = 0; row < kPreviewRows; ++row) {
        std::string shown = row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : std::string();
        shown.resize(static_cast<std::size_t>(kMessageTextWidth), ' ');
        if (rowShows(console, kPreviewTop + row, shown)) continue;
        console.locate(kPreviewTop + row, kPreviewColumn);
        console.print(shown);
    }
}

}  // namespace bm

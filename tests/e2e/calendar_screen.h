#pragma once
// What a run of the real program shows for today's month: the month's name and title,
// where each day's cell is, the date keys it stores, and the terminal colours of the
// console colours the screens use.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/terminal_screen.h"

namespace bm::test {

// The terminal palette index that shows each console colour used by the calendar.
namespace ansi {
inline constexpr int Black = 0, Red = 1, Blue = 4, LightGrey = 7, LightRed = 9, Yellow = 11, LightCyan = 14,
                     BrightWhite = 15;
}

// The binary under test: BRINDLEMARK_BINARY, else "brindlemark" on the PATH.
const char* brindlemarkBinary();

// The program ended by exit() with this code (`status` as waitpid gives it).
bool exitedWith(std::optional<int> status, int code);

// A cell of the given glyph and colours, to compare with what a screen shows.
inline ScreenCell cell(char32_t glyph, int fg, int bg, bool blink = false) { return {glyph, fg, bg, blink}; }

struct CalendarMonth {
    int year;
    int month;  // 1-12

    static CalendarMonth today();  // by the system clock, local time
    CalendarMonth next() const;
    // "mm-dd-yyyy" of the clock panel, for the given day of this month.
    std::string clockDate(int day) const;
    // "December, 2026", as row 3 shows it, and the column it starts at.
    std::string title() const;
    int titleColumn() const;
    // "December 1, 2026": the key a message of that day is stored under.
    std::string dateKey(int day) const;
    // The grid cell of a day: its row and the column of its first character.
    int dayRow(int day) const;
    int dayColumn(int day) const;
    // The five characters of a day's cell: the number right-aligned in two, three blanks.
    static std::string dayCell(int day);

    bool operator==(const CalendarMonth&) const = default;
};

// The glyphs of `length` cells from (row, column), in UTF-8. Screen is anything with
// cell(row, column) giving a ScreenCell: the emulator's screen, a pseudo-terminal session,
// a tmux capture.
template <typename Screen>
std::string textAt(const Screen& screen, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += utf8Of(screen.cell(row, c).glyph);
    return text;
}

// The month a screen's clock panel shows (mm-dd-yyyy at row 7, column 44); Screen as above.
template <typename Screen>
CalendarMonth monthOnScreen(const Screen& screen) {
    const std::string date = textAt(screen, 7, 44, 10);
    return {std::stoi(date.substr(6, 4)), std::stoi(date.substr(0, 2))};
}

// The ASCII text stands from (row, column) in these colours; Screen as above, with text().
template <typename Screen>
::testing::AssertionResult textIs(const Screen& screen, int row, int column, std::string_view text, int fg, int bg,
                                  bool blink = false) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        const ScreenCell wanted{static_cast<unsigned char>(text[i]), fg, bg, blink};
        const ScreenCell seen = screen.cell(row, c);
        if (seen != wanted) {
            return ::testing::AssertionFailure()
                   << "row " << row << " column " << c << ": '" << utf8Of(seen.glyph) << "' " << seen.fg << " on "
                   << seen.bg << (seen.blink ? " blinking" : "") << ", wanted '" << text[i] << "' " << fg << " on "
                   << bg << (blink ? " blinking" : "") << "\n"
                   << screen.text();
        }
    }
    return ::testing::AssertionSuccess();
}

// The bytes of one CAL.MSG record: the key and the text, each padded with blanks.
std::string messageRecordBytes(const std::string& key, const std::string& text);
// The bytes of a deleted CAL.MSG record: the mark 254 at the start of each field.
std::string deletedRecordBytes();

}  // namespace bm::test

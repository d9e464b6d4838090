/*
 * Helpers for the calendar tests that build message file bytes, work out where a day stands in the
 * month grid, and search or build screen cells.
 */
#include "calendar_rig.h"

#include <cstdio>

#include "store/message_record.h"
#include "store/message_store.h"

namespace bm::test {

CalendarRig::CalendarRig(std::string today, std::string time) : clock(std::move(today), std::move(time)) {}

void CalendarRig::openStore() { openMessageFile(program.store, fs); }

std::string messageFile(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string bytes;
    for (const auto& [key, text] : records) {
        const MessageRecord record = key == "\xFE" ? MessageRecord::deleted() : MessageRecord::make(key, text);
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    return bytes;
}

ScreenPosition gridCellOf(int firstWeekday, int day) {
    // Counts grid cells from 0. With `firstWeekday` 3, day 31 is at position 33: row 7 + 4 = 11,
    // column 5 * 5 + 1 = 26.
    const int position = firstWeekday + day - 1;
    return {7 + position / 7, 5 * (position % 7) + 1};
}


std::optional<ScreenPosition> findText(const Page& page, std::string_view text) {
    for (int row = 1; row <= kRows; ++row) {
        const std::size_t at = rowText(page, row).find(text);
        // `find` counts from 0 and screen columns from 1.
        if (at != std::string::npos) return ScreenPosition{row, static_cast<int>(at) + 1};
    }
    return std::nullopt;
}

std::vector<Cell> dayCells(int day, int fg, int bg, bool blink) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d   ", day);
    return cellsOf(text, fg, bg, blink);
}

}  // namespace bm::test

#include "shell/month_view.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "editor/windows.h"
#include "platform/errors/run_error.h"
#include "shell/bottom_bar.h"
#include "calendar/calendar.h"
#include "shell/compress_on_exit.h"
#include "shell/day_preview.h"
#include "shell/day_selection.h"
#include "shell/find_day.h"
#include "shell/month_keys.h"

namespace bm {

namespace {

constexpr std::string_view kWeekdayHeader = "Su    M   Tu    W   Th    F   Sa";
constexpr std::string_view kArrows = "\x1B\x1A\x18\x19";  // left, right, up, down in code page 437
constexpr std::string_view kHelpTail = "]=Select     [ENTER]=Open Selection     [N]=New Date    [ESC]=Quit";
constexpr std::string_view kCountTextAtStart = "messages in file    ";
// One blank more, so a count that lost a digit leaves nothing of the longer line behind.
constexpr std::string_view kCountTextAfterWindow = "messages in file     ";
constexpr int kLastDayColumnOfWeek = 32;  // only a Saturday cell leaves the cursor beyond it
constexpr std::chrono::milliseconds kClockTick{1000};  // how often the live clock is drawn again

std::string repeated(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

void writeCountLine(Console& console, std::int16_t messageCount, std::string_view countText) {
    console.locate(9, 44);
    console.setColor(7, 1);
    console.print("Total:");
    console.setColor(15, 1);
    console.printNumber(messageCount);
    console.setColor(7, 1);
    console.print(countText);
}

// The clock panel's date and time, in the colour as it stands.
void drawClock(Console& console) {
    console.locate(7, 44);
    console.print(console.dateText());
    console.locate(7, 67);
    console.print(console.timeText());
}

// clock = live: the panel drawn again, yellow on blue, at every tick of the wait; only the
// cells that changed reach the terminal.
void tickClock(Console& console) {
    console.setColor(14, 1);
    drawClock(console);
}

// Everything a grid pass does not redraw: bars, lines, title, header, clock panel, count.
void drawStaticParts(Program& program, std::int16_t year, std::int16_t month) {
    Console& console = program.console;
    console.hideCursor();
    console.setColor(7, 1);
    console.clear();

    program.shell.monthTitle = monthName(month) + "," + numberText(year);
    const int titleColumn = (35 - static_cast<int>(program.shell.monthTitle.size())) / 2;

    console.setColor(1, 7);
    console.locate(1, 1);
    console.print(repeated('\0', 80));
    console.locate(1, 32);
    console.print("Brindlemark v1.0");

    console.setColor(15, 1);
    for (int row = 7; row <= 13; ++row) {
        console.locate(row, 38);
        console.print("\xB3");
    }
    console.locate(5, 43);
    console.print("Current Date ");
    console.locate(5, 65);
    console.print("Current Time");
    console.locate(13, 1);
    console.print(repeated('\xC4', 80));

    console.setColor(14);
    drawClock(console);

    console.setColor(7);
    writeCountLine(console, program.store.messageCount, kCountTextAtStart);

    console.setColor(14, 1);
    console.locate(3, 1);
    console.tab(titleColumn);
    console.print(program.shell.monthTitle);

    console.setColor(15, 1);
    console.locate(5, 1);
    console.print(kWeekdayHeader);
    console.locate(6, 1);
    console.print(repeated('\xC4', 80));
}

void setDayColours(Console& console, bool selected, bool marked) {
    if (selected && marked) {
        console.setColor(30, 0);
    } else if (selected) {
        console.setColor(14, 0);
    } else if (marked) {
        console.setColor(1, 7);
    } else {
        console.setColor(7, 1);
    }
}

// The grid's layout, with the year and month whose days it shows.
struct ShownMonth : MonthLayout {
    std::int16_t year;
    std::int16_t month;
};

// The preview's texts of the shown month, when the preview is on.
void readPreviewTexts(Program& program, const ShownMonth& shown) {
    if (program.view.preview) program.shell.previewTexts = monthTexts(program.store, shown.year, shown.month);
}

// The marks of the month's days, and their messages for the preview: read at the start of
// the view and after the message window, so a move reads nothing.
void scanShownMonth(Program& program, const ShownMonth& shown) {
    scanMonth(program.store, shown.year, shown.month);
    readPreviewTexts(program, shown);
}

void buildSelectedDateKey(Program& program, const ShownMonth& shown) {
    buildDateKey(program.store, {shown.year, shown.month, program.shell.selectedDay});
}

// The preview of the selected day after the message window, the rest of the month being as
// the scan read it.
void rereadSelectedPreview(Program& program, const ShownMonth& shown) {
    if (!program.view.preview) return;
    buildSelectedDateKey(program, shown);
    const std::optional<FoundMessage> found = findScannedMessage(program.store);
    program.shell.previewTexts[static_cast<std::size_t>(program.shell.selectedDay)] = found ? found->text : std::string();
}

// Marked by the last month scan: the day carries a message.
bool hasMessage(const MessageStore& store, std::int16_t day) {
    return store.dayMarks[static_cast<std::size_t>(day)] == day;
}

// Redraws the days, the preview when it is on, and the help line; the rest of the screen stays as it is.
void gridPass(Program& program, const ShownMonth& layout) {
    Console& console = program.console;
    const std::int16_t selectedDay = program.shell.selectedDay;
    buildSelectedDateKey(program, layout);

    console.setColor(15, 1);
    console.locate(7, 1);
    console.tab(5 * layout.firstWeekday + 1);
    for (std::int16_t day = 1; day <= layout.daysInMonth; ++day) {
        setDayColours(console, day == selectedDay, hasMessage(program.store, day));
        console.print(twoColumnNumber(day));
        if (console.cursorColumn() > kLastDayColumnOfWeek) console.printLine();
    }
    if (program.view.preview) drawDayPreview(console, program.shell.previewTexts[static_cast<std::size_t>(selectedDay)]);

    drawBottomBar(console, std::string(" [ARROW ") + std::string(kArrows) + std::string(kHelpTail));
}

// The message window on the selected day; afterwards the count and the marks show what
// was saved or deleted in it.
// The file is read again only when the watch cannot prove that nobody but this calendar
// wrote it since the last scan; otherwise the scan's records of the day stand, and after the
// window only the selected day's preview is read again.
void openSelectedDay(Program& program, const ShownMonth& layout) {
    MessageStore& store = program.store;
    fillBottomBar(program.console);
    followLength(store);
    if (!scannedMonthCurrent(store, layout.year, layout.month)) scanShownMonth(program, layout);
    if (hasMessage(store, program.shell.selectedDay)) {
        buildSelectedDateKey(program, layout);
        keepFoundMessage(store, findScannedMessage(store));
    }
    program.toolkit.showModal(kMessageWindow);
    writeCountLine(program.console, store.messageCount, kCountTextAfterWindow);
    if (scannedMonthCurrent(store, layout.year, layout.month)) {
        rereadSelectedPreview(program, layout);
    } else {
        scanShownMonth(program, layout);
    }
    gridPass(program, layout);
}

// The wait for a key also ends when another program writes the message file: at once where
// the file is watched, else at the interval of a look at it.
OtherWake fileWakeOf(const Program& program) {
    const FileWatch* watch = program.store.watch.get();
    if (!watch) return {};
    if (watch->fd() >= 0) return {watch->fd(), {}};
    return {-1, kWatchFallbackInterval};
}

// What ends the month view's wait besides input: the file's watch, and the live clock's tick.
OtherWake wakeOf(const Program& program) {
    OtherWake wake = fileWakeOf(program);
    if (program.view.liveClock && (wake.interval.count() == 0 || wake.interval > kClockTick)) wake.interval = kClockTick;
    return wake;
}

// What another program wrote: the count, the marks and the preview as the file is now.
// A wake that changed nothing draws nothing.
void showOutsideChanges(Program& program, const ShownMonth& layout) {
    if (!program.store.watch || !program.store.watch->changed()) return;
    followFileScanningMonth(program.store, layout.year, layout.month);
    readPreviewTexts(program, layout);
    writeCountLine(program.console, program.store.messageCount, kCountTextAfterWindow);
    gridPass(program, layout);
}

MonthViewEnd quit(Program& program) {
    const CompressionEnd end = compressMessageFile(program);
    if (end == CompressionEnd::Done) program.console.clear();
    return end == CompressionEnd::Failed ? MonthViewEnd::QuitUncompressed : MonthViewEnd::Quit;
}

void selectDay(Program& program, const ShownMonth& layout, std::int16_t day) {
    program.shell.selectedDay = day;
    gridPass(program, layout);
}

// Ends the view to show another month, when there is one.
std::optional<MonthViewEnd> showOtherMonth(Program& program, const std::optional<CalendarDate>& shown) {
    if (!shown) return std::nullopt;
    program.shell.shownYear = static_cast<std::int16_t>(shown->year);
    program.shell.shownMonth = static_cast<std::int16_t>(shown->month);
    return MonthViewEnd::OtherMonth;
}

// PgUp and PgDn: the month before or after; Home: today's month with today selected.
std::optional<MonthViewEnd> handleMonthKey(Program& program, const ShownMonth& layout, const KeyEvent& key) {
    if (sameKey(key, extendedKey(scan::Home))) {
        const CalendarDate today = consoleToday(program.console);
        program.shell.selectedDay = static_cast<std::int16_t>(today.day);
        return showOtherMonth(program, today);
    }
    if (const int step = monthStepOf(key)) return showOtherMonth(program, monthBeside(layout.year, layout.month, step));
    return std::nullopt;
}

// find = on: / asks for a pattern and finds the next day with it, F3 the next again and
// Shift+F3 the one before; ESC at the prompt leaves the month as it was.
std::optional<MonthViewEnd> handleFindKey(Program& program, const ShownMonth& layout, const KeyEvent& key) {
    const bool ask = key.ch == '/';
    const bool next = ask || sameKey(key, extendedKey(scan::F1 + 2));
    if (!next && !sameKey(key, extendedKey(scan::ShiftF1 + 2))) return std::nullopt;
    if (ask) {
        const std::optional<std::string> typed = promptPattern(program.console);
        if (!typed) {
            gridPass(program, layout);
            return std::nullopt;
        }
        program.shell.findPattern = *typed;
    }
    const CalendarDate selected{layout.year, layout.month, program.shell.selectedDay};
    const std::optional<CalendarDate> found = findFromSelected(program, selected, next);
    if (!found) {
        gridPass(program, layout);
        return std::nullopt;
    }
    program.shell.selectedDay = static_cast<std::int16_t>(found->day);
    return showOtherMonth(program, found);
}

// Keys in the order the month view tests them; the first that applies decides. Returns
// how the view ends when the key ends it.
std::optional<MonthViewEnd> handleKey(Program& program, const ShownMonth& layout, const KeyEvent& key) {
    if (key.ch == 'N' || key.ch == 'n') return MonthViewEnd::NewDate;
    if (const auto arrow = arrowOf(key)) {
        if (const auto day = dayAfterArrow(program.shell.selectedDay, layout.daysInMonth, *arrow)) {
            selectDay(program, layout, *day);
        }
        return std::nullopt;
    }
    if (sameKey(key, keyEnter)) {
        openSelectedDay(program, layout);
        return std::nullopt;
    }
    if (sameKey(key, keyEscape)) return quit(program);
    if (program.view.find) {
        if (auto end = handleFindKey(program, layout, key)) return end;
    }
    if (program.view.monthKeys) return handleMonthKey(program, layout, key);
    return std::nullopt;
}

// A left click on a day selects it; a click on the day already selected opens it.
std::optional<MonthViewEnd> handleMouse(Program& program, const ShownMonth& layout, const MouseEvent& mouse) {
    if (const int step = monthStepOf(mouse); step != 0 && program.view.monthKeys) {
        return showOtherMonth(program, monthBeside(layout.year, layout.month, step));
    }
    if (mouse.action != MouseEvent::Action::Press || mouse.button != 0) return std::nullopt;
    const auto day = dayAtCell(layout, mouse.row, mouse.column);
    if (!day) return std::nullopt;
    if (*day == program.shell.selectedDay) {
        openSelectedDay(program, layout);
    } else {
        selectDay(program, layout, *day);
    }
    return std::nullopt;
}

}  // namespace

MonthViewEnd showMonth(Program& program, std::int16_t year, std::int16_t month) {
    const ShownMonth layout{monthLayout(year, month), year, month};
    program.shell.selectedDay = dayKeptInMonth(program.shell.selectedDay, layout.daysInMonth);
    drawStaticParts(program, year, month);
    scanShownMonth(program, layout);
    gridPass(program, layout);

    // Blocks on the input source and the file's watch: an idle month view uses no CPU (with
    // the live clock, a wake-up a second).
    for (;;) {
        // A look-up or a save counted another's change since the last wait: shown now, as a
        // wake would have shown it.
        if (program.store.watch && program.store.watch->untoldChanges()) showOutsideChanges(program, layout);
        const std::optional<InputEvent> event = program.console.waitEventOr(wakeOf(program));
        if (!event) {
            showOutsideChanges(program, layout);
            if (program.view.liveClock) tickClock(program.console);
        } else if (const auto* key = std::get_if<KeyEvent>(&*event)) {
            if (const auto end = handleKey(program, layout, *key)) return *end;
        } else if (const auto* mouse = std::get_if<MouseEvent>(&*event)) {
            if (const auto end = handleMouse(program, layout, *mouse)) return *end;
        }
    }
}

}  // namespace bm

/*
 * Drives the calendar program with a seeded random stream of keys and compares screen, text box
 * and file with the models. Each step pushes keys, changes the models at once to what those keys
 * should cause, then queues a checkpoint through at(). When the program reaches that checkpoint it
 * is checked, and nextStep() pushes the following step, so the stream grows from inside the
 * running program. Month view steps use up the action count; window steps go on until one closes
 * the window. A step must queue its checkpoint after its keys and lead to nextStep() once, or the
 * chain breaks.
 */
#include "soak_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "editor/message_window_commands.h"
#include "editor/windows.h"
#include "shell/run.h"
#include "store/message_days.h"
#include "store/message_store.h"
#include "support/headless_console.h"

namespace bm::test {

namespace {

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr std::uint8_t kEnter = 13, kEscape = 27, kBackspace = 8;
constexpr std::uint8_t kCtrlC = 3, kCtrlD = 4, kCtrlS = 19, kCtrlV = 22, kCtrlX = 24;
constexpr std::size_t kTrailLength = 40;
// Years the stream comes back to, so that days are opened again, edited and deleted.
constexpr int kFavouriteYears[] = {1899, 1995, 2000, 2099};
// What a user types: letters, digits, blanks, punctuation but the colon, a few CP437 letters.
constexpr std::string_view kTypeable =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789      .,;!?'-()\x82\x84\x94\xE1";

int daysIn(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(static_cast<unsigned>((std::chrono::year{year} / month / last).day()));
}

int firstWeekdayOf(int year, int month) {
    using namespace std::chrono;
    // 0 is Sunday and 6 is Saturday, which is also the column of day 1 in the month grid.
    return static_cast<int>(weekday{sys_days{std::chrono::year{year} / month / 1}}.c_encoding());
}

std::string titleOf(int year, int month) { return std::string(kMonthNames[month - 1]) + ", " + std::to_string(year); }

std::vector<Cell> dayCells(int day, int fg, int bg, bool blink) {
    // Always five cells, the width of one grid column: " 7   " or "17   ".
    std::string text = (day < 10 ? " " : "") + std::to_string(day) + "   ";
    return cellsOf(text, fg, bg, blink);
}

bool onScreen(const Page& page, std::string_view text) {
    for (int row = 1; row <= kRows; ++row) {
        // Rows are searched one at a time, so a text that wraps onto the next row is not found.
        if (rowText(page, row).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

SoakRun::SoakRun(const TempDirectory& directory, FileModel& model, std::uint32_t seed, int actions)
    : directory_(directory), model_(model), fs_(directory.path()), random_(seed), actionsLeft_(actions) {
    messageCount_ = model_.liveCount();
}

void SoakRun::run() {
    // Has to be in the script before the program starts, as does the first checkpoint; everything
    // after that is pushed by the checkpoints themselves while runCalendar is still running.
    key('n');  // no instructions
    note("start");
    at([this] {
        expectMonthView();
        nextStep();
    });
    EXPECT_EQ(runCalendar(wired_.program).exitCode, 0);
}

bool SoakRun::endedByEscape() const {
    // Leaving by ESC means that quit() was reached, the script was used up and page 0 shows blanks
    // only. Colours are not looked at.
    if (!escapePushed_ || !backend_.scriptEmpty()) return false;
    const Page& page = console_.page(0);
    for (const auto& row : page) {
        for (const Cell& cell : row) {
            if (cell.ch != ' ') return false;
        }
    }
    return true;
}

std::string SoakRun::trail() const {
    std::ostringstream out;
    out << "last steps:";
    for (const std::string& step : trail_) out << "\n  " << step;
    return out.str();
}

void SoakRun::note(std::string step) {
    trail_.push_back(std::move(step));
    // Keeps the newest 40 steps, so a failure message shows what led up to it and not the whole
    // run.
    if (trail_.size() > kTrailLength) trail_.pop_front();
}

void SoakRun::at(std::function<void()> check) {
    backend_.pushCheckpoint([this, check = std::move(check)] {
        // Checkpoints already queued behind a failure fall through here. They check nothing and
        // push nothing, so one fault is not reported again by each later check.
        if (stopped_) return;
        expectNoErrorBox();
        // HasFailure covers the whole current test, so a failure recorded before this run started
        // also keeps the check from running.
        if (!::testing::Test::HasFailure()) check();
        // After the first failure the stream ends: the next wait for input ends the run.
        if (::testing::Test::HasFailure()) stopped_ = true;
    });
}

void SoakRun::alt(char letter) { extended(scan::altLetter(letter), mod::Alt); }

// ---- checks ----

void SoakRun::expectNoErrorBox() {
    const Page& page = backend_.presentedPage();
    EXPECT_FALSE(onScreen(page, "Error")) << "the program took an error exit\n" << pageText(page) << trail();
    EXPECT_EQ(backend_.unmarkedRowChanges(), 0) << "rows changed without being marked written" << trail();
}

void SoakRun::expectBox(std::string_view text) {
    const Page& page = backend_.presentedPage();
    EXPECT_TRUE(onScreen(page, text)) << "no box \"" << text << "\"\n" << pageText(page) << trail();
}

void SoakRun::expectMonthView() {
    const Page& page = backend_.presentedPage();
    const std::string title = titleOf(year_, month_);
    // Centres the title over the seven columns of five cells: "May, 1995" has 9 characters and
    // starts at (35 - 9) / 2 = 13.
    const int titleColumn = (35 - static_cast<int>(title.size())) / 2;
    // A wrong title ends the month check here, before each day of the wrong month adds a failure
    // of its own. It leaves only this function; the caller's checkpoint goes on.
    ASSERT_EQ(cellsAt(page, 3, titleColumn, static_cast<int>(title.size())), cellsOf(title, 14, 1))
        << pageText(page) << trail();
    const std::string count = "Total: " + std::to_string(messageCount_) + " messages in file";
    EXPECT_EQ(textAt(page, 9, 44, static_cast<int>(count.size())), count) << trail();
    EXPECT_EQ(textAt(page, 25, 1, 8), " [ARROW ") << trail();
    const int first = firstWeekdayOf(year_, month_);
    const std::string monthPart = kMonthNames[month_ - 1];
    for (int day = 1; day <= daysIn(year_, month_); ++day) {
        // A message with empty text marks its day too, since find() then returns "" and not
        // nullopt.
        const bool marked = model_.find(monthPart + " " + std::to_string(day) + ", " + std::to_string(year_)).has_value();
        const bool selected = day == selectedDay_;
        // The selected day is 14 on 0 and blinks if it has a message; other days are 1 on 7 with a
        // message and 7 on 1 without.
        const int fg = selected ? 14 : (marked ? 1 : 7);
        const int bg = selected ? 0 : (marked ? 7 : 1);
        // September 1995 begins on a Friday, so first is 5: day 1 is at position 5, row 7, column
        // 26, and day 3 at position 7 starts row 8 in column 1.
        const int position = first + day - 1;
        EXPECT_EQ(cellsAt(page, 7 + position / 7, 5 * (position % 7) + 1, 5), dayCells(day, fg, bg, selected && marked))
            << "day " << day << " of " << title << (marked ? " (marked)" : "") << (selected ? " (selected)" : "")
            << "\n" << pageText(page) << trail();
    }
}

void SoakRun::expectWindow() {
    const Page& page = backend_.presentedPage();
    // Must come before window() is asked for the text box, and as an ASSERT it leaves the function
    // when the window is not loaded.
    ASSERT_TRUE(toolkit_.isLoaded(kMessageWindow)) << pageText(page) << trail();
    EXPECT_TRUE(onScreen(page, "Message Editor")) << pageText(page) << trail();
    TextBox& box = toolkit_.window(kMessageWindow).textBox(kEditBoxName, 1);
    // box_ already includes the keys pushed so far, so this holds only in a checkpoint queued
    // behind all of them.
    EXPECT_EQ(box.text(), box_.text()) << trail();
    EXPECT_EQ(box.selStart(), box_.selStart()) << trail();
    EXPECT_EQ(box.selLength(), box_.selLength()) << trail();
}

void SoakRun::expectFile() {
    // Compares bytes, so the order of the records and the places of deleted ones have to match
    // too, not just the live messages.
    EXPECT_EQ(firstDifference(directory_.read(kMessageFileName), model_.bytes()), "") << trail();
}

// ---- month view ----

void SoakRun::nextStep() {
    if (inWindow_) {
        windowStep();
    } else if (--actionsLeft_ <= 0) {
        quit();
    } else {
        monthStep();
    }
}

std::string SoakRun::selectedKey() const {
    // The day has no leading zero, as in "September 9, 1995". The model finds records by exact
    // key, so each place that builds one must use this form.
    return std::string(kMonthNames[month_ - 1]) + " " + std::to_string(selectedDay_) + ", " + std::to_string(year_);
}

void SoakRun::monthStep() {
    const int roll = pick(100);
    // Out of 100: 45 move the selection, 2 press an ignored key, 8 write from outside, 33 open the
    // day and 12 change the month. The last three queue their own checkpoint and return; falling
    // through to the shared one as well would start a second chain of steps.
    if (roll < 45) {
        moveSelection();
    } else if (roll < 47) {
        // Keys the month view ignores.
        const int which = pick(3);
        if (which == 0) key('x');
        if (which == 1) extended(scan::F1);
        if (which == 2) key(' ');
        note("ignored key");
    } else if (roll < 55) {
        outsideWrite();
        return;
    } else if (roll < 88) {
        openSelectedDay();
        return;
    } else {
        askForNewMonth();
        return;
    }
    at([this] {
        expectMonthView();
        nextStep();
    });
}

// Another program (as `add` and `delete` do) writes a day of the shown month, or of another,
// while the month view waits; then the watch wakes the view.
void SoakRun::outsideWrite() {
    const bool shown = chance(70);
    const int year = shown ? year_ : kFavouriteYears[pick(4)];
    const int month = shown ? month_ : 1 + pick(12);
    const int day = 1 + pick(daysIn(year, month));
    const std::string key = std::string(kMonthNames[month - 1]) + " " + std::to_string(day) + ", " + std::to_string(year);
    PosixFileSystem otherFs(directory_.path());
    MessageStore other;
    // A second file system and store on the same directory stand for the other program. The write
    // happens inside a checkpoint, while the calendar is waiting, and only afterwards is the wake
    // pushed.
    openMessageFile(other, otherFs, Holder::Writer);
    if (chance(60)) {
        std::string text;
        for (int length = 1 + pick(60); length > 0; --length) text += kTypeable[static_cast<std::size_t>(pick(static_cast<int>(kTypeable.size())))];
        putDay(other, {year, month, day}, text);
        model_.save(key, text);
        note("another program adds " + key);
    } else {
        removeDay(other, {year, month, day});
        // The model's remove() marks one record per call, so the loop repeats until no live record
        // of the day is left. A day without a message ends it at once.
        while (model_.remove(key)) {
        }
        note("another program deletes " + key);
    }
    messageCount_ = model_.liveCount();
    backend_.pushOtherWake();
    at([this] {
        expectMonthView();
        expectFile();
        nextStep();
    });
}

void SoakRun::moveSelection() {
    const int days = daysIn(year_, month_);
    switch (pick(4)) {
        case 0:
            extended(scan::Left);
            // Left and Right wrap within the month: Left on day 1 of September selects day 30.
            selectedDay_ = selectedDay_ <= 1 ? days : selectedDay_ - 1;
            note("Left");
            break;
        case 1:
            extended(scan::Right);
            selectedDay_ = selectedDay_ >= days ? 1 : selectedDay_ + 1;
            note("Right");
            break;
        case 2:
            extended(scan::Up);
            // Up and Down stay put when a week's step would leave the month: day 5 does not move
            // up, and day 25 of a 30-day month does not move down.
            if (selectedDay_ - 7 >= 1) selectedDay_ -= 7;
            note("Up");
            break;
        default:
            extended(scan::Down);
            if (selectedDay_ + 7 <= days) selectedDay_ += 7;
            note("Down");
            break;
    }
}

void SoakRun::openSelectedDay() {
    windowKey_ = selectedKey();
    // The box starts with the stored text without trailing blanks, or empty for a new day, and
    // with the caret at 0. The menu states start over as well, but clipboard_ is kept from one
    // window to the next.
    box_ = EditModel(model_.find(windowKey_).value_or(""));
    menu_ = EditMenuModel{};
    inWindow_ = true;
    key(kEnter);
    note("ENTER on " + windowKey_);
    at([this] {
        expectWindow();
        nextStep();
    });
}

void SoakRun::askForNewMonth() {
    key(chance(50) ? 'n' : 'N');
    note("N");
    at([this] {
        EXPECT_EQ(textAt(backend_.presentedPage(), 20, 2, 23), "Check ALL dates? (y/N):") << trail();
        answerListing();
    });
}

void SoakRun::answerListing() {
    if (!chance(30)) {
        key(chance(80) ? 'n' : 'q');
        note("no listing");
        answerPrompts();
        return;
    }
    key(chance(50) ? 'y' : 'Y');
    note("listing");
    // Deleted records count here. A file holding only deleted ones is expected to open the Dates
    // window with an empty list, not to show this box.
    if (model_.recordCount() == 0) {
        at([this] { expectBox("No records in file"); });
        key(kEnter);
        answerPrompts();
        return;
    }
    at([this] {
        // Failing here leaves the checkpoint before any key is pushed, so no prompt answers are
        // sent.
        ASSERT_TRUE(toolkit_.isLoaded(kDatesWindow)) << pageText(backend_.presentedPage()) << trail();
        EXPECT_TRUE(onScreen(backend_.presentedPage(), "Dates")) << trail();
        ListBox& list = toolkit_.window(kDatesWindow).listBox("List1");
        std::vector<std::string> shown;
        for (int i = 0; i < list.listCount(); ++i) shown.push_back(list.item(i));
        std::vector<std::string> expected = model_.liveKeys();
        // The list is expected in text order, not date order: "September 10, 1995" comes before
        // "September 9, 1995".
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << trail();
        for (int i = pick(4); i > 0; --i) extended(scan::Down);
        key(kEscape);
        answerPrompts();
    });
}

// Pushes the year and month answers, a refused one first now and then, and checks the
// month view that follows.
void SoakRun::answerPrompts() {
    static constexpr const char* kRefusedYears[] = {"1898", "2100", "abc", "", "30000", "1995,5"};
    static constexpr const char* kRefusedMonths[] = {"13", "0", "x", ""};
    // The range is 1899 to 2099, just inside the refused answers 1898 and 2100.
    const int year = chance(70) ? kFavouriteYears[pick(4)] : 1899 + pick(201);
    const int month = chance(60) ? 1 + pick(3) : 1 + pick(12);
    std::string yearText = std::to_string(year);
    if (chance(15)) yearText.insert(2, " ");  // "19 95" reads as 1995
    // The fraction must not change the year: "1995.4" is still checked as 1995.
    if (chance(10)) yearText += ".4";
    // A refused answer has to bring the same prompt back, because the valid answer is next in the
    // script. If it were accepted, the later answers would reach the wrong prompts and the month
    // view check would fail.
    if (chance(20)) backend_.pushText(std::string(kRefusedYears[pick(6)]) + "\r");
    backend_.pushText(yearText + "\r");
    if (chance(20)) backend_.pushText(std::string(kRefusedMonths[pick(4)]) + "\r");
    backend_.pushText(std::to_string(month) + "\r");
    note("new month " + yearText + " / " + std::to_string(month));
    year_ = year;
    month_ = month;
    // The selected day is kept unless the new month is too short: day 31 becomes 29 in February
    // 2000.
    selectedDay_ = std::min(selectedDay_, daysIn(year, month));
    at([this] {
        expectMonthView();
        nextStep();
    });
}

void SoakRun::quit() {
    // No checkpoint follows, so the script runs dry after this key, which endedByEscape() relies
    // on.
    key(kEscape);
    note("ESC: quit");
    escapePushed_ = true;
}

// ---- message window ----

void SoakRun::windowStep() {
    const int roll = pick(100);
    // With a long text the typing range becomes roll < 0 and is never taken. Its 28 rolls go to
    // erasing, which then gets 36 in 100 instead of 8.
    const int eraseBias = box_.tooLong() ? 28 : 0;  // a long text is cut back, not made longer
    if (roll < 28 - eraseBias) {
        typeText();
    } else if (roll < 36) {
        eraseBack();
    } else if (roll < 48) {
        moveCaret();
    } else if (roll < 60) {
        save();
        return;
    } else if (roll < 67) {
        deleteMessage();
        return;
    } else if (roll < 79) {
        editMenu();
    } else if (roll < 90) {
        shortcut();
    } else {
        closeWindow();
        return;
    }
    at([this] {
        expectWindow();
        nextStep();
    });
}

// Each change that leaves more than 400 characters shows the warning, closed with ENTER.
void SoakRun::expectWarnings(int count) {
    for (int i = 0; i < count; ++i) {
        at([this] { expectBox(kMessageTooLarge); });
        key(kEnter);
    }
}

void SoakRun::typeKey(std::uint8_t ch, std::string_view inserted) {
    // ch is the key sent and inserted is what it should add. ENTER sends one byte but adds CR LF,
    // so at 399 characters it leads to 401 and one warning.
    key(ch);
    const bool changed = box_.type(inserted);
    expectWarnings(changed && box_.tooLong() ? 1 : 0);
}

void SoakRun::typeText() {
    // Mostly 1 to 12 keys, sometimes 40 to 139, and in 5 of 100 cases 200 to 449, which can pass
    // the 400 character limit in one step.
    const int length = chance(5) ? 200 + pick(250) : chance(10) ? 40 + pick(100) : 1 + pick(12);
    for (int i = 0; i < length; ++i) {
        if (chance(4)) {
            typeKey(kEnter, "\r\n");
        } else {
            const char ch = kTypeable[static_cast<std::size_t>(pick(static_cast<int>(kTypeable.size())))];
            // The cast turns the CP437 letters back into bytes such as 0x82 where char is signed.
            typeKey(static_cast<std::uint8_t>(ch), std::string(1, ch));
        }
    }
    note("typed " + std::to_string(length) + " keys, text now " + std::to_string(box_.text().size()));
}

void SoakRun::eraseBack() {
    const int count = box_.tooLong() ? 1 + pick(120) : 1 + pick(4);
    for (int i = 0; i < count; ++i) {
        key(kBackspace);
        const bool changed = box_.eraseBackward();
        // Each Backspace that still leaves more than 400 characters warns again. From 402, the
        // first leaves 401 and warns, the second leaves 400 and does not. With the caret at 0 and
        // no selection nothing changes, so nothing is shown.
        expectWarnings(changed && box_.tooLong() ? 1 : 0);
    }
    note("Backspace x" + std::to_string(count));
}

void SoakRun::moveCaret() {
    const bool extend = chance(35);
    const std::uint8_t shift = extend ? mod::Shift : 0;
    switch (pick(4)) {
        case 0:
            extended(scan::Left, shift);
            box_.left(extend);
            note(extend ? "Shift+Left" : "Left");
            break;
        case 1:
            extended(scan::Right, shift);
            box_.right(extend);
            note(extend ? "Shift+Right" : "Right");
            break;
        case 2:
            extended(scan::Home, static_cast<std::uint8_t>(mod::Ctrl | shift));
            box_.moveTo(0, extend);
            note(extend ? "Shift+Ctrl+Home" : "Ctrl+Home");
            break;
        default:
            extended(scan::End, static_cast<std::uint8_t>(mod::Ctrl | shift));
            box_.moveTo(static_cast<int>(box_.text().size()), extend);
            note(extend ? "Shift+Ctrl+End" : "Ctrl+End");
            break;
    }
}

void SoakRun::save() {
    if (chance(70)) {
        key(kCtrlS);
        note("Ctrl+S on " + windowKey_);
    } else {
        alt('F');
        key('s');
        note("File Save on " + windowKey_);
    }
    // Has to be asked before the model saves, since find() succeeds afterwards and a new message
    // would not be counted.
    if (!model_.find(windowKey_)) ++messageCount_;
    // The model cuts the stored text to 400 characters while box_ keeps its full length, so after
    // saving 450 characters the window must still show all of them.
    model_.save(windowKey_, box_.text());
    at([this] {
        expectWindow();
        expectFile();
        nextStep();
    });
}

void SoakRun::deleteMessage() {
    if (chance(70)) {
        key(kCtrlD);
    } else {
        alt('F');
        key('d');
    }
    at([this] { expectBox("Remove Current Message?"); });
    const bool confirm = chance(65);
    key(confirm ? kEnter : kEscape);
    note(std::string("Delete on ") + windowKey_ + (confirm ? ", OK" : ", Cancel"));
    // Cancel must not reach remove(), which would already mark the record. OK on a day with
    // nothing stored changes neither the count nor the text in the box.
    if (confirm && model_.remove(windowKey_)) {
        --messageCount_;
        box_.setText("");
    }
    at([this] {
        expectWindow();
        expectFile();
        nextStep();
    });
}

void SoakRun::editMenu() {
    alt('E');
    // Takes the item states from the selection and clipboard as they are now, before the command
    // changes them. They stay in force for the shortcuts until the menu is opened again.
    menu_.open(box_, clipboard_);
    static constexpr char kCommands[] = {'t', 'c', 'p', 'e', 'a', 0};
    const char command = kCommands[pick(6)];
    // Queued ahead of the command key, so it runs while the menu is still open.
    at([this] {
        const Page& page = backend_.presentedPage();
        EXPECT_TRUE(onScreen(page, "Select All")) << "the Edit menu is not open\n" << pageText(page) << trail();
    });
    note(std::string("Edit menu, ") + (command ? std::string(1, command) : std::string("ESC")));
    if (command == 0) {
        key(kEscape);
        return;
    }
    key(static_cast<std::uint8_t>(command));
    const bool enabled = (command == 't' && menu_.cut) || (command == 'c' && menu_.copy) ||
                         (command == 'p' && menu_.paste) || (command == 'e' && menu_.deleteSelection) || command == 'a';
    if (enabled) {
        runEditCommand(command);
    } else {
        key(kEscape);  // a dimmed item does not close the menu
    }
}

void SoakRun::shortcut() {
    static constexpr std::uint8_t kKeys[] = {kCtrlX, kCtrlC, kCtrlV};
    const std::uint8_t ch = kKeys[pick(3)];
    key(ch);
    const char command = ch == kCtrlX ? 't' : ch == kCtrlC ? 'c' : 'p';
    // Uses the states from the last time the menu was opened, not the present selection. If that
    // was without a selection, Ctrl+C stays disabled even after text is selected; in a new window
    // Ctrl+X runs with nothing selected and empties the clipboard.
    const bool enabled = (command == 't' && menu_.cut) || (command == 'c' && menu_.copy) || (command == 'p' && menu_.paste);
    note(std::string("Ctrl+") + (ch == kCtrlX ? "X" : ch == kCtrlC ? "C" : "V") + (enabled ? "" : " (disabled)"));
    if (enabled) runEditCommand(command);
}

// What Cut (t), Copy (c), Paste (p), Delete (e) and Select All (a) do to the model.
void SoakRun::runEditCommand(char command) {
    switch (command) {
        case 't': {
            // Read first, since replaceSelection() leaves no selection to copy.
            clipboard_ = box_.selText();
            const bool changed = box_.replaceSelection("");
            expectWarnings(changed && box_.tooLong() ? 1 : 0);
            break;
        }
        case 'c': clipboard_ = box_.selText(); break;
        case 'p': {
            const int start = box_.selStart();
            const bool changed = box_.replaceSelection(clipboard_);
            // replaceSelection() leaves the caret at the start, while after Paste it belongs
            // behind the pasted text.
            box_.moveTo(start + static_cast<int>(clipboard_.size()), false);
            // Once from the change, once from Paste's own check.
            expectWarnings((changed && box_.tooLong() ? 1 : 0) + (box_.tooLong() ? 1 : 0));
            break;
        }
        case 'e': {
            const bool changed = box_.replaceSelection("");
            expectWarnings(changed && box_.tooLong() ? 1 : 0);
            break;
        }
        default: box_.selectAll(); break;
    }
}

void SoakRun::closeWindow() {
    if (chance(60)) {
        key(kEscape);
        note("ESC closes the window");
    } else {
        alt('F');
        key('x');
        note("File Exit");
    }
    // Cleared before the checkpoint so that nextStep() picks a month step again. Unsaved text in
    // box_ is simply dropped, as only save() carries it into model_.
    inWindow_ = false;
    at([this] {
        EXPECT_FALSE(toolkit_.isLoaded(kMessageWindow)) << trail();
        expectMonthView();
        nextStep();
    });
}

}  // namespace bm::test

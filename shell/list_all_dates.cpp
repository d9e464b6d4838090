#include "shell/list_all_dates.h"

#include <string>
#include <utility>

#include "editor/windows.h"
#include "shell/bottom_bar.h"
#include "store/message_record.h"

namespace bm {

namespace {

constexpr int kQuestionRow = 20;
constexpr int kAnswerColumn = 26;
constexpr int kListingLimit = 1000;

// "Y" or "N", echoed where the cursor waited for it.
void echoAnswer(Console& console, char answer) {
    console.hideCursor();
    console.locate(kQuestionRow, kAnswerColumn);
    console.printLine(std::string(1, answer));
}

// Asks the question and waits for one key; only y or Y answers yes.
bool wantsListing(Console& console) {
    console.setColor(15, 1);
    console.locate(kQuestionRow, 2);
    console.printLine("Check ALL dates? (y/N):");
    console.locate(kQuestionRow, kAnswerColumn);
    console.showCursor();
    const bool yes = upperCase(std::string(1, console.waitKey())) == "Y";
    echoAnswer(console, yes ? 'Y' : 'N');
    return yes;
}

void warnOfTooManyRecords(Program& program) {
    // Four lines joined by carriage returns, each with its own leading blanks.
    constexpr const char* warning =
        "A maximum of 1000 messages can be listed\r"
        "    there are over 1000 in the file\r"
        "        Please remove some first\r"
        "         then try listing again";
    program.toolkit.takeBackdrop();
    program.console.tone(150, 1);
    program.toolkit.messageBox(warning, 0, "WARNING!");
}

}  // namespace

std::optional<CalendarDate> listAllDates(Program& program) {
    Console& console = program.console;
    if (!wantsListing(console)) return std::nullopt;
    const bool jump = program.view.datesJump;
    drawBottomBar(console, jump ? "  Up/Down Arrow keys to view    [ENTER] to show the month    [ESC] to continue"
                                : "  Up/Down Arrow keys to view       [ESC] to continue");

    // The file as it is now, with what other programs wrote since the last look.
    followLength(program.store);
    if (program.store.recordCount == 0) {
        program.toolkit.takeBackdrop();
        program.toolkit.messageBox("No records in file", 0);
        return std::nullopt;
    }
    int limit = program.store.recordCount;
    if (limit > kListingLimit) {
        warnOfTooManyRecords(program);
        limit = kListingLimit;
    }
    for (std::string& key : liveDateKeys(program.store, limit)) {
        program.toolkit.addListItem(kDatesWindow, kDatesList, std::move(key));
    }
    program.toolkit.takeBackdrop();
    DatesChoice& choice = program.editor.dates;
    choice = {jump, std::nullopt};
    program.toolkit.showModal(kDatesWindow);
    // The listing shows whole 20-character keys, blanks and all.
    return choice.chosen ? parseDateKey(trimBlanks(*choice.chosen)) : std::nullopt;
}

}  // namespace bm

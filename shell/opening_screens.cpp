/*
 * Draws the title page with a bar sweeping down over it, then, as a separate call, two pages of
 * instructions. The title screen hands back the key pressed at its question and leaves the
 * decision to the caller. The sweep depends on two screen pages: page 1 keeps the clean title
 * while page 0 shows a copy with the bar on it. Fixed texts come from tables of rows and columns,
 * printed in whatever colour was set just before.
 */
#include "shell/opening_screens.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "shell/banner.h"

namespace bm {

namespace {

constexpr std::chrono::milliseconds kBarPause{30};
// The last row the bar reaches, since a step's number is its row; it stops above the version line
// on row 16. With the pause, the sweep takes at least 14 * 30 = 420 ms.
constexpr int kBarSteps = 14;
constexpr char kHorizontalLine = '\xC4';

// One line of text and its screen cell, rows and columns counted from 1. The view owns nothing, so
// it must point at text that lasts, as the literals below do.
struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

// The size must follow the entries: with too few, the rest would be zero-filled and printed at row
// 0. Rows must stay between the header lines (1 to 3) and the prompt on row 25.
constexpr std::array<PlacedText, 15> kInstructionTexts{{
    {6, 1, "Brindlemark is an easy-to-use program to keep track of dates and leave messages."},
    {8, 2, "It requires at least 640K RAM and a color monitor. Throughout the program menus"},
    {9, 2, "appear at the bottom, and when the message window is open a pull-down menu"},
    {10, 2, "appears at the top of the window. A mouse may be used for message operations"},
    {11, 2, "or the pull-down menu may be accessed using the ALT key in combination with the"},
    {12, 2, "highlighted (usually the first) letter of the menu option. There are also 'hot'"},
    {13, 2, "key commands such as CTRL + 'D' to delete or CTRL + 'S' to save a message when"},
    {14, 2, "the message window is open. The [ESC] key will also close the message window."},
    {16, 2, "When the program first starts, it checks the current date and looks for any "},
    {17, 2, "messages in the current month which are then highlighted. Then you may perform"},
    {18, 2, "message operations by selecting the date with arrow keys and pressing [ENTER]."},
    {19, 2, "An editing window will open from which you may enter, edit or delete messages"},
    {20, 2, "for the selected date. When the message window is closed, pressing 'N' will"},
    {21, 2, "allow entry of a new year and month, and allow you to view all dates containing"},
    {22, 2, "messages (up to 1000). Pressing [ESC] will end the program."},
}};

constexpr std::array<PlacedText, 11> kDisclaimerTexts{{
    {10, 2, "          We  offer  no  warranty  for  BRINDLEMARK  v 1.0  whether"},
    {11, 2, "          express or  implied,  including  without  limitation  any"},
    {12, 2, "          implied  warranties  of merchantability or  fitness for a"},
    {13, 2, "          particular purpose.  We will not be  responsible  for any"},
    {14, 2, "          special, incidental, consequential damages, either direct"},
    {15, 2, "          or indirect resulting from use of this product.  The user"},
    {16, 2, "          bears all risks as to the quality and performance of this"},
    {17, 2, "          software,  and in  no  case shall the liability  for  any"},
    {18, 2, "          damages ever exceed the price paid for the software."},
    {20, 2, "          As always, you should make a backup copy of your original"},
    {21, 2, "                   disk. Please refer to your DOS manual."},
}};

// Blank but for a spaced-out word in columns 31 to 45.
std::string barText() {
    std::string bar(80, ' ');
    // Index 30 is column 31. The word with its blanks is 15 characters and replaces 15, so the bar
    // stays 80 wide.
    bar.replace(30, 15, "W E L C O M E !");
    return bar;
}

void printAt(Console& console, int row, int column, std::string_view text) {
    console.locate(row, column);
    console.print(text);
}

// One banner group: its lines at `column` from `firstRow`, the middle line in its own colour.
void drawBannerGroup(Console& console, const BannerLines& lines, int firstRow, int column, int colour,
                     int middleColour) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Index 2 is the third line: row 4 for the group that starts on row 2, row 10 for the one
        // that starts on row 8.
        console.setColor(i == 2 ? middleColour : colour, 0);
        console.locate(firstRow + static_cast<int>(i), column);
        console.printLine(lines[i]);
    }
}

// Draws on the page that is current, so page 1 must be set beforehand for the bar's copies to have
// a source.
void drawTitlePage(Console& console) {
    drawBannerGroup(console, bannerLines("DESK", kSmallBannerWidth), 2, 25, 13, 15);
    drawBannerGroup(console, bannerLines("CALENDAR", kLargeBannerWidth), 8, 10, 11, 9);
    console.setColor(11, 4);
    console.locate(16, 29);
    console.printLine(" Brindlemark  v1.0 ");
}

// Each step starts from a fresh copy of the title page, so the banner under the bar's last
// position comes back.
void animateBar(Console& console) {
    const std::string bar = barText();
    for (int step = 1; step <= kBarSteps; ++step) {
        // The copy is taken while page 1 is current, before the bar is drawn on page 0; page 1
        // therefore never gets a bar.
        console.copyPage();
        console.setPages(0, 0);
        console.setColor(14, 4);
        console.locate(step, 1);
        console.printLine(bar);
        console.pause(kBarPause);
        // Back to page 1 so that the next step copies the clean title again.
        console.setPages(1, 1);
    }
    // Ends on page 0, whose last copy still has the bar on row 14; the question and everything
    // later is drawn there.
    console.setPages(0, 0);
}

// Both instruction pages begin with three full-width lines on a cleared screen.
void beginInstructionPage(Console& console) {
    console.setColor(5, 0);
    console.clear();
    for (int row = 1; row <= 3; ++row) printAt(console, row, 1, std::string(80, kHorizontalLine));
}

// A template because the two tables differ in length, 15 and 11 entries, which is part of the
// array type.
template <std::size_t N>
void printTexts(Console& console, const std::array<PlacedText, N>& texts) {
    for (const PlacedText& placed : texts) printAt(console, placed.row, placed.column, placed.text);
}

// Any key goes on, and which one it was is dropped. The prompt's colour stays set, so the next
// text needs its own.
void awaitAnyKey(Console& console, std::string_view prompt) {
    console.setColor(5, 0);
    printAt(console, 25, 2, prompt);
    console.waitKey();
}

}  // namespace

char showTitleScreen(Console& console) {
    console.setPages(1, 1);
    console.setColor(7, 0);
    console.clear();
    drawTitlePage(console);
    animateBar(console);
    console.setColor(12, 0);
    printAt(console, 25, 2, " Instructions (y/N?) ");
    // The key passes through a one-character string for upperCase, so y and Y come back alike.
    // Other keys are returned too, without asking again.
    const char answer = upperCase(std::string(1, console.waitKey()))[0];
    console.clear();
    return answer;
}

void showInstructions(Console& console) {
    beginInstructionPage(console);
    console.setColor(14, 0);
    // Written over the third header line: the 16 characters replace its columns 33 to 48, so this
    // must come after the lines are drawn.
    printAt(console, 3, 33, "Brindlemark v1.0");
    console.setColor(7, 0);
    printTexts(console, kInstructionTexts);
    awaitAnyKey(console, "Press Any Key...");
    console.clear();

    beginInstructionPage(console);
    console.setColor(14, 0);
    console.locate(2, 35);
    console.printLine("IMPORTANT");
    console.setColor(7, 0);
    printAt(console, 5, 2, "For newest updates, see README text-file with program.");
    console.locate(8, 2);
    console.printLine("DISCLAIMER:");
    console.locate(9, 2);
    console.printLine();
    printTexts(console, kDisclaimerTexts);
    // Unlike the first page, this one is left on the screen after its key.
    awaitAnyKey(console, "Press A Key...");
}

}  // namespace bm

// What an event rewrites on the screen: only the cells whose look it changed. A cell
// scribbled into the console behind the toolkit's back stays until the toolkit has reason
// to draw it again, so a scribble that survives proves a cell was left alone, and one that
// is gone proves it was drawn again.

#include <span>

#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kScribble = '#';
// The note window: text rows 16-22 from column 5, the menu bar on row 14.
constexpr int kFirstTextRow = 16, kTextColumn = 5, kMenuRow = 14;

struct Place {
    int row, column;
    const char* what;
};

class DamageTest : public ToolkitTest {
protected:
    void SetUp() override { defineNoteWindow(); }

    void scribble(const std::vector<Place>& places) {
        for (const Place& place : places) {
            Cell cell = cellAt(screen.console.page(0), place.row, place.column);
            cell.ch = kScribble;
            screen.console.writeCells(place.row, place.column, std::span<const Cell>(&cell, 1));
        }
    }
    void expectScribbled(const std::vector<Place>& places, bool kept) {
        for (const Place& place : places) {
            EXPECT_EQ(cellAt(shown(), place.row, place.column).ch == kScribble, kept)
                << place.what << " at " << place.row << "," << place.column << "\n" << pageText(shown());
        }
    }
};

const std::vector<Place> kOutsideTheWindow{{5, 5, "the backdrop above"}, {13, 79, "the backdrop beside"}};
const std::vector<Place> kOtherWindowCells{{kMenuRow, 40, "the menu bar"},
                                           {kFirstTextRow + 3, 20, "a text row not typed on"},
                                           {24, 40, "the bottom frame"}};

TEST_F(DamageTest, ATypedCharacterRewritesOnlyTheTextRowItChanged) {
    checkpoint([&] {
        scribble(kOutsideTheWindow);
        scribble(kOtherWindowCells);
        scribble({{kFirstTextRow, 30, "the typed row"}});
    });
    pushKeys("a");
    checkpoint([&] {
        expectScribbled(kOutsideTheWindow, true);
        expectScribbled(kOtherWindowCells, true);
        expectScribbled({{kFirstTextRow, 30, "the typed row"}}, false);
        EXPECT_TRUE(runIs(shown(), kFirstTextRow, kTextColumn, "a ", 0, 15));
    });
    runModal();
}

TEST_F(DamageTest, AKeyThatChangesNothingDrawsNothing) {
    const std::vector<Place> row{{kFirstTextRow, 30, "the caret's row"}};
    checkpoint([&] {
        scribble(kOtherWindowCells);
        scribble(row);
    });
    pushExtended(scan::Left);  // the caret is already at the start
    checkpoint([&] {
        expectScribbled(kOtherWindowCells, true);
        expectScribbled(row, true);
    });
    runModal();
}

TEST_F(DamageTest, AClosedPullDownShowsWhatWasUnderItAndNothingElseIsDrawn) {
    // The File pull-down covers rows 15 to 20 from column 4.
    const std::vector<Place> underThePullDown{{17, 8, "the pull-down's middle"}, {kMenuRow, 5, "the File title"}};
    checkpoint([&] { scribble(kOutsideTheWindow); });
    screen.backend.push(KeyEvent{0, scan::altLetter('F'), mod::Alt});
    checkpoint([&] { scribble(underThePullDown); });
    pushKeys("\x1B");
    checkpoint([&] {
        expectScribbled(kOutsideTheWindow, true);
        expectScribbled(underThePullDown, false);
        EXPECT_TRUE(cellIs(shown(), 17, 8, ' ', 0, 15)) << "the text box again, where the pull-down was";
        EXPECT_TRUE(cellIs(shown(), kMenuRow, 5, 'F', 4, 7));
    });
    runModal();
}

TEST_F(DamageTest, ScrollingWithTheWheelRedrawsTheTextRows) {
    checkpoint([&] {
        std::string text;
        for (int line = 1; line <= 12; ++line) text += "line " + std::to_string(line) + "\r\n";
        noteText().setText(text);
        noteText().setSelStart(0);
    });
    pushExtended(scan::Left);  // shows the text set above
    checkpoint([&] { EXPECT_TRUE(runIs(shown(), kFirstTextRow, kTextColumn, "line 1 ", 0, 15)); });
    screen.backend.push(MouseEvent{MouseEvent::Action::WheelDown, 0, 18, 20, 0, 1});
    checkpoint([&] {
        EXPECT_TRUE(runIs(shown(), kFirstTextRow, kTextColumn, "line 4 ", 0, 15)) << pageText(shown());
        EXPECT_TRUE(runIs(shown(), kFirstTextRow + 6, kTextColumn, "line 10 ", 0, 15));
    });
    runModal();
}

TEST_F(DamageTest, ABoxMovedToNoWidthLeavesTheWindowShowingWhereItWas) {
    checkpoint([&] { noteText().move(0, 0, 0, 9); });
    pushKeys("a");  // typed into the box that has no cells
    checkpoint([&] {
        EXPECT_TRUE(runIs(shown(), kFirstTextRow, kTextColumn - 1, std::string(73, ' '), 0, 7)) << pageText(shown());
        EXPECT_EQ(noteText().text(), "a");
    });
    runModal();
}

}  // namespace
}  // namespace bm::test

// The message window as the user first sees it: frame, caption, menu bar, both pull-downs
// and the word-wrapping text box that fills the client area.

#include <string>
#include <vector>

#include "message_window_fixture.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kGrey = 7, kWhite = 15, kBlack = 0, kRed = 4, kYellow = 14, kDim = 8;

std::string line(char left, int inner, char right, char fill = '\xC4') {
    return std::string(1, left) + std::string(static_cast<std::size_t>(inner), fill) + std::string(1, right);
}

// Menu text with its access letter at `index` in its own colour.
std::vector<Cell> withAccess(std::vector<Cell> cells, std::size_t index, std::uint8_t fg) {
    cells.at(index).fg = fg;
    return cells;
}

// A pull-down as text, one string per row from (row, column) down.
void expectRows(const Page& page, int row, int column, const std::vector<std::string>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int length = static_cast<int>(rows[i].size());
        EXPECT_EQ(textAt(page, row + static_cast<int>(i), column, length), rows[i]) << "pull-down row " << i;
    }
}

class MessageWindowLayoutTest : public MessageWindowTest {
protected:
    void SetUp() override {
        useMessageFile("");
        selectDay(kEmptyDay);
        // The calendar behind the window.
        wired.console.setColor(14, 1);
        wired.console.clear();
        wired.console.locate(1, 1);
        wired.console.print("January, 1995");
    }
};

TEST_F(MessageWindowLayoutTest, FrameCaptionAndMenuBarStandAtTheDefinedPlace) {
    check([&] {
        const Page& page = screen();
        EXPECT_EQ(textAt(page, at::kTopFrameRow, at::kLeftFrameColumn, 75),
                  "\xDA" + std::string(28, '\xC4') + " Message Editor " + std::string(29, '\xC4') + "\xBF");
        EXPECT_EQ(cellsAt(page, at::kTopFrameRow, 33, 14), cellsOf("Message Editor", kBlack, kGrey));
        for (int row = at::kMenuRow; row < at::kBottomFrameRow; ++row) {
            EXPECT_EQ(cellAt(page, row, at::kLeftFrameColumn), (Cell{0xB3, kBlack, kGrey})) << "row " << row;
            EXPECT_EQ(cellAt(page, row, at::kRightFrameColumn), (Cell{0xB3, kBlack, kGrey})) << "row " << row;
        }
        EXPECT_EQ(textAt(page, at::kBottomFrameRow, at::kLeftFrameColumn, 74), "\xC0" + std::string(73, '\xC4'));
        EXPECT_EQ(cellAt(page, at::kBottomFrameRow, at::kRightFrameColumn).ch, 254) << "sizing corner";

        // File and Edit on the bar, access letters in red.
        EXPECT_EQ(textAt(page, at::kMenuRow, at::kBoxLeftColumn, 73), " File  Edit" + std::string(62, ' '));
        EXPECT_EQ(cellsAt(page, at::kMenuRow, 4, 11),
                  withAccess(withAccess(cellsOf(" File  Edit", kBlack, kGrey), 1, kRed), 7, kRed));

        // The calendar stays visible around the window.
        EXPECT_EQ(cellsAt(page, 1, 1, 13), cellsOf("January, 1995", 14, 1));
        EXPECT_EQ(cellAt(page, at::kTopFrameRow, 2), (Cell{' ', 14, 1}));
    });
    press(27);
    runWindow();
}

TEST_F(MessageWindowLayoutTest, TextBoxFillsTheClientAreaWithAVerticalScrollBarOnly) {
    check([&] {
        const Page& page = screen();
        EXPECT_EQ(cellsAt(page, at::kBoxTopRow, at::kBoxLeftColumn, 73), cellsOf(line('\xDA', 71, '\xBF'), kBlack, kWhite));
        // No horizontal scroll bar: the bottom border is a plain line.
        EXPECT_EQ(cellsAt(page, at::kBoxBottomRow, at::kBoxLeftColumn, 73),
                  cellsOf(line('\xC0', 71, '\xD9'), kBlack, kWhite));
        const std::string bar = "\x18\xDB\xB1\xB1\xB1\xB1\x19";
        for (int line = 0; line < at::kTextRows; ++line) {
            const int row = at::kFirstTextRow + line;
            EXPECT_EQ(cellAt(page, row, at::kBoxLeftColumn), (Cell{0xB3, kBlack, kWhite})) << "row " << row;
            EXPECT_EQ(cellsAt(page, row, at::kFirstTextColumn, at::kTextWidth),
                      cellsOf(std::string(at::kTextWidth, ' '), kBlack, kWhite))
                << "row " << row;
            EXPECT_EQ(cellAt(page, row, at::kBoxRightColumn),
                      (Cell{static_cast<std::uint8_t>(bar[line]), kBlack, kWhite}))
                << "scroll bar row " << row;
        }
        // The empty box has its caret at the first text cell.
        EXPECT_EQ(backend.presentedCursor(), (CursorState{at::kFirstTextRow, at::kFirstTextColumn, true}));
        EXPECT_EQ(editor.editBoxIndex, 1);
        EXPECT_FALSE(window().textBox("txtEdit", 0).visible());
        EXPECT_TRUE(box().visible());
        EXPECT_EQ(window().clientWidth(), 73);
        EXPECT_EQ(window().clientHeight(), 9);
    });
    press(27);
    runWindow();
}

TEST_F(MessageWindowLayoutTest, FileMenuShowsSaveDeleteSeparatorAndExitWithHints) {
    pressAlt('F');
    check([&] {
        const Page& page = screen();
        const std::vector<std::string> rows = {
            line('\xDA', 16, '\xBF'),
            "\xB3 Save    Ctrl+S \xB3",
            "\xB3 Delete  Ctrl+D \xB3",
            line('\xC3', 16, '\xB4'),
            "\xB3 Exit           \xB3",
            line('\xC0', 16, '\xD9'),
        };
        expectRows(page, at::kBoxTopRow, 4, rows);
        // The open title and the first item in reverse, their access letters in yellow.
        EXPECT_EQ(cellsAt(page, at::kMenuRow, 4, 6), withAccess(cellsOf(" File ", kWhite, kBlack), 1, kYellow));
        EXPECT_EQ(cellsAt(page, 16, 5, 15), withAccess(cellsOf(" Save    Ctrl+S", kWhite, kBlack), 1, kYellow));
        EXPECT_EQ(cellsAt(page, 17, 5, 15), withAccess(cellsOf(" Delete  Ctrl+D", kBlack, kGrey), 1, kRed));
        EXPECT_EQ(cellsAt(page, 19, 5, 5), withAccess(cellsOf(" Exit", kBlack, kGrey), 2, kRed));
        // Below the pull-down the text box goes on: the hidden entries take no row.
        EXPECT_EQ(cellAt(page, 21, 4), (Cell{0xB3, kBlack, kWhite}));
    });
    press(27);
    press(27);
    runWindow();
}

TEST_F(MessageWindowLayoutTest, EditMenuShowsItsItemsWithHintsAndDimsThoseItCannotUse) {
    // A new, empty window: nothing selected, nothing on the clipboard.
    pressAlt('E');
    check([&] {
        const Page& page = screen();
        const std::vector<std::string> rows = {
            line('\xDA', 20, '\xBF'),
            "\xB3 Cut         Ctrl+X \xB3",
            "\xB3 Copy        Ctrl+C \xB3",
            "\xB3 Paste       Ctrl+V \xB3",
            "\xB3 Delete             \xB3",
            line('\xC3', 20, '\xB4'),
            "\xB3 Select All         \xB3",
            line('\xC0', 20, '\xD9'),
        };
        expectRows(page, at::kBoxTopRow, 10, rows);
        EXPECT_EQ(cellsAt(page, 16, 12, 3), cellsOf("Cut", kDim, kGrey));
        EXPECT_EQ(cellsAt(page, 16, 24, 6), cellsOf("Ctrl+X", kDim, kGrey));
        EXPECT_EQ(cellsAt(page, 17, 12, 4), cellsOf("Copy", kDim, kGrey));
        EXPECT_EQ(cellsAt(page, 18, 12, 5), cellsOf("Paste", kDim, kGrey));
        EXPECT_EQ(cellsAt(page, 19, 12, 6), cellsOf("Delete", kDim, kGrey));
        // Select All, the one item left to choose, is highlighted with its access letter.
        EXPECT_EQ(cellsAt(page, 21, 11, 19), withAccess(cellsOf(" Select All        ", kWhite, kBlack), 8, kYellow));
    });
    press(27);
    press(27);
    runWindow();
}

}  // namespace
}  // namespace bm::test

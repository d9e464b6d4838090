// The all-dates listing: the question and its answer, the bottom bar, the two boxes, and
// the dates window filled from the live records among the first 1000, sorted by key text.

#include "shell/list_all_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calendar_rig.h"
#include "editor/windows.h"
#include "platform/toolkit/screen_painter.h"

namespace bm::test {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

const std::string kDeleted = "\xFE";
const std::string kBarText = "  Up/Down Arrow keys to view       [ESC] to continue";
constexpr int kListColumn = 51;  // screen column of the list's first character
constexpr int kListTop = 5;      // screen row of its first item
constexpr int kListRows = 17;

std::string keyField(std::string key) {
    key.resize(20, ' ');
    return key;
}

class ListAllDatesTest : public ::testing::Test {
protected:
    void storeRecords(const Records& records) {
        rig.directory.write("CAL.MSG", messageFile(records));
        rig.openStore();
    }
    // The key of each row of the list from its top, as many rows as there are keys.
    void expectListRows(const Page& page, const std::vector<std::string>& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(textAt(page, kListTop + static_cast<int>(i), kListColumn, 20), keyField(keys[i])) << "row " << i;
        }
    }
    void expectEmptyListRows(const Page& page, int fromRow) {
        for (int row = fromRow; row < kListTop + kListRows; ++row) {
            EXPECT_EQ(cellsAt(page, row, kListColumn, 22), cellsOf(std::string(22, ' '), 1, 15)) << "row " << row;
        }
    }
    void answerYesAndCheck(HeadlessBackend::Checkpoint check) {
        rig.backend.pushKey('y');
        rig.backend.pushCheckpoint(std::move(check));
    }
    ListBox& list() { return rig.toolkit.window(kDatesWindow).listBox("List1"); }
    const Page& shown() const { return rig.shown(); }

    CalendarRig rig;
};

void expectQuestion(const Page& page) {
    EXPECT_EQ(cellsAt(page, 20, 2, 23), cellsOf("Check ALL dates? (y/N):", 15, 1));
}

void expectListingBar(const Page& page) {
    EXPECT_EQ(cellsAt(page, 25, 1, 52), cellsOf(kBarText, 0, 7));
    EXPECT_EQ(cellsAt(page, 25, 53, 28), cellsOf(std::string(28, '\xDB'), 7, 1));
}

class NoAnswers : public ListAllDatesTest, public ::testing::WithParamInterface<KeyEvent> {};

TEST_P(NoAnswers, EchoNAndReadNothing) {
    storeRecords({{"March 5, 1995", "a"}});
    rig.fs.arm({});
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectQuestion(shown());
        EXPECT_EQ(rig.backend.presentedCursor(), (CursorState{20, 26, true}));
    });
    rig.backend.push(GetParam());
    listAllDates(rig.program);

    const Page& page = rig.console.page(0);
    SCOPED_TRACE(pageText(page));
    expectQuestion(page);
    EXPECT_EQ(cellAt(page, 20, 26), (Cell{'N', 15, 1}));
    EXPECT_FALSE(rig.console.cursor().visible);
    EXPECT_EQ(cellsAt(page, 25, 1, 80), std::vector<Cell>(80, Cell{})) << "no bar is drawn";
    EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow));
    EXPECT_EQ(rig.fs.operations(), 0) << "the file is not touched";
    EXPECT_TRUE(rig.backend.scriptEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, NoAnswers,
                         ::testing::Values(charKey('n'), charKey('N'), charKey(13), charKey(27), charKey(' '),
                                           charKey('x'), extendedKey(scan::Up), extendedKey(scan::F1)));

TEST_F(ListAllDatesTest, EmptyFileShowsTheBarAndNoRecordsBox) {
    storeRecords({});
    for (char key : {'y', 'Y'}) {
        SCOPED_TRACE(key);
        rig.backend.pushKey(static_cast<std::uint8_t>(key));
        rig.backend.pushCheckpoint([&] {
            const Page& page = shown();
            SCOPED_TRACE(pageText(page));
            // The screen with the box is the golden one for y; Y shows the same.
            EXPECT_EQ(cellAt(page, 20, 26), (Cell{'Y', 15, 1}));
            EXPECT_TRUE(findText(page, " No records in file ").has_value());
        });
        rig.backend.pushKey(13);
        listAllDates(rig.program);
        EXPECT_TRUE(rig.backend.scriptEmpty());
        EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow)) << "no window follows";
    }
    EXPECT_TRUE(rig.backend.tones().empty());
}

TEST_F(ListAllDatesTest, ListsLiveKeysInByteOrderOfTheirText) {
    storeRecords({{"March 5, 1995", "a"},
                  {"January 10, 1995", "b"},
                  {kDeleted, ""},
                  {"December 25, 1994", "c"},
                  {"January 1, 1995", "d"},
                  {"March 5, 1996", "e"},
                  {"January 5, 1995", "f"},
                  {"February 28, 1995", "g"},
                  {kDeleted, ""},
                  {"January 1, 1995", "a second record of the same day"},
                  {"April 30, 2099", "h"},
                  {"January 1, 1899", "i"}});
    answerYesAndCheck([&] {
        const Page& page = shown();
        SCOPED_TRACE(pageText(page));
        expectListingBar(page);
        EXPECT_EQ(cellsAt(page, 4, 60, 5), cellsOf("Dates", 0, 7));
        const std::vector<std::string> sorted = {
            "April 30, 2099",  "December 25, 1994", "February 28, 1995", "January 1, 1899", "January 1, 1995",
            "January 1, 1995", "January 10, 1995",  "January 5, 1995",   "March 5, 1995",   "March 5, 1996"};
        expectListRows(page, sorted);
        EXPECT_EQ(cellsAt(page, kListTop, kListColumn, 22), cellsOf(keyField(sorted[0]) + "  ", 1, 15));
        expectEmptyListRows(page, kListTop + static_cast<int>(sorted.size()));
        EXPECT_EQ(list().item(0), "April 30, 2099      ") << "the whole key field";
    });
    rig.backend.pushKey(27);
    listAllDates(rig.program);

    EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow));
    EXPECT_TRUE(rig.backend.scriptEmpty());
    const Page& page = rig.console.page(0);
    EXPECT_EQ(cellAt(page, 20, 26), (Cell{'Y', 15, 1})) << pageText(page);
    expectListingBar(page);
}

// Record 1000 sorts first, so the top row shows whether it was read.
TEST_F(ListAllDatesTest, ExactlyAThousandRecordsAreAllListedWithoutWarning) {
    Records records(999, {"June 1, 1995", "x"});
    records.push_back({"April 1, 1990", "the thousandth"});
    storeRecords(records);
    answerYesAndCheck([&] {
        EXPECT_TRUE(rig.toolkit.isLoaded(kDatesWindow)) << "the window comes first";
        expectListRows(shown(), {"April 1, 1990", "June 1, 1995"});
        EXPECT_EQ(list().listCount(), 1000);
    });
    rig.backend.pushKey(27);
    listAllDates(rig.program);
    EXPECT_TRUE(rig.backend.scriptEmpty());
    EXPECT_TRUE(rig.backend.tones().empty());
}

// Deleted records among the first thousand leave room, yet record 1001 still stays out.
TEST_F(ListAllDatesTest, OverAThousandRecordsWarnWithAToneAndListOnlyTheFirstThousand) {
    Records records{{kDeleted, ""}, {kDeleted, ""}};
    records.resize(999, {"June 1, 1995", "x"});
    records.push_back({"August 1, 1990", "the thousandth"});
    records.push_back({"April 1, 1990", "beyond the limit"});
    storeRecords(records);
    answerYesAndCheck([&] {
        const Page& page = shown();
        SCOPED_TRACE(pageText(page));
        EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow)) << "the warning comes first";
        ASSERT_EQ(rig.backend.tones().size(), 1u);
        EXPECT_EQ(rig.backend.tones()[0].hertz, 150);
        EXPECT_EQ(rig.backend.tones()[0].ticks, 1);
        expectListingBar(page);
        // 44 x 11, centred: columns 19-62, rows 8-18, the title in the top line.
        EXPECT_EQ(cellsAt(page, 8, 19, 17), cellsOf("\xDA" + std::string(16, '\xC4'), 0, 7));
        EXPECT_EQ(cellsAt(page, 8, 36, 10), cellsOf(" WARNING! ", 0, 7));
        const char* lines[] = {"A maximum of 1000 messages can be listed", "    there are over 1000 in the file",
                               "        Please remove some first", "         then try listing again"};
        for (int i = 0; i < 4; ++i) {
            const std::string line = std::string(lines[i]) + std::string(40 - std::string(lines[i]).size(), ' ');
            EXPECT_EQ(cellsAt(page, 10 + i, 21, 40), cellsOf(line, 0, 7)) << "line " << i;
        }
        EXPECT_EQ(cellsAt(page, 16, 40, 2), cellsOf("OK", 15, 0));
    });
    rig.backend.pushKey(13);
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), {"August 1, 1990", "June 1, 1995"});
        EXPECT_EQ(list().listCount(), 998);
        EXPECT_EQ(list().item(0), keyField("August 1, 1990"));
    });
    rig.backend.pushKey(27);
    listAllDates(rig.program);
    EXPECT_TRUE(rig.backend.scriptEmpty());
    EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow));
}

TEST_F(ListAllDatesTest, AllDeletedRecordsShowAnEmptyWindow) {
    storeRecords({{kDeleted, ""}, {kDeleted, ""}, {kDeleted, ""}});
    answerYesAndCheck([&] {
        SCOPED_TRACE(pageText(shown()));
        EXPECT_EQ(cellsAt(shown(), 4, 60, 5), cellsOf("Dates", 0, 7));
        expectEmptyListRows(shown(), kListTop);
        EXPECT_EQ(cellAt(shown(), kListTop, 73), (Cell{' ', 1, 15})) << "no scroll bar";
    });
    rig.backend.pushKey(27);
    listAllDates(rig.program);
    EXPECT_TRUE(rig.backend.scriptEmpty());
    EXPECT_TRUE(rig.backend.tones().empty());
}

// 25 keys, June 1 of 1995 down to 1971 in the file; their text order is the years' order.
TEST_F(ListAllDatesTest, ScrollsThroughAListLongerThanTheWindow) {
    Records records;
    for (int year = 1995; year >= 1971; --year) records.push_back({"June 1, " + std::to_string(year), "x"});
    storeRecords(records);
    const auto years = [](int from, int to) {
        std::vector<std::string> keys;
        for (int year = from; year <= to; ++year) keys.push_back("June 1, " + std::to_string(year));
        return keys;
    };
    const auto expectScrollBar = [&](int thumbRow) {
        EXPECT_EQ(cellAt(shown(), kListTop, 73).ch, glyph::ArrowUp);
        EXPECT_EQ(cellAt(shown(), kListTop + kListRows - 1, 73).ch, glyph::ArrowDown);
        EXPECT_EQ(cellAt(shown(), thumbRow, 73).ch, glyph::Thumb);
    };
    const auto expectHighlighted = [&](int row, int year) {
        EXPECT_EQ(cellsAt(shown(), row, kListColumn, 20), cellsOf(keyField("June 1, " + std::to_string(year)), 15, 1));
    };

    answerYesAndCheck([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), years(1971, 1987));
        expectScrollBar(kListTop + 1);
    });
    rig.backend.pushExtended(scan::End);
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), years(1979, 1995));
        expectHighlighted(21, 1995);
        expectScrollBar(kListTop + kListRows - 2);
    });
    rig.backend.pushExtended(scan::PageUp);
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), years(1979, 1995));
        expectHighlighted(kListTop, 1979);
    });
    rig.backend.pushExtended(scan::Up);
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), years(1978, 1994));
        expectHighlighted(kListTop, 1978);
    });
    rig.backend.pushExtended(scan::Home);
    rig.backend.pushExtended(scan::PageDown);
    rig.backend.pushExtended(scan::Down);
    rig.backend.pushCheckpoint([&] {
        SCOPED_TRACE(pageText(shown()));
        expectListRows(shown(), years(1972, 1988));
        expectHighlighted(21, 1988);
    });
    rig.backend.pushKey(27);
    listAllDates(rig.program);
    EXPECT_TRUE(rig.backend.scriptEmpty());
    EXPECT_FALSE(rig.toolkit.isLoaded(kDatesWindow));
}

}  // namespace
}  // namespace bm::test

#include "platform/terminal/cursor_move.h"

#include <gtest/gtest.h>

#include <string>

namespace bm {
namespace {

// Rows and columns where the length of a move changes: unknown, home, the line feeds' reach,
// one and two and three digits, the page's edges and beyond them on a larger terminal.
constexpr int kPositions[] = {kUnknownPosition, 1, 2, 3, 4, 5, 9, 10, 11, 12, 24, 25, 80, 81, 99, 100, 101};

// The row search prices a move by its counted length and writes it later: the two must agree,
// or the search picks a way of writing that is not the cheapest.
TEST(CursorMoveTest, CountedLengthIsTheLengthOfTheBytesWritten) {
    for (const int row : kPositions) {
        for (const int column : kPositions) {
            for (const int toRow : kPositions) {
                for (const int toColumn : kPositions) {
                    if (toRow == kUnknownPosition || toColumn == kUnknownPosition) continue;
                    std::string written;
                    cursorMove(written, row, column, toRow, toColumn);
                    ByteCount counted;
                    cursorMove(counted, row, column, toRow, toColumn);
                    ASSERT_EQ(counted.size, written.size())
                        << row << "," << column << " -> " << toRow << "," << toColumn << ": " << written;
                }
            }
        }
    }
}

// The relative forms are taken only where they are shorter than CUP, and only from a known row.
TEST(CursorMoveTest, PicksTheShortestForm) {
    const struct {
        int row, column, toRow, toColumn;
        const char* bytes;
    } cases[] = {
        {kUnknownPosition, kUnknownPosition, 1, 1, "\x1b[H"},
        {kUnknownPosition, 5, 7, 1, "\x1b[7H"},
        {kUnknownPosition, 5, 1, 5, "\x1b[1;5H"},
        {3, kUnknownPosition, 3, 1, "\r"},
        {3, kUnknownPosition, 3, 40, "\x1b[40G"},
        {3, 10, 3, 12, "\x1b[2C"},
        {3, 12, 3, 11, "\x1b[D"},
        {3, 10, 6, 10, "\n\n\n"},
        {3, 10, 7, 10, "\x1b[4B"},
        {9, 10, 8, 10, "\x1b[A"},
        {9, 10, 8, 1, "\x1b[8H"},  // CUU and CR cost as much as CUP: CUP
        {2, 30, 3, 1, "\n\r"},
        {3, 10, 20, 70, "\x1b[20;70H"},
        {5, 5, 5, 5, ""},
    };
    for (const auto& c : cases) {
        std::string written;
        cursorMove(written, c.row, c.column, c.toRow, c.toColumn);
        EXPECT_EQ(written, c.bytes) << c.row << "," << c.column << " -> " << c.toRow << "," << c.toColumn;
    }
}

// Every piece counted the way the search prices it is as long as the piece written.
TEST(FramePiecesTest, CountedPiecesAreAsLongAsTheWrittenOnes) {
    const Pen pens[] = {{}, {7, 0, 0}, {15, 9, 1}, {-1, 4, -1}, {12, -1, 0}, {0, 15, -1}};
    for (const Pen& current : pens) {
        for (const Pen& need : pens) {
            std::string written;
            ByteCount counted;
            EXPECT_EQ(appendPen(counted, current, need), appendPen(written, current, need));
            EXPECT_EQ(counted.size, written.size()) << written;
        }
    }
    for (const int count : {1, 2, 9, 10, 80, 100}) {
        std::string written;
        ByteCount counted;
        appendRepeat(written, count);
        appendRepeat(counted, count);
        appendErase(written, count);
        appendErase(counted, count);
        for (const bool inG0 : {false, true}) {
            appendShift(written, CharacterSet::Text, CharacterSet::Lines, inG0);
            appendShift(counted, CharacterSet::Text, CharacterSet::Lines, inG0);
        }
        EXPECT_EQ(counted.size, written.size()) << written;
    }
}

}  // namespace
}  // namespace bm

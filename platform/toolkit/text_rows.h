#pragma once
// Splitting a text into screen rows: line breaks (CR LF, CR or LF) end a row, and with
// wrapping a row breaks after the last blank that fits the width, or at the width
// inside a word longer than it.

#include <string_view>
#include <vector>

namespace bm {

struct TextRow {
    int start = 0;          // index of the row's first character
    int end = 0;            // one past its last character, line break excluded
    bool endsLine = true;   // false: the line continues on the next row (a wrap)
    int length() const { return end - start; }
};

// Always at least one row (an empty text is one empty row). width <= 0 means no wrapping.
std::vector<TextRow> textRows(std::string_view text, int width, bool wrap);
// The same into `rows`, which keeps its room from one split to the next.
void splitIntoRows(std::string_view text, int width, bool wrap, std::vector<TextRow>& rows);

// The number of characters of the line break at index, 0 when none begins there.
int lineBreakLength(std::string_view text, int index);

// The row that shows the caret: a caret at the end of a wrapped row belongs to the next.
int rowOfCaret(const std::vector<TextRow>& rows, int caret);

}  // namespace bm

#include "platform/toolkit/text_rows.h"

namespace bm {

int lineBreakLength(std::string_view text, int index) {
    if (index < 0 || index >= static_cast<int>(text.size())) return 0;
    if (text[index] == '\r') return index + 1 < static_cast<int>(text.size()) && text[index + 1] == '\n' ? 2 : 1;
    return text[index] == '\n' ? 1 : 0;
}

namespace {

// Where a wrapped row that starts at `start` of a line ending at `lineEnd` ends.
int wrapEnd(std::string_view text, int start, int lineEnd, int width) {
    if (lineEnd - start <= width) return lineEnd;
    // A blank right after the last fitting character may hang past the edge.
    for (int i = start + width; i > start; --i) {
        if (text[i] == ' ') return i + 1;
    }
    return start + width;
}

}  // namespace

std::vector<TextRow> textRows(std::string_view text, int width, bool wrap) {
    std::vector<TextRow> rows;
    splitIntoRows(text, width, wrap, rows);
    return rows;
}

void splitIntoRows(std::string_view text, int width, bool wrap, std::vector<TextRow>& rows) {
    rows.clear();
    const int size = static_cast<int>(text.size());
    int lineStart = 0;
    while (true) {
        int lineEnd = lineStart;
        while (lineEnd < size && lineBreakLength(text, lineEnd) == 0) ++lineEnd;
        int start = lineStart;
        if (wrap && width > 0) {
            while (lineEnd - start > width) {
                // A hanging blank at the very end still moves the caret after it to a row of its own.
                const int end = wrapEnd(text, start, lineEnd, width);
                rows.push_back(TextRow{start, end, false});
                start = end;
            }
        }
        rows.push_back(TextRow{start, lineEnd, true});
        if (lineEnd >= size) break;
        lineStart = lineEnd + lineBreakLength(text, lineEnd);
    }
}

int rowOfCaret(const std::vector<TextRow>& rows, int caret) {
    // The last row that starts at or before the caret. A caret inside a CR LF pair (left there
    // by a SelText written between CR and LF) stays on the row the pair ends.
    int found = 0;
    for (int r = 1; r < static_cast<int>(rows.size()) && rows[r].start <= caret; ++r) found = r;
    return found;
}

}  // namespace bm

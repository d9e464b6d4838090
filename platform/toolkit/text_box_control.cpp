/*
 * Joins a TextEditor, which holds text, caret and selection, to a scrolled view and a cached
 * picture of the box. Keys, mouse presses, paste and the property setters work on the editor;
 * reveal then scrolls to the caret and marks the picture stale, and changed also raises Change.
 * settle repaints a stale picture and reports the rows that differ, while draw only copies cells,
 * so settle has to run before draw for a change to show. Positions on the screen and in the text
 * are matched through rows().
 */
#include "platform/toolkit/text_box_control.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/toolkit/scroll_bar.h"

namespace bm {

namespace {

// Ctrl with a letter arrives as the letter's place in the alphabet, 25 for Y and 26 for Z.
constexpr std::uint8_t kCtrlY = 25;
constexpr std::uint8_t kCtrlZ = 26;
constexpr int kWheelRows = 3;

}  // namespace

TextBoxControl::TextBoxControl(const ControlDefinition& definition, ControlEvents& events)
    : Control(definition, events) {}

// With a border the scroll bars are drawn on the frame and cost no text cells; without one each
// bar takes the last column or row of the inner area. A box too small for that gets size 0, not a
// negative one.
Rect TextBoxControl::content() const {
    Rect area = inner();
    if (!bordered()) {
        if (definition().verticalScrollBar) --area.width;
        if (definition().horizontalScrollBar) --area.height;
    }
    area.width = std::max(0, area.width);
    area.height = std::max(0, area.height);
    return area;
}

// The rows are asked for several times per key; they are split again only when the text or
// the width has changed since.
const std::vector<TextRow>& TextBoxControl::rows() const {
    // Callers get a reference to the cache itself, which a later call refills once the text or
    // width has changed; don't hold it across an edit.
    const int width = content().width;
    if (rowsValid_ && width == rowsWidth_ && editor_.text() == rowsText_) return rows_;
    if (definition().multiLine) {
        splitIntoRows(editor_.text(), width, wraps(), rows_);
    } else {
        // A single line box is one row over the whole text, so row 0 exists even when the text is
        // empty.
        rows_.assign(1, TextRow{0, editor_.size(), true});
    }
    rowsText_ = editor_.text();
    rowsWidth_ = width;
    rowsValid_ = true;
    return rows_;
}

// Moves the view by the least that brings the caret inside: with 5 rows in view from row 0, a
// caret on row 7 makes topRow_ 3, which shows rows 3 to 7. Columns follow the same rule, except
// that a wrapped text is not scrolled sideways.
void TextBoxControl::reveal() {
    const Rect area = content();
    const std::vector<TextRow>& all = rows();
    const int row = rowOfCaret(all, editor_.caret());
    if (row < topRow_) topRow_ = row;
    if (area.height > 0 && row >= topRow_ + area.height) topRow_ = row - area.height + 1;
    topRow_ = std::clamp(topRow_, 0, std::max(0, static_cast<int>(all.size()) - 1));
    const int column = editor_.caret() - all[row].start;
    if (wraps()) {
        leftColumn_ = 0;
    } else {
        if (column < leftColumn_) leftColumn_ = column;
        if (area.width > 0 && column >= leftColumn_ + area.width) leftColumn_ = column - area.width + 1;
    }
    // Caret, selection, text or view may have moved.
    stale_ = true;
}

// The goal column is dropped because an edit has put the caret somewhere new. Change is raised
// last, so a handler that reads this box finds caret and view up to date.
void TextBoxControl::changed() {
    goalColumn_ = -1;
    reveal();
    EventArgs args{controlIndex(), 0, false};
    raise(EventKind::Change, args);
}

// Setting the text the box already has raises no Change and leaves the caret alone; a different
// text puts the caret at 0.
void TextBoxControl::setText(std::string text) {
    if (editor_.setText(std::move(text))) changed();
}

// Both ends are set to start, which drops the selection, so a caller that wants a range sets the
// start first and the length after it.
void TextBoxControl::setSelStart(int start) {
    editor_.select(start, start);
    reveal();
}

void TextBoxControl::setSelLength(int length) {
    const int start = editor_.selStart();
    editor_.select(start, start + std::max(0, length));
    reveal();
}

// The caret stays before the inserted text, where typing and pasting leave it after. An equal
// replacement raises no Change but still collapses the selection, so the view is refreshed either
// way.
void TextBoxControl::setSelText(std::string text) {
    if (editor_.replaceSelection(text, TextEditor::CaretAfter::Start)) {
        changed();
    } else {
        reveal();
    }
}

// A new width can split the text into other rows, so the caret's row is looked up again and the
// view moved to it.
void TextBoxControl::move(int left, int top, int width, int height) {
    setBounds(Rect{left, top, std::max(0, width), std::max(0, height)});
    reveal();
}

// goalColumn_ lasts through a run of vertical moves: from column 8, Down onto a line of 3
// characters lands in column 3, and Down again onto a line of 10 returns to column 8. Moves past
// the first or last row stop on that row.
void TextBoxControl::moveRows(int delta, bool extend) {
    const std::vector<TextRow>& all = rows();
    const int row = rowOfCaret(all, editor_.caret());
    if (goalColumn_ < 0) goalColumn_ = editor_.caret() - all[row].start;
    const int target = std::clamp(row + delta, 0, static_cast<int>(all.size()) - 1);
    const TextRow& to = all[target];
    // On a wrapped row the last place is before its last character: after it is the next row.
    const int last = to.endsLine ? to.length() : std::max(0, to.length() - 1);
    const int goal = goalColumn_;
    editor_.moveCaret(to.start + std::min(goal, last), extend);
    goalColumn_ = goal;
}

bool TextBoxControl::handleMoveKey(const KeyEvent& key) {
    const bool extend = (key.mods & mod::Shift) != 0;
    const bool ctrl = (key.mods & mod::Ctrl) != 0;
    const int caret = editor_.caret();
    const std::vector<TextRow>& all = rows();
    const TextRow& row = all[rowOfCaret(all, caret)];
    // With a selection and no Shift, plain Left and Right go to its near edge instead of one
    // position on from the caret.
    const bool collapse = editor_.selLength() > 0 && !extend;
    // At least 1, so that paging still moves the caret when no text row fits.
    const int pageRows = std::max(1, content().height);
    int target = caret;
    switch (key.scan) {
        // Vertical moves return at once to keep the goal column; the other moves go on to the
        // reset below.
        case scan::Up: moveRows(-1, extend); return true;
        case scan::Down: moveRows(1, extend); return true;
        case scan::PageUp: moveRows(-pageRows, extend); return true;
        case scan::PageDown: moveRows(pageRows, extend); return true;
        case scan::Left:
            target = ctrl ? editor_.previousWordStart(caret)
                          : (collapse ? editor_.selStart() : editor_.previousPosition(caret));
            break;
        case scan::Right:
            target = ctrl ? editor_.nextWordStart(caret) : (collapse ? editor_.selEnd() : editor_.nextPosition(caret));
            break;
        case scan::CtrlLeft: target = editor_.previousWordStart(caret); break;
        case scan::CtrlRight: target = editor_.nextWordStart(caret); break;
        case scan::Home: target = ctrl ? 0 : row.start; break;
        case scan::End: target = ctrl ? editor_.size() : (row.endsLine ? row.end : std::max(row.start, row.end - 1)); break;
        case scan::CtrlHome: target = 0; break;
        case scan::CtrlEnd: target = editor_.size(); break;
        default: return false;
    }
    editor_.moveCaret(target, extend);
    goalColumn_ = -1;
    return true;
}

void TextBoxControl::handleKey(const KeyEvent& key) {
    if (!definition().enabled) return;
    // A key with ch 0 is told by its scan code. Among the rest the control codes are tested before
    // the insert branch, and a code below 32 that isn't handled changes nothing.
    if (key.ch == 0) {
        if (key.scan == scan::Delete) {
            if (editor_.eraseForward()) changed();
            return;
        }
        if (handleMoveKey(key)) reveal();
        return;
    }
    bool change = false;
    if (key.ch == 8) {
        change = editor_.eraseBackward();
    } else if (key.ch == kCtrlZ) {
        change = editor_.undo();
    } else if (key.ch == kCtrlY) {
        change = editor_.redo();
    } else if (key.ch == 13) {
        // Both characters of the break go in as one replacement, so one undo takes them out
        // together. A single line box ignores Enter.
        if (definition().multiLine) change = editor_.replaceSelection("\r\n", TextEditor::CaretAfter::End);
    } else if (key.ch >= 32) {
        change = editor_.replaceSelection(std::string(1, static_cast<char>(key.ch)), TextEditor::CaretAfter::End);
    }
    if (change) {
        changed();
    } else {
        // The caret can move without a change, as when the selected character is typed over by the
        // same one.
        reveal();
    }
}

void TextBoxControl::handlePaste(std::string_view text) {
    if (!definition().enabled) return;
    if (editor_.replaceSelection(text, TextEditor::CaretAfter::End)) {
        changed();
    } else {
        reveal();
    }
}

// Clamps a row and column to a place in the text, so a point below the last row or right of a
// line's end still gives a position. A wrapped row that starts at 10 with 5 characters gives at
// most 14, because 15 is on the next row.
int TextBoxControl::positionAt(int row, int column) const {
    const std::vector<TextRow>& all = rows();
    const TextRow& to = all[std::clamp(row, 0, static_cast<int>(all.size()) - 1)];
    const int last = to.endsLine ? to.length() : std::max(0, to.length() - 1);
    return to.start + std::clamp(column, 0, last);
}

void TextBoxControl::handleMouse(const MouseEvent& mouse, CellPosition at) {
    const Rect area = content();
    const int rowCount = static_cast<int>(rows().size());
    switch (mouse.action) {
        case MouseEvent::Action::WheelUp:
            // The wheel leaves the caret where it is and doesn't call reveal, which would pull the
            // view back to it; stale_ is therefore set here.
            topRow_ = std::max(0, topRow_ - kWheelRows);
            stale_ = true;
            return;
        case MouseEvent::Action::WheelDown:
            // The lowest view has the last row at the bottom: 20 rows in a height of 8 stop at
            // topRow_ 12.
            topRow_ = std::clamp(topRow_ + kWheelRows, 0, std::max(0, rowCount - area.height));
            stale_ = true;
            return;
        case MouseEvent::Action::Press:
        case MouseEvent::Action::Drag: {
            if (mouse.button != 0) return;
            // A pointer dragged outside the text counts as being on the nearest edge cell.
            const int row = topRow_ + std::clamp(at.row - area.top, 0, std::max(0, area.height - 1));
            const int column = leftColumn_ + std::clamp(at.column - area.left, 0, std::max(0, area.width - 1));
            const bool extend = mouse.action == MouseEvent::Action::Drag || (mouse.mods & mod::Shift) != 0;
            if (mouse.action == MouseEvent::Action::Press && mouse.clicks >= 2) {
                editor_.selectWordAt(positionAt(row, column));
            } else {
                editor_.moveCaret(positionAt(row, column), extend);
            }
            goalColumn_ = -1;
            reveal();
            return;
        }
        default: return;
    }
}

// The box is drawn into its own image once after its changes, and only the rows that come
// out different are marked for the screen. No more of a box than a screen's worth can
// ever show, and no more is kept.
void TextBoxControl::settle() {
    if (!stale_) return;
    stale_ = false;
    const int width = std::min(bounds().width, kColumns), height = std::min(bounds().height, kRows);
    const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Equal width and cell count mean equal height. Otherwise the old image is no base to paint
    // over, so the whole box is rendered and each row is damaged.
    const bool sameSize = width == imageWidth_ && cells == image_.size();
    // Of the same size, the frame and background stay as they were: only the text rows and
    // the scroll bars are painted again, over a copy of the last image.
    next_.resize(cells);
    if (sameSize) std::copy(image_.begin(), image_.end(), next_.begin());
    Painter painter(CellGrid{next_.data(), width, height}, Rect{0, 0, width, height});
    render(painter, !sameSize);
    for (int row = 0; row < height; ++row) {
        const std::size_t from = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        if (!sameSize || (width > 0 && std::memcmp(next_.data() + from, image_.data() + from, width * sizeof(Cell)) != 0)) {
            damageRow(row);
        }
    }
    image_.swap(next_);
    imageWidth_ = width;
}

void TextBoxControl::draw(Painter& painter, CellPosition origin, bool) const {
    // The width is 0 until settle has painted a box that has columns, and the division below needs
    // it to be nonzero.
    if (!isVisible() || imageWidth_ == 0) return;
    const Rect box = screenBox(origin);
    const int height = static_cast<int>(image_.size()) / imageWidth_;
    for (int row = 0; row < height; ++row) {
        const Cell* from = image_.data() + static_cast<std::ptrdiff_t>(row) * imageWidth_;
        painter.cells(box.left, box.top + row, std::span<const Cell>(from, static_cast<std::size_t>(imageWidth_)));
    }
}

// Paints the box at the painter's top left: frame and background when `whole`, then every
// text row from edge to edge, one line at a time, and the scroll bars.
void TextBoxControl::render(Painter& painter, bool whole) const {
    const Rect box{0, 0, bounds().width, bounds().height};
    // The negated position cancels the control's own offset, so its top left falls on cell 0 of
    // the image.
    Painter inside = whole ? paintBackground(painter, CellPosition{-bounds().left, -bounds().top}) : painter.clipped(box);
    const Colors colors = this->colors();

    const Rect area = content();
    const std::vector<TextRow>& all = rows();
    const std::string& text = editor_.text();
    const int selStart = editor_.selStart(), selEnd = editor_.selEnd();
    auto selected = [&](int index) { return index >= selStart && index < selEnd; };
    std::array<Cell, kColumns> line;
    const int width = std::clamp(area.width, 0, kColumns);
    std::array<Cell, kColumns> blanks;
    std::fill(blanks.begin(), blanks.begin() + width, cellOf(' ', colors));
    const std::span<const Cell> blankLine(blanks.data(), static_cast<std::size_t>(width));
    // Blanks go down first: over a copy of the last image, a row that became shorter would leave
    // its old characters showing.
    for (int l = 0; l < std::min(area.height, kRows); ++l) inside.cells(area.left, area.top + l, blankLine);
    for (int l = 0; l < std::min(area.height, kRows) && topRow_ + l < static_cast<int>(all.size()); ++l) {
        const TextRow& row = all[static_cast<std::size_t>(topRow_ + l)];
        // The row's characters, and a selected line break as one selected blank after them,
        // over the blanks.
        int length = 0;
        for (; length < width; ++length) {
            const int index = row.start + leftColumn_ + length;
            if (index < row.end) {
                line[length] = cellOf(static_cast<std::uint8_t>(text[index]), selected(index) ? colors.reversed() : colors);
                continue;
            }
            // With "ab\r\ncd" all selected, the first row gives a, b and one reversed blank, so
            // length is 3. The size test keeps the end of the text from showing a break that isn't
            // there.
            if (index == row.end && row.endsLine && index < editor_.size() && selected(index)) {
                line[length++] = cellOf(' ', colors.reversed());
            }
            break;
        }
        inside.cells(area.left, area.top + l, std::span<const Cell>(line.data(), static_cast<std::size_t>(length)));
    }

    const bool border = bordered();
    if (definition().verticalScrollBar) {
        const int column = border ? box.width - 1 : area.right();
        drawScrollBar(inside, column, area.top, area.height, ScrollAxis::Vertical,
                      ScrollSpan{topRow_, area.height, static_cast<int>(all.size())}, colors);
    }
    if (definition().horizontalScrollBar) {
        int longest = 0;
        // One more than the row's length, to count the caret's place after the last character.
        for (const TextRow& row : all) longest = std::max(longest, row.length() + 1);
        const int row = border ? box.height - 1 : area.bottom();
        drawScrollBar(inside, area.left, row, area.width, ScrollAxis::Horizontal,
                      ScrollSpan{leftColumn_, area.width, longest}, colors);
    }
}

std::optional<CellPosition> TextBoxControl::caretCell(CellPosition origin) const {
    if (!isVisible()) return std::nullopt;
    const Rect area = content();
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    const std::vector<TextRow>& all = rows();
    const int row = rowOfCaret(all, editor_.caret());
    // The wheel can scroll the caret's row out of view, and then there is no cell to show it in.
    if (row < topRow_ || row >= topRow_ + area.height) return std::nullopt;
    // After the last character of a full row the caret would fall one cell outside, so it is kept
    // on the last cell.
    const int column = std::min(editor_.caret() - all[row].start - leftColumn_, area.width - 1);
    if (column < 0) return std::nullopt;
    return CellPosition{origin.column + bounds().left + area.left + column,
                        origin.row + bounds().top + area.top + row - topRow_};
}

}  // namespace bm

/*
 * Holds a text with a caret and an anchor, the selection being what lies between them, and keeps
 * undo and redo histories. Partial edits go through replaceSelection; the erase methods first
 * stretch an empty selection over one position and then replace it with nothing. change is where
 * an edit enters the history, and the bool results tell the caller whether the text changed.
 */
#include "platform/toolkit/text_editor.h"

#include <algorithm>

#include "platform/toolkit/text_rows.h"

namespace bm {

namespace {

constexpr std::size_t kHistoryLimit = 200;

bool isWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

int TextEditor::clamp(int position) const { return std::clamp(position, 0, size()); }

// An equal text is refused before the history is touched, so it costs no undo step. A real edit
// clears redo_, whose snapshots follow from a text that is no longer current, and past 200 steps
// the oldest is dropped.
bool TextEditor::change(std::string text, int caret) {
    if (text == text_) return false;
    undo_.push_back(snapshot());
    if (undo_.size() > kHistoryLimit) undo_.pop_front();
    redo_.clear();
    text_ = std::move(text);
    caret_ = anchor_ = clamp(caret);
    return true;
}

void TextEditor::restore(Snapshot snapshot) {
    text_ = std::move(snapshot.text);
    caret_ = clamp(snapshot.caret);
    anchor_ = clamp(snapshot.anchor);
}

bool TextEditor::setText(std::string text) {
    if (text == text_) return false;
    // A text set as a whole starts a new history: undo never brings back what was there before.
    undo_.clear();
    redo_.clear();
    text_ = std::move(text);
    caret_ = anchor_ = 0;
    return true;
}

// The caret may lie before the anchor, and positions outside the text are clamped into it.
void TextEditor::select(int anchor, int caret) {
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
}

void TextEditor::moveCaret(int position, bool extend) {
    caret_ = clamp(position);
    if (!extend) anchor_ = caret_;
}

bool TextEditor::replaceSelection(std::string_view insert, CaretAfter where) {
    const int start = selStart();
    std::string text = text_.substr(0, start);
    text += insert;
    text += text_.substr(selEnd());
    const int caret = where == CaretAfter::End ? start + static_cast<int>(insert.size()) : start;
    if (text == text_) {
        // The same text: no change, but the caret still goes where a replacement leaves it.
        moveCaret(caret, false);
        return false;
    }
    return change(std::move(text), caret);
}

bool TextEditor::eraseBackward() {
    if (selLength() == 0) {
        if (caret_ == 0) return false;
        // Going by positions and not characters removes a two-character line break whole.
        anchor_ = previousPosition(caret_);
    }
    return replaceSelection("", CaretAfter::Start);
}

bool TextEditor::eraseForward() {
    if (selLength() == 0) {
        if (caret_ >= size()) return false;
        anchor_ = nextPosition(caret_);
    }
    return replaceSelection("", CaretAfter::Start);
}

// Steps back over both characters of a break: in "a\r\nb", 3 gives 1.
int TextEditor::previousPosition(int position) const {
    position = clamp(position);
    if (position == 0) return 0;
    if (position >= 2 && lineBreakLength(text_, position - 2) == 2) return position - 2;
    return position - 1;
}

int TextEditor::nextPosition(int position) const {
    position = clamp(position);
    if (position >= size()) return size();
    const int lineBreak = lineBreakLength(text_, position);
    return position + (lineBreak > 0 ? lineBreak : 1);
}

int TextEditor::previousWordStart(int position) const {
    int p = clamp(position);
    while (p > 0 && !isWordChar(text_[p - 1])) --p;
    while (p > 0 && isWordChar(text_[p - 1])) --p;
    return p;
}

// Passes the rest of the word, then everything up to the next one, line breaks included: in "ab
// cd", 0 gives 4.
int TextEditor::nextWordStart(int position) const {
    int p = clamp(position);
    while (p < size() && isWordChar(text_[p])) ++p;
    while (p < size() && !isWordChar(text_[p])) ++p;
    return p;
}

void TextEditor::selectWordAt(int position) {
    int p = clamp(position);
    const bool onText = p < size() && (isWordChar(text_[p]) || isBlank(text_[p]));
    // A place just after a word counts as on it: in "foo bar", 7 steps back to the r and selects 4
    // to 7. Position 3 is on a blank, so it selects that blank alone.
    if (!onText && p > 0 && isWordChar(text_[p - 1])) --p;
    if (p == size() || !(isWordChar(text_[p]) || isBlank(text_[p]))) {
        select(p, p);
        return;
    }
    const bool word = isWordChar(text_[p]);
    const auto sameKind = [&](int at) { return word ? isWordChar(text_[at]) : isBlank(text_[at]); };
    int begin = p, end = p;
    while (begin > 0 && sameKind(begin - 1)) --begin;
    while (end < size() && sameKind(end)) ++end;
    select(begin, end);
}

// The current state moves to the redo history before it is replaced, so redo can return to it.
// Each step leaves one history as it enters the other, which keeps their total the same.
bool TextEditor::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(snapshot());
    restore(std::move(undo_.back()));
    undo_.pop_back();
    return true;
}

bool TextEditor::redo() {
    if (redo_.empty()) return false;
    undo_.push_back(snapshot());
    restore(std::move(redo_.back()));
    redo_.pop_back();
    return true;
}

}  // namespace bm

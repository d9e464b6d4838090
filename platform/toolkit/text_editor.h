#pragma once
// The editing state of a text box without any drawing: the text, the caret and the
// selection's anchor, and the undo and redo history. Each operation says whether the
// text changed, so the caller can raise Change exactly then.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

class TextEditor {
public:
    const std::string& text() const { return text_; }
    int caret() const { return caret_; }
    int selStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    int selEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    int selLength() const { return selEnd() - selStart(); }
    std::string selText() const { return text_.substr(selStart(), selLength()); }
    int size() const { return static_cast<int>(text_.size()); }

    // The whole text anew, caret at its start, no history; false when it is the same text.
    bool setText(std::string text);
    // Both ends are clamped to the text.
    void select(int anchor, int caret);
    // Moves the caret; with extend the anchor stays, else nothing is selected.
    void moveCaret(int position, bool extend);
    // Replaces the selection; the caret goes after the inserted text, or to its start.
    enum class CaretAfter { Start, End };
    bool replaceSelection(std::string_view insert, CaretAfter where);
    bool eraseBackward();  // the selection, else the character (or line break) before the caret
    bool eraseForward();   // the selection, else the character (or line break) after it

    // Positions one step away, never inside a CR LF pair.
    int previousPosition(int position) const;
    int nextPosition(int position) const;
    int previousWordStart(int position) const;
    int nextWordStart(int position) const;
    // Selects the word at the position (a run of blanks when it stands on one); at a line's
    // end or the text's end, the word just before it. Nothing is selected where neither is.
    void selectWordAt(int position);

    bool undo();
    bool redo();

private:
    struct Snapshot {
        std::string text;
        int caret = 0;
        int anchor = 0;
    };
    // Installs a new text as one undoable step; false when nothing changed.
    bool change(std::string text, int caret);
    Snapshot snapshot() const { return Snapshot{text_, caret_, anchor_}; }
    void restore(Snapshot snapshot);
    int clamp(int position) const;

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    std::deque<Snapshot> undo_;  // the oldest leaves at the front once the history is full
    std::vector<Snapshot> redo_;
};

}  // namespace bm

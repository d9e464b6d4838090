#pragma once
// A text box in a window: the TextBox properties, editing keys, the view that follows
// the caret, scroll bars, and Change raised at every change of the text.

#include <vector>

#include "platform/toolkit/control.h"
#include "platform/toolkit/text_editor.h"
#include "platform/toolkit/text_rows.h"
#include "platform/toolkit/toolkit.h"

namespace bm {

class TextBoxControl final : public TextBox, public Control {
public:
    TextBoxControl(const ControlDefinition& definition, ControlEvents& events);

    const std::string& text() const override { return editor_.text(); }
    void setText(std::string text) override;
    int selStart() const override { return editor_.selStart(); }
    void setSelStart(int start) override;
    int selLength() const override { return editor_.selLength(); }
    void setSelLength(int length) override;
    std::string selText() const override { return editor_.selText(); }
    void setSelText(std::string text) override;
    bool visible() const override { return isVisible(); }
    void setVisible(bool visible) override { setShown(visible); }
    void move(int left, int top, int width, int height) override;

    void settle() override;
    void draw(Painter& painter, CellPosition origin, bool focused) const override;
    std::optional<CellPosition> caretCell(CellPosition origin) const override;
    void handleKey(const KeyEvent& key) override;
    void handleMouse(const MouseEvent& mouse, CellPosition at) override;
    void handlePaste(std::string_view text) override;

private:
    bool wraps() const { return definition().multiLine && definition().wordWrap; }
    Rect content() const;  // the text cells, relative to the control
    const std::vector<TextRow>& rows() const;
    // After a change of the text: the view follows the caret, then Change runs.
    void changed();
    void reveal();
    void moveRows(int delta, bool extend);
    bool handleMoveKey(const KeyEvent& key);
    int positionAt(int row, int column) const;
    void render(Painter& painter, bool whole) const;

    TextEditor editor_;
    int topRow_ = 0;
    int leftColumn_ = 0;
    int goalColumn_ = -1;  // the column Up and Down keep to, -1 when none
    std::vector<Cell> image_;  // the box as last drawn, row after row, imageWidth_ cells each
    int imageWidth_ = 0;
    std::vector<Cell> next_;   // the image being drawn, kept to reuse its memory
    bool stale_ = true;        // image_ no longer shows the box
    // The rows of rowsText_ at rowsWidth_, kept between the several uses of one key.
    mutable std::vector<TextRow> rows_;
    mutable std::string rowsText_;
    mutable int rowsWidth_ = 0;
    mutable bool rowsValid_ = false;
};

}  // namespace bm

#include "platform/toolkit/message_box.h"

#include <algorithm>

#include "platform/errors/run_error.h"
#include "platform/toolkit/text_rows.h"

namespace bm {

namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 3;
constexpr int kButtonPitch = 12;
constexpr Colors kBoxColors{0, 7};
constexpr Colors kFocusColors{15, 0};

std::vector<std::string> messageLines(std::string_view message) {
    std::vector<std::string> lines;
    bool afterWrap = false;
    for (const TextRow& row : textRows(message, kMessageWrapWidth, true)) {
        // A blank hanging at the wrap leaves an empty rest of its line: no extra line for it.
        if (afterWrap && row.length() == 0 && row.endsLine) {
            afterWrap = false;
            continue;
        }
        std::string line(message.substr(row.start, row.length()));
        if (!row.endsLine) line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
        afterWrap = !row.endsLine;
        if (static_cast<int>(lines.size()) == kMessageMaxLines) break;
    }
    return lines;
}

}  // namespace

MessageBoxLayout layoutMessageBox(std::string_view message, int type, std::optional<std::string_view> title) {
    if (type != 0 && type != 1) throw RunError(err::IllegalFunctionCall);
    MessageBoxLayout layout;
    layout.lines = messageLines(message);
    layout.title = std::string(title.value_or("").substr(0, kColumns - 6));
    layout.buttons = type == 0 ? std::vector<std::string>{"OK"} : std::vector<std::string>{"OK", "Cancel"};

    const int buttonRow = kButtonWidth + kButtonPitch * (static_cast<int>(layout.buttons.size()) - 1);
    int longest = 0;
    for (const std::string& line : layout.lines) longest = std::max(longest, static_cast<int>(line.size()));
    const int titleRoom = layout.title.empty() ? 0 : static_cast<int>(layout.title.size()) + 2;
    const int width = std::max({longest, titleRoom, buttonRow}) + 4;
    const int height = static_cast<int>(layout.lines.size()) + 7;
    layout.box = Rect{(kColumns - width) / 2, (kRows - height) / 2, width, height};

    const int buttonsLeft = layout.box.left + (width - buttonRow) / 2;
    const int buttonsTop = layout.box.top + 3 + static_cast<int>(layout.lines.size());
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        layout.buttonRects.push_back(
            Rect{buttonsLeft + kButtonPitch * static_cast<int>(i), buttonsTop, kButtonWidth, kButtonHeight});
    }
    return layout;
}

void drawMessageBox(Page& page, const MessageBoxLayout& layout, int focusedButton) {
    Painter painter(page, kScreenRect);
    const Rect& box = layout.box;
    painter.fill(box, ' ', kBoxColors);
    painter.frame(box, kBoxColors);
    if (!layout.title.empty()) {
        const std::string caption = " " + layout.title + " ";
        painter.text(box.left + (box.width - static_cast<int>(caption.size())) / 2, box.top, caption, kBoxColors);
    }
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        painter.text(box.left + 2, box.top + 2 + static_cast<int>(i), layout.lines[i], kBoxColors);
    }
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const Rect& r = layout.buttonRects[i];
        painter.frame(r, kBoxColors);
        const bool focused = static_cast<int>(i) == focusedButton;
        const Colors label = focused ? kFocusColors : kBoxColors;
        painter.fill(Rect{r.left + 1, r.top + 1, r.width - 2, 1}, ' ', label);
        const std::string& text = layout.buttons[i];
        painter.text(r.left + (r.width - static_cast<int>(text.size())) / 2, r.top + 1, text, label);
    }
}

namespace {

// The result chosen by one event, or nothing; moves the focus on arrow and tab keys.
std::optional<int> messageBoxAnswer(const InputEvent& event, const MessageBoxLayout& layout, int& focus) {
    const int count = static_cast<int>(layout.buttons.size());
    const int escapeResult = count;  // OK alone, or Cancel
    if (const auto* key = std::get_if<KeyEvent>(&event)) {
        if (key->ch == 13) return focus + 1;
        if (key->ch == 27) return escapeResult;
        const bool forward = key->ch == 9 || (key->ch == 0 && (key->scan == scan::Right || key->scan == scan::Down));
        const bool backward = key->ch == 0 && (key->scan == scan::Left || key->scan == scan::Up ||
                                               key->scan == scan::ShiftTab);
        if (forward) focus = (focus + 1) % count;
        if (backward) focus = (focus + count - 1) % count;
        return std::nullopt;
    }
    if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        if (mouse->action != MouseEvent::Action::Release || mouse->button != 0) return std::nullopt;
        for (int i = 0; i < count; ++i) {
            if (layout.buttonRects[i].contains(mouse->column - 1, mouse->row - 1)) return i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

int runMessageBox(Console& console, const Page& under, const MessageBoxLayout& layout) {
    int focus = 0;
    console.hideCursor();
    Page page = under;
    while (true) {
        drawMessageBox(page, layout, focus);
        const Rect box = intersect(layout.box, kScreenRect);
        for (int row = box.top; row < box.bottom(); ++row) {
            console.writeCells(row + 1, box.left + 1,
                               std::span<const Cell>(page[row].data() + box.left, static_cast<std::size_t>(box.width)));
        }
        if (auto answer = messageBoxAnswer(console.waitEvent(), layout, focus)) return *answer;
    }
}

}  // namespace bm

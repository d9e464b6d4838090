#pragma once
// Message boxes: the text broken into lines, the box centred on the screen with its
// buttons, and the modal loop that returns the button chosen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/toolkit/screen_painter.h"

namespace bm {

struct MessageBoxLayout {
    Rect box;                        // frame included
    std::vector<std::string> lines;  // at most 18, each at most 76 wide
    std::string title;               // "" for none
    std::vector<std::string> buttons;
    std::vector<Rect> buttonRects;   // 10 x 3 each
};

inline constexpr int kMessageWrapWidth = 76;
inline constexpr int kMessageMaxLines = 18;

// Type 0: "OK"; type 1: "OK", "Cancel". Any other type is run-time error 5.
MessageBoxLayout layoutMessageBox(std::string_view message, int type, std::optional<std::string_view> title);
void drawMessageBox(Page& page, const MessageBoxLayout& layout, int focusedButton);

// Shows the box over `under` until a button is chosen; returns its number (1 or 2).
// `under` is what the console's page shows around the box, which alone is written into it;
// the page is left showing the box, and the caller paints what comes back.
int runMessageBox(Console& console, const Page& under, const MessageBoxLayout& layout);

}  // namespace bm

#pragma once
// A menu caption taken apart: the label shown, its access letter ("&" before it; "&&" is
// a plain "&") and the shortcut hint after a tab.

#include <string>
#include <string_view>

namespace bm {

struct CaptionText {
    std::string label;
    int accessIndex = -1;  // index in label of the access letter, -1 when none
    std::string hint;
    char accessLetter() const;  // upper case, 0 when none
};

CaptionText parseCaption(std::string_view caption);

// Names of windows, controls and menu items match regardless of case.
bool sameName(std::string_view a, std::string_view b);
char upperLetter(char c);

}  // namespace bm

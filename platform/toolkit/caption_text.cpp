#include "platform/toolkit/caption_text.h"

namespace bm {

char upperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperLetter(a[i]) != upperLetter(b[i])) return false;
    }
    return true;
}

char CaptionText::accessLetter() const { return accessIndex < 0 ? 0 : upperLetter(label[accessIndex]); }

CaptionText parseCaption(std::string_view caption) {
    CaptionText parts;
    const std::size_t tab = caption.find('\t');
    const std::string_view label = caption.substr(0, tab);
    if (tab != std::string_view::npos) parts.hint = std::string(caption.substr(tab + 1));
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&' && i + 1 < label.size()) {
            ++i;
            if (label[i] != '&' && parts.accessIndex < 0) parts.accessIndex = static_cast<int>(parts.label.size());
        }
        parts.label += label[i];
    }
    return parts;
}

}  // namespace bm

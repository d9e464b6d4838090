#include <string>

#include "platform/console/console.h"

namespace bm {

std::string numberText(long value) {
    // The sign position holds a blank for zero and positive numbers.
    std::string text = std::to_string(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

std::string twoColumnNumber(int value) {
    std::string digits = std::to_string(value);
    // A number wider than its field is written whole, flagged with a leading "%".
    if (digits.size() > 2) return "%" + digits + "   ";
    return std::string(2 - digits.size(), ' ') + digits + "   ";
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}


}  // namespace bm

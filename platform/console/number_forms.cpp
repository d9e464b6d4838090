#include <charconv>
#include <limits>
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

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double textToNumber(std::string_view text) {
    bool negative = false;
    bool signAllowed = true;
    bool pointSeen = false;
    bool integerDigits = false;  // a non-zero digit before the point
    std::string number;
    for (char c : text) {
        if (isSkipped(c)) continue;
        if (signAllowed && (c == '+' || c == '-')) {
            negative = c == '-';
        } else if (isDigit(c)) {
            integerDigits = integerDigits || (!pointSeen && c != '0');
            number += c;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            number += c;
        } else {
            break;
        }
        signAllowed = false;
    }
    if (number.empty() || number == ".") return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too many digits before the point overflow; a long run of zeros after it underflows.
        value = integerDigits ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string keyText(const KeyEvent& key) {
    if (key.ch != 0) return std::string(1, static_cast<char>(key.ch));
    return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace bm

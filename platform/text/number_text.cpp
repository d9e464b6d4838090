/*
 * Gathers the characters of a number into a string without blanks, then converts them with
 * std::from_chars, which ignores the locale.
 */
#include "platform/text/number_text.h"

#include <charconv>
#include <limits>
#include <string>

namespace bm {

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
        // Skipping before signAllowed is cleared lets blanks precede the sign: " - 1 2.5x" gives
        // -12.5.
        if (isSkipped(c)) continue;
        // The sign is kept apart because std::from_chars accepts no leading plus.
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
    // A lone sign or point ends here, so "-" gives 0.0 and not a negative zero.
    if (number.empty() || number == ".") return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // std::from_chars leaves value untouched when out of range, so the result is chosen here.
    if (error == std::errc::result_out_of_range) {
        // Too many digits before the point overflow; a long run of zeros after it underflows.
        value = integerDigits ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace bm

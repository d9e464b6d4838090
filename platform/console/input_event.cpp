#include "platform/console/input_event.h"

#include <string_view>

namespace bm::scan {

namespace {

// The three letter rows of the PC keyboard and the scan code of each row's first key.
struct LetterRow {
    std::string_view letters;
    std::uint8_t firstCode;
};
constexpr LetterRow kLetterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

}  // namespace

std::uint8_t altLetter(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    for (const auto& row : kLetterRows) {
        const auto at = row.letters.find(letter);
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstCode + at);
    }
    return 0;
}

char letterOfAltScan(std::uint8_t code) {
    for (const auto& row : kLetterRows) {
        if (code >= row.firstCode && code < row.firstCode + row.letters.size()) {
            return row.letters[code - row.firstCode];
        }
    }
    return 0;
}

}  // namespace bm::scan

/*
 * Turns a word into five lines of block letters by finding each letter in a small font table and
 * joining the rows side by side. The font is written in UTF-8, so every row goes through toCp437
 * before it is joined. From then on one byte is one screen column, which the centring and cutting
 * rely on.
 */
#include "shell/banner.h"

#include <algorithm>
#include <utility>

namespace bm {

namespace {

constexpr int kLetterWidth = 5;
constexpr std::string_view kLetterGap = "  ";

struct Letter {
    char name;
    std::array<std::string_view, kBannerHeight> rows;  // UTF-8, five columns each
};

constexpr std::array<Letter, 9> kFont{{
    {'A', {"╓───╖", "║   ║", "╟───╢", "║   ║", "╨   ╨"}},
    {'C', {"╓────", "║    ", "║    ", "║    ", "╙────"}},
    {'D', {"╓──╖ ", "║  ╙╖", "║   ║", "║  ╓╜", "╙──╜ "}},
    {'E', {"╓────", "║    ", "╟─── ", "║    ", "╙────"}},
    {'K', {"║  ╓╜", "║ ╓╜ ", "╟─┤  ", "║ ╙╖ ", "║  ╙╖"}},
    {'L', {"║    ", "║    ", "║    ", "║    ", "╙────"}},
    {'N', {"╓╖  ╥", "║╙╖ ║", "║ ╙╖║", "║  ╙╢", "╨   ╨"}},
    {'R', {"╓───╖", "║   ║", "╟──╥╜", "║  ╙╖", "╨   ╨"}},
    {'S', {"╓────", "║    ", "╙───╖", "    ║", "────╜"}},
}};

// The box characters the font uses, UTF-8 to code page 437.
constexpr std::array<std::pair<std::string_view, char>, 11> kBoxCharacters{{
    {"║", '\xBA'}, {"─", '\xC4'}, {"╓", '\xD6'}, {"╖", '\xB7'}, {"╙", '\xD3'}, {"╜", '\xBD'},
    {"╟", '\xC7'}, {"╢", '\xB6'}, {"╥", '\xD2'}, {"╨", '\xD0'}, {"┤", '\xB4'},
}};

std::string toCp437(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        bool matched = false;
        for (const auto& [glyph, code] : kBoxCharacters) {
            if (utf8.starts_with(glyph)) {
                out += code;
                utf8.remove_prefix(glyph.size());
                matched = true;
                break;
            }
        }
        // The font's blanks pass through unchanged. A box character missing from the table would
        // come out as its three UTF-8 bytes and widen the row.
        if (!matched) {
            out += utf8.front();
            utf8.remove_prefix(1);
        }
    }
    return out;
}

const Letter* findLetter(char name) {
    for (const Letter& letter : kFont) {
        if (letter.name == name) return &letter;
    }
    return nullptr;
}

}  // namespace

BannerLines bannerLines(std::string_view word, int width) {
    BannerLines lines;
    for (int row = 0; row < kBannerHeight; ++row) {
        std::string letters;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (i > 0) letters += kLetterGap;
            const Letter* letter = findLetter(word[i]);
            // A character the font lacks becomes five blanks, so the letters after it keep their
            // columns.
            letters += letter ? toCp437(letter->rows[static_cast<std::size_t>(row)])
                              : std::string(kLetterWidth, ' ');
        }
        const int inner = width - 2;
        // Worked out from bytes: four letters take 4 * 5 + 3 * 2 = 26, so width 30 gives (28 - 26)
        // / 2 = 1. A word too wide gets 0.
        const int left = std::max(0, (inner - static_cast<int>(letters.size())) / 2);
        std::string line(static_cast<std::size_t>(1 + left), ' ');
        line += letters;
        // Pads or cuts to width - 1, leaving room for the closing blank; width must therefore be
        // at least 1.
        line.resize(static_cast<std::size_t>(width - 1), ' ');
        line += ' ';
        lines[static_cast<std::size_t>(row)] = std::move(line);
    }
    return lines;
}

}  // namespace bm

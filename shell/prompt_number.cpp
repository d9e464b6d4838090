#include "shell/prompt_number.h"

#include <cmath>
#include <optional>
#include <string>

#include "shell/bottom_bar.h"

namespace bm {

namespace {

constexpr int kPromptColumn = 2;
constexpr int kFieldWidth = 10;

// Values the answer's 16-bit integer cannot take are refused before any rounding.
constexpr double kTooLarge = 30000.0;
constexpr double kTooSmall = -32768.0;

// Blanks the field with character 0 cells, which leaves the cursor at its start again.
void clearField(Console& console, int row, int column) {
    console.locate(row, column);
    console.print(std::string(kFieldWidth, '\0'));
    console.locate(row, column);
}

// The typed value as a whole number within the bounds, or nothing when it is refused.
std::optional<std::int16_t> acceptedValue(double value, std::int16_t lowest, std::int16_t highest) {
    if (!(value < kTooLarge) || value < kTooSmall) return std::nullopt;  // an infinity too
    // The default rounding mode takes an exact half to the even neighbour.
    const double whole = std::nearbyint(value);
    if (whole < lowest || whole > highest) return std::nullopt;
    return static_cast<std::int16_t>(whole);
}

}  // namespace

std::int16_t promptNumber(Console& console, std::string_view prompt, int row, std::int16_t lowest,
                          std::int16_t highest) {
    drawBottomBar(console, " Input new Year and month then press [ENTER]");
    console.locate(row, kPromptColumn);
    console.showCursor();
    console.setColor(15, 1);
    console.print(prompt);
    const int inputColumn = console.cursorColumn();
    for (;;) {
        clearField(console, row, inputColumn);
        if (auto value = acceptedValue(textToNumber(console.readItem()), lowest, highest)) return *value;
    }
}

}  // namespace bm

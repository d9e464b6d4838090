// The line input and its number reading on random lines.
//
// Input: the cursor's row and column, then keys: a byte below 0xF0 is that character
// (0 takes the next byte as an extended key's scan code), 0xF0-0xFF pastes the next
// 1-16 bytes. readItem's answer is checked against a model of the line editor, and
// textToNumber is checked on the answer and on the whole input as text.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/line_item.h"
#include "platform/errors/run_error.h"

namespace {

using bm::fuzz::require;

constexpr std::size_t kLongestLine = 255;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void checkNumber(std::string_view text) {
    const double value = bm::textToNumber(text);
    require(!std::isnan(value), "a text never reads as not-a-number");

    std::string withoutBlanks, spread;
    for (char c : text) {
        if (!isBlank(c)) withoutBlanks += c;
        spread += c;
        spread += '\t';
    }
    require(sameNumber(bm::textToNumber(withoutBlanks), value), "blanks, tabs, CR and LF are skipped");
    require(sameNumber(bm::textToNumber(spread), value), "blanks between characters change nothing");
    require(sameNumber(bm::textToNumber(std::string(text) + "x"), value), "reading stops at a character that is no number");

    if (std::isfinite(value)) {
        // The value written out in plain digits reads back as itself.
        char digits[1200];
        const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
        require(written.ec == std::errc{}, "the value can be written out");
        require(bm::textToNumber(std::string_view(digits, written.ptr - digits)) == value,
                "a number written in digits reads back unchanged");
    }
}

// What the line editor makes of the keys: the answer of the first line that is one item,
// or nothing when the keys end first or Ctrl+C breaks off. Counts the bells rung.
struct LineModel {
    std::string line;
    int bells = 0;
    std::optional<std::string> answer;
    bool ended = false;

    void type(std::uint8_t ch) {
        if (ch < 32 || ch == 127) return;
        if (line.size() == kLongestLine) {
            ++bells;
        } else {
            line += static_cast<char>(ch);
        }
    }
    void key(std::uint8_t ch) {
        if (ended) return;
        if (ch == 13) {
            answer = bm::singleLineItem(line);
            ended = answer.has_value();
            line.clear();
        } else if (ch == 3) {
            ended = true;
        } else if (ch == 8 || ch == 127) {
            if (!line.empty()) line.pop_back();
        } else {
            type(ch);
        }
    }
    void paste(std::string_view text) {
        if (ended) return;
        for (char c : text) type(static_cast<std::uint8_t>(c));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkNumber(std::string_view(reinterpret_cast<const char*>(data), size));

    bm::fuzz::FuzzBytes input(data, size);
    bm::HeadlessBackend backend;
    const bm::FixedClock clock("01-02-1995", "12:00:00");
    bm::Console console(backend, clock);
    console.locate(input.number(1, 25), input.number(1, 80));

    LineModel model;
    while (!input.empty()) {
        const std::uint8_t b = input.byte();
        if (b >= 0xF0) {
            const std::string text(input.take(b - 0xEF));
            backend.push(bm::PasteEvent{text});
            model.paste(text);
        } else if (b == 0) {
            backend.pushExtended(input.byte());
        } else {
            backend.pushKey(b);
            model.key(b);
        }
    }

    std::optional<std::string> answer;
    try {
        answer = console.readItem();
    } catch (const bm::ProgramEnd&) {
    }
    require(answer == (model.ended ? model.answer : std::nullopt), "the answer is the first line of one item");
    require(static_cast<int>(backend.tones().size()) == model.bells, "the bell rings once per character too many");
    require(backend.unmarkedRowChanges() == 0, "every row the echo changes is passed on as written");
    const int column = console.cursor().column;
    require(console.cursorRow() >= 1 && console.cursorRow() <= 25 && column >= 1 && column <= 81,
            "the cursor stays on the screen");
    if (answer) {
        require(console.cursorColumn() == 1, "ENTER leaves the cursor in column 1");
        checkNumber(*answer);
    }
    return 0;
}

/*
 * Searches the message file for the nearest day that matches a pattern, and reads such a pattern
 * from the bottom row. promptPattern only returns what was typed; findFromSelected expects it in
 * the shell state, compiles it and hands it to findDay. A bad pattern or a fruitless search ends
 * in a box and an empty result.
 */
#include "shell/find_day.h"

#include <set>
#include <variant>

#include "exchange/message_text/message_text.h"
#include "platform/text/cp437_text.h"
#include "shell/bottom_bar.h"
#include "store/message_days.h"

namespace bm {

namespace {

constexpr std::string_view kPrompt = " Find (ESC cancels): ";
constexpr std::size_t kLongestPattern = 50;
constexpr std::uint8_t kEnter = 13, kEscape = 27, kBackspace = 8, kDelete = 127;

// Bytes from 128 up are characters of CP437 and may be typed.
bool typeable(std::uint8_t ch) { return ch >= 32 && ch != kDelete; }

// Takes one character into the pattern and echoes it at the cursor.
void typeInto(Console& console, std::string& pattern, std::uint8_t ch) {
    // At 50 characters further input is dropped without an echo, so the row keeps showing exactly
    // what the pattern holds.
    if (!typeable(ch) || pattern.size() == kLongestPattern) return;
    pattern += static_cast<char>(ch);
    console.print(std::string(1, static_cast<char>(ch)));
}

void eraseLast(Console& console, std::string& pattern) {
    if (pattern.empty()) return;
    pattern.pop_back();
    // Printing the blank moves the cursor on again, hence the second step back.
    console.locate(console.cursorRow(), console.cursorColumn() - 1);
    console.print(" ");
    console.locate(console.cursorRow(), console.cursorColumn() - 1);
}

void tellNone(Program& program, const std::string& text) {
    program.toolkit.takeBackdrop();
    program.toolkit.messageBox(text, 0, "Find");
}

}  // namespace

std::optional<CalendarDate> findDay(MessageStore& store, const TextPattern& pattern, const CalendarDate& from,
                                    bool forward) {
    std::set<CalendarDate> seen;  // a day's first record is its message; later ones are passed over
    std::optional<CalendarDate> nearest;
    forEachDayText(store, [&](const CalendarDate& day, std::string_view text) {
        // A day is marked as seen before the other tests, so a first record that fails to match
        // still keeps the day's later ones from being tried.
        if (!seen.insert(day).second) return;
        // The starting day never counts, so a repeated search moves on instead of finding the same
        // day.
        if (forward ? day <= from : day >= from) return;
        // Records may come in any order, so the best day so far is kept. Going forward from the
        // 10th with the 20th found, the 25th is passed over without a match and the 15th is still
        // tried.
        if (nearest && (forward ? day >= *nearest : day <= *nearest)) return;
        if (pattern.matches(shownText(text))) nearest = day;
    });
    return nearest;
}

std::optional<std::string> promptPattern(Console& console) {
    drawBottomBar(console, kPrompt);
    console.locate(25, static_cast<int>(kPrompt.size()) + 1);
    console.showCursor();
    std::string pattern;
    for (;;) {
        const InputEvent event = console.waitEvent();
        if (const auto* paste = std::get_if<PasteEvent>(&event)) {
            // Pasted characters pass the same filter as typed ones: a line break in them is
            // dropped and does not act as ENTER.
            for (const char c : paste->text) typeInto(console, pattern, static_cast<std::uint8_t>(c));
        }
        const auto* key = std::get_if<KeyEvent>(&event);
        if (key == nullptr || key->ch == 0) continue;
        if (key->ch == kEnter || key->ch == kEscape) {
            console.hideCursor();
            if (key->ch == kEscape || pattern.empty()) return std::nullopt;
            return pattern;
        }
        if (key->ch == kBackspace || key->ch == kDelete) {
            eraseLast(console, pattern);
        } else {
            typeInto(console, pattern, key->ch);
        }
    }
}

std::optional<CalendarDate> findFromSelected(Program& program, const CalendarDate& selected, bool forward) {
    const std::string& typed = program.shell.findPattern;
    if (typed.empty()) return std::nullopt;
    TextPattern pattern;
    // The typed bytes are CP437 and are compiled as UTF-8; compile answers with the problem in
    // words, or with an empty string when there is none.
    const std::string problem = pattern.compile(cp437ToUtf8(typed));
    if (!problem.empty()) {
        tellNone(program, "Bad pattern: " + problem);
        return std::nullopt;
    }
    const std::optional<CalendarDate> found = findDay(program.store, pattern, selected, forward);
    if (!found) tellNone(program, std::string("No day ") + (forward ? "after" : "before") + " this one matches " + typed);
    return found;
}

}  // namespace bm

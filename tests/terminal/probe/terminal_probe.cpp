// terminal_probe: a console on the real terminal for the terminal tests. It shows a known
// page, describes every event on row 24, and on keys: c changes a few cells and shows the
// cursor, ! aborts (a crash), q ends.

#include <cstdio>
#include <cstdlib>
#include <variant>

#include "platform/console/clock.h"
#include "platform/console/console.h"
#include "platform/errors/run_error.h"
#include "platform/terminal/terminal_backend.h"
#include "terminal/probe/probe_page.h"

namespace {

using namespace bm;

// Puts a Console on the real terminal and drives it from a single loop. The page is drawn first
// and "ready" second, so a reader that sees "ready" knows the drawing calls came before it. After
// that each event is waited for, acted on and described on the event row. Colour and position are
// console state shared by all the steps, so each sets its own before printing.
void drawPage(Console& console) {
    console.setColor(probe::kTitleFg, probe::kTitleBg);
    console.locate(probe::kTitleRow, 1);
    console.print(probe::kTitle);
    // Four rows of 64 cover all 256 bytes: row 2, column 1 gives 0 and row 5, column 64 gives 3 *
    // 64 + 63 = 255.
    for (int row = probe::kFirstGlyphRow; row < probe::kFirstGlyphRow + 4; ++row) {
        for (int column = 1; column <= probe::kGlyphsPerRow; ++column) {
            const std::uint8_t byte = probe::byteAt(row, column);
            console.setColor(probe::fgOf(byte), probe::bgOf(byte));
            console.locate(row, column);
            console.print(std::string(1, static_cast<char>(byte)));
        }
    }
    // Adding 16 to a foreground asks for blinking, so 12 is passed as 28.
    console.setColor(probe::kCornerFg + 16, probe::kCornerBg);
    console.locate(25, 80);
    console.print(std::string(1, static_cast<char>(probe::kCornerByte)));
}

void showEvent(Console& console, const std::string& text) {
    console.setColor(7, 0);
    console.locate(probe::kEventRow, 1);
    // Blanks the whole row first, or the tail of a longer earlier description would remain.
    console.print(std::string(80, ' '));
    console.locate(probe::kEventRow, 1);
    console.print(text.substr(0, 80));
}

std::string describe(const InputEvent& event) {
    if (const auto* key = std::get_if<KeyEvent>(&event)) return probe::describe(*key);
    if (const auto* mouse = std::get_if<MouseEvent>(&event)) {
        return "mouse " + std::to_string(static_cast<int>(mouse->action)) + " " + std::to_string(mouse->button) +
               " " + std::to_string(mouse->row) + " " + std::to_string(mouse->column);
    }
    // Whatever is neither key nor mouse must be a paste, as std::get throws on another
    // alternative.
    return "paste " + std::get<PasteEvent>(event).text;
}

int run() {
    // The console is built on the backend and clock, so it is declared last and destroyed first.
    TerminalBackend backend;
    SystemClock clock;
    Console console(backend, clock);
    drawPage(console);
    showEvent(console, "ready");
    try {
        for (;;) {
            const InputEvent event = console.waitEvent();
            const auto* key = std::get_if<KeyEvent>(&event);
            if (key && key->ch == 'q') return 0;
            // abort() does not unwind, so the destructors of console and backend do not run.
            if (key && key->ch == '!') std::abort();
            if (key && key->ch == 'c') {
                console.setColor(probe::kChangeFg, probe::kChangeBg);
                console.locate(probe::kChangeRow, probe::kChangeColumn);
                console.print(probe::kChangeText);
                console.locate(probe::kChangeRow, probe::kChangeCursorColumn);
                console.showCursor();
            }
            showEvent(console, describe(event));
            // showEvent left the position on the event row, so the cursor is put back where the
            // page header promises it.
            if (key && key->ch == 'c') console.locate(probe::kChangeRow, probe::kChangeCursorColumn);
        }
    } catch (const ProgramEnd&) {
        return 0;
    }
}

}  // namespace

int main() {
    if (!TerminalBackend::available()) {
        std::fputs("terminal_probe: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    return run();
}

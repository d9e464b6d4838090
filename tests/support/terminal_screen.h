#pragma once
// A terminal emulator (libvterm) for tests: bytes go in, cells come out as a user sees
// them, character and colour.

#include <map>
#include <string>
#include <string_view>

#include "platform/text/utf8_writer.h"

struct VTerm;
struct VTermScreen;

namespace bm::test {

// A cell as the emulator shows it. Colours are ANSI palette indexes 0-15; kDefaultColour
// where the terminal's own default is in effect.
struct ScreenCell {
    static constexpr int kDefaultColour = -1;
    char32_t glyph = U' ';
    int fg = kDefaultColour;
    int bg = kDefaultColour;
    bool blink = false;
    // Equal as a user sees them: a blank shows only its background, whatever the terminal
    // keeps as its foreground and blink.
    bool operator==(const ScreenCell& other) const {
        if (glyph == U' ' && other.glyph == U' ') return bg == other.bg;
        return glyph == other.glyph && fg == other.fg && bg == other.bg && blink == other.blink;
    }
};

struct ScreenCursor {
    int row = 1;  // 1-based
    int column = 1;
    bool visible = true;
    bool operator==(const ScreenCursor&) const = default;
};

// What the emulator does beyond the defaults of a modern terminal.
struct Emulation {
    bool altScreen = true;  // false: it refuses the alternate screen (xterm's titeInhibit)
    bool utf8 = true;       // false: it reads each byte as a character of an 8-bit set
};

// The answers to the primary device attributes request (CSI ? ... c) among a terminal's
// answers: all a terminal that answers only that request sends.
std::string deviceAttributesAnswers(std::string_view answers);

class TerminalScreen {
public:
    TerminalScreen(int rows, int columns, Emulation emulation);
    TerminalScreen(int rows, int columns) : TerminalScreen(rows, columns, Emulation{}) {}
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void write(std::string_view bytes);
    // What the terminal has answered to the queries among the bytes written (a cursor
    // position report, say) since the last call; a real terminal sends it back as input.
    std::string takeAnswers();
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    ScreenCell cell(int row, int column) const;  // 1-based
    std::string rowText(int row) const;          // every column of the row, in UTF-8
    std::string text() const;                    // all rows, one per line, for failure messages
    ScreenCursor cursor() const;
    bool altScreen() const { return altScreen_; }
    int bells() const { return bells_; }
    // The DEC private mode (CSI ? n h / l) as last set in the bytes written: 1 set,
    // 0 reset, -1 never mentioned.
    int decMode(int number) const;

private:
    friend struct TerminalScreenCallbacks;
    void trackModes(std::string_view bytes);

    VTerm* vt_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int bells_ = 0;
    std::map<int, bool> decModes_;
    std::string modeCarry_;  // an unfinished CSI ? sequence from the last write
};

}  // namespace bm::test

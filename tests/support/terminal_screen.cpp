/*
 * Feeds terminal output to libvterm and turns its state into plain cells, colours and cursor
 * positions. Each write() passes the bytes through trackModes(), a small parser that records
 * private modes, and then to libvterm, which calls back into the object for cursor visibility, the
 * alternate screen and bells. Answers to queries gather inside libvterm until takeAnswers() drains
 * them. Rows and columns are 1-based here and 0-based in libvterm, so cell() and cursor() convert
 * between the two.
 */
#include "support/terminal_screen.h"

#include <vterm.h>

#include <stdexcept>

namespace bm::test {

// libvterm calls these through C function pointers, so they are static and find their object
// through the user pointer registered in the constructor. Returning 1 tells libvterm that the
// event was handled.
struct TerminalScreenCallbacks {
    static int setTermProp(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<TerminalScreen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<TerminalScreen*>(user)->bells_;
        return 1;
    }
};

namespace {

// The entries are matched by position, so their order must follow libvterm's struct; a null entry
// leaves that event unreported.
const VTermScreenCallbacks kCallbacks = {
    nullptr,                                   // damage
    nullptr,                                   // moverect
    nullptr,                                   // movecursor
    TerminalScreenCallbacks::setTermProp,      // settermprop
    TerminalScreenCallbacks::bell,             // bell
    nullptr,                                   // resize
    nullptr,                                   // sb_pushline
    nullptr,                                   // sb_popline
};

// The default test comes first because libvterm marks a default colour with a flag beside its
// indexed or RGB form.
int paletteIndex(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return ScreenCell::kDefaultColour;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // a direct colour: the program never sends one
}

}  // namespace


// Keeps a sequence only if nothing but digits and semicolons stand between its "?" and a final
// "c": from ESC[3;1R ESC[?1;2c just the second survives, and ESC[?25;1$y is dropped at the "$".
std::string deviceAttributesAnswers(std::string_view answers) {
    std::string kept;
    for (std::size_t at = answers.find("\x1b[?"); at != std::string_view::npos; at = answers.find("\x1b[?", at + 1)) {
        const std::size_t end = answers.find_first_not_of("0123456789;", at + 3);
        if (end != std::string_view::npos && answers[end] == 'c') kept += answers.substr(at, end - at + 1);
    }
    return kept;
}

TerminalScreen::TerminalScreen(int rows, int columns, Emulation emulation)
    : vt_(vterm_new(rows, columns)), screen_(nullptr), rows_(rows), columns_(columns) {
    if (!vt_) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, emulation.utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, emulation.altScreen ? 1 : 0);
    // Registered before the reset, so that properties the reset announces already reach this
    // object.
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_reset(screen_, 1);
}

// This also frees the screen, which belongs to the VTerm.
TerminalScreen::~TerminalScreen() { vterm_free(vt_); }

void TerminalScreen::write(std::string_view bytes) {
    trackModes(bytes);
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string TerminalScreen::takeAnswers() {
    std::string answers(vterm_output_get_buffer_current(vt_), '\0');
    answers.resize(vterm_output_read(vt_, answers.data(), answers.size()));
    return answers;
}

void TerminalScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    vterm_screen_flush_damage(screen_);
}

ScreenCell TerminalScreen::cell(int row, int column) const {
    VTermScreenCell raw{};
    // The bounds are checked before libvterm is asked: with 80 columns, column 80 reads index 79
    // and column 81 throws.
    if (row < 1 || row > rows_ || column < 1 || column > columns_ ||
        !vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &raw)) {
        throw std::out_of_range("no such cell on the terminal screen");
    }
    ScreenCell cell;
    // A cell nothing was written to holds 0 and reads as a blank. Only the first code point is
    // kept, without any combining marks.
    cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.fg = paletteIndex(raw.fg, true);
    cell.bg = paletteIndex(raw.bg, false);
    cell.blink = raw.attrs.blink != 0;
    return cell;
}

std::string TerminalScreen::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += utf8Of(cell(row, column).glyph);
    return text;
}

std::string TerminalScreen::text() const {
    std::string all;
    for (int row = 1; row <= rows_; ++row) all += rowText(row) + "\n";
    return all;
}

ScreenCursor TerminalScreen::cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return {position.row + 1, position.col + 1, cursorVisible_};
}

int TerminalScreen::decMode(int number) const {
    const auto found = decModes_.find(number);
    return found == decModes_.end() ? -1 : (found->second ? 1 : 0);
}

// Sequences may be split anywhere between writes, so an unfinished tail waits in modeCarry_ and is
// put before the next bytes. ESC[?10 followed by 49h thus sets mode 1049 once, when the "h"
// arrives.
void TerminalScreen::trackModes(std::string_view bytes) {
    std::string data = modeCarry_ + std::string(bytes);
    modeCarry_.clear();
    std::size_t at = 0;
    while ((at = data.find('\x1b', at)) != std::string::npos) {
        std::size_t i = at + 1;
        const std::string_view introducer = "[?";
        std::size_t matched = 0;
        while (matched < introducer.size() && i < data.size() && data[i] == introducer[matched]) {
            ++i;
            ++matched;
        }
        if (i == data.size()) {  // the sequence may continue in the next write
            modeCarry_ = data.substr(at);
            return;
        }
        if (matched < introducer.size()) {
            // Resumes at the byte that did not match without skipping it, as it may itself be an
            // ESC that starts another sequence.
            at = i;
            continue;
        }
        std::string numbers;
        while (i < data.size() && ((data[i] >= '0' && data[i] <= '9') || data[i] == ';')) numbers += data[i++];
        if (i == data.size()) {
            modeCarry_ = data.substr(at);
            return;
        }
        if (data[i] == 'h' || data[i] == 'l') {
            std::size_t start = 0;
            while (start <= numbers.size()) {
                // One sequence can carry several modes: "1049;25" gives 1049 from positions 0 to 4
                // and 25 from 5 to 7, then start becomes 8 and the loop ends. Empty parameters are
                // passed over.
                const std::size_t end = std::min(numbers.find(';', start), numbers.size());
                if (end > start) decModes_[std::stoi(numbers.substr(start, end - start))] = data[i] == 'h';
                start = end + 1;
            }
        }
        at = i;
    }
}

}  // namespace bm::test

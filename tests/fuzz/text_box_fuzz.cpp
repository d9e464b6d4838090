// A multi-line text box in a modal window on random key streams, mouse actions, pastes,
// property writes and window sizes. After every step the selection lies inside the text,
// and the text is what a model of the edits says.
//
// Input: the window's place and size, the box's look, a starting text, then steps; each
// step is one byte choosing its kind, followed by the bytes that kind needs.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_bytes.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/errors/run_error.h"
#include "platform/toolkit/toolkit.h"

namespace {

using bm::fuzz::require;

constexpr std::string_view kWindowName = "frmFuzz";
constexpr std::string_view kBoxName = "txtEdit";
// The box keeps this many steps to undo; the model forgets the oldest ones the same way.
constexpr std::size_t kUndoDepth = 200;

constexpr std::array<std::uint8_t, 12> kMoveKeys{bm::scan::Up,       bm::scan::Down,      bm::scan::Left,
                                                  bm::scan::Right,    bm::scan::Home,      bm::scan::End,
                                                  bm::scan::PageUp,   bm::scan::PageDown,  bm::scan::CtrlLeft,
                                                  bm::scan::CtrlRight, bm::scan::CtrlHome, bm::scan::CtrlEnd};

int lineBreakAt(const std::string& text, int index) {
    if (index < 0 || index >= static_cast<int>(text.size())) return 0;
    if (text[index] == '\r') return index + 1 < static_cast<int>(text.size()) && text[index + 1] == '\n' ? 2 : 1;
    return text[index] == '\n' ? 1 : 0;
}

// What the box should show after a step; a selection left open is only bounds-checked.
struct Expectation {
    std::string text;
    std::optional<int> selStart;
    std::optional<int> selLength;
};

// The text as the edits made it, with the box's undo and redo history.
class EditModel {
public:
    explicit EditModel(bm::TextBox& box) : box_(box) {}

    void startWith(std::string text) {
        if (text != box_.text()) {
            undo_.clear();
            redo_.clear();
        }
        expect_ = Expectation{text, 0, 0};
        box_.setText(std::move(text));
        check();
    }

    // Before a key goes to the box: what it will make of the text.
    void beforeKey(const bm::KeyEvent& key) {
        check();
        const State now = state();
        if (key.ch == 0) {
            if (key.scan == bm::scan::Delete) {
                const int step = now.length > 0 ? 0 : std::max(lineBreakAt(now.text, now.start), 1);
                erase(now, now.start, now.start + std::min(step, now.size() - now.start));
            } else {
                const bool extend = (key.mods & bm::mod::Shift) != 0;
                expect_ = Expectation{now.text, std::nullopt, extend ? std::nullopt : std::optional<int>(0)};
            }
        } else if (key.ch == 8) {
            const bool breakBefore = now.start >= 2 && now.text.compare(now.start - 2, 2, "\r\n") == 0;
            const int step = now.length > 0 || now.start == 0 ? 0 : (breakBefore ? 2 : 1);
            erase(now, now.start - step, now.start);
        } else if (key.ch == 13) {
            replace(now, "\r\n", 2);
        } else if (key.ch >= 32) {
            replace(now, std::string(1, static_cast<char>(key.ch)), 1);
        } else if (key.ch == 26) {
            travel(now, undo_, redo_);
        } else if (key.ch == 25) {
            travel(now, redo_, undo_);
        } else {
            expect_ = Expectation{now.text, now.start, now.length};
        }
    }
    void beforePaste(std::string_view text) {
        check();
        const State now = state();
        replace(now, std::string(text), static_cast<int>(text.size()));
    }
    void beforeMouse() {
        check();
        expect_ = Expectation{state().text, std::nullopt, std::nullopt};
    }

    // Property writes, as the window's handlers make them.
    void setSelStart(int start) {
        check();
        const State now = state();
        box_.setSelStart(start);
        expect_ = Expectation{now.text, std::clamp(start, 0, now.size()), 0};
        check();
    }
    void setSelLength(int length) {
        check();
        const State now = state();
        box_.setSelLength(length);
        expect_ = Expectation{now.text, now.start, std::clamp(length, 0, now.size() - now.start)};
        check();
    }
    void setSelText(std::string text) {
        check();
        const State now = state();
        replace(now, text, 0);
        box_.setSelText(std::move(text));
        check();
    }
    void setText(std::string text) {
        check();
        const State now = state();
        if (text == now.text) {
            expect_ = Expectation{now.text, now.start, now.length};
            box_.setText(std::move(text));
            check();
            return;
        }
        startWith(std::move(text));
    }
    void keepText() {
        check();
        const State now = state();
        expect_ = Expectation{now.text, now.start, now.length};
    }

    // The box against the expectation of the last step, and the selection inside the text.
    void check() const {
        const int size = static_cast<int>(box_.text().size());
        const int start = box_.selStart(), length = box_.selLength();
        require(start >= 0 && start <= size, "the selection starts inside the text");
        require(length >= 0 && start + length <= size, "the selection ends inside the text");
        require(box_.selText() == box_.text().substr(start, length), "the selected text is the text selected");
        if (!expect_) return;
        require(box_.text() == expect_->text, "the text is what the edits made");
        if (expect_->selStart) require(start == *expect_->selStart, "the caret is where the edit leaves it");
        if (expect_->selLength) require(length == *expect_->selLength, "the selection is what the step leaves");
    }

private:
    struct State {
        std::string text;
        int start = 0;
        int length = 0;
        int size() const { return static_cast<int>(text.size()); }
    };
    State state() const { return State{box_.text(), box_.selStart(), box_.selLength()}; }

    // The selection replaced by `insert`; the caret `caretStep` characters after its start.
    void replace(const State& now, const std::string& insert, int caretStep) {
        std::string text = now.text.substr(0, now.start) + insert + now.text.substr(now.start + now.length);
        remember(now.text, text);
        expect_ = Expectation{std::move(text), now.start + caretStep, 0};
    }
    // The selection, or when there is none the characters from..to, taken out.
    void erase(const State& now, int from, int to) {
        if (now.length > 0) {
            from = now.start;
            to = now.start + now.length;
        }
        std::string text = now.text.substr(0, from) + now.text.substr(to);
        remember(now.text, text);
        expect_ = Expectation{std::move(text), from, 0};
    }
    void remember(const std::string& before, const std::string& after) {
        if (before == after) return;
        undo_.push_back(before);
        if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
        redo_.clear();
    }
    // Undo (from the undo history to the redo history) or redo (the other way round).
    void travel(const State& now, std::vector<std::string>& from, std::vector<std::string>& to) {
        if (from.empty()) {
            expect_ = Expectation{now.text, now.start, now.length};
            return;
        }
        to.push_back(now.text);
        expect_ = Expectation{from.back(), std::nullopt, std::nullopt};
        from.pop_back();
    }

    bm::TextBox& box_;
    std::optional<Expectation> expect_;
    std::vector<std::string> undo_;
    std::vector<std::string> redo_;
};

bm::WindowDefinition windowFrom(bm::fuzz::FuzzBytes& input) {
    bm::WindowDefinition window;
    window.name = kWindowName;
    window.caption = "Fuzz";
    window.left = input.number(0, 60);
    window.top = input.number(0, 20);
    window.width = input.number(2, bm::kColumns - window.left);
    window.height = input.number(2, bm::kRows - window.top);
    const std::uint8_t look = input.byte();
    bm::ControlDefinition box;
    box.kind = bm::ControlDefinition::Kind::TextBox;
    box.name = kBoxName;
    box.multiLine = true;
    box.wordWrap = (look & 1) == 0;
    box.borderStyle = (look >> 1) & 1;
    box.verticalScrollBar = (look & 4) != 0;
    box.horizontalScrollBar = (look & 8) != 0;
    window.controls.push_back(box);
    // The box fills the client area, whatever size the window takes.
    window.bindings.push_back({"", bm::EventKind::Resize, [](bm::Window& w, bm::EventArgs&) {
                                   w.textBox(kBoxName).move(0, 0, w.clientWidth(), w.clientHeight());
                               }});
    return window;
}

bm::MouseEvent mouseFrom(bm::fuzz::FuzzBytes& input) {
    bm::MouseEvent mouse;
    mouse.action = static_cast<bm::MouseEvent::Action>(input.number(0, 5));
    mouse.button = input.number(0, 2);
    mouse.row = input.number(1, bm::kRows);
    mouse.column = input.number(1, bm::kColumns);
    mouse.mods = input.flag() ? bm::mod::Shift : 0;
    return mouse;
}

// Reads the steps and puts them on the script: a check and the model's expectation before
// every event, property writes as checkpoints followed by an ignored event to redraw.
void scriptSteps(bm::fuzz::FuzzBytes& input, bm::HeadlessBackend& backend, EditModel& model, bm::Window& window) {
    const auto pushKey = [&](bm::KeyEvent key) {
        backend.pushCheckpoint([&model, key] { model.beforeKey(key); });
        backend.push(key);
    };
    const auto pushWrite = [&](bm::HeadlessBackend::Checkpoint write) {
        backend.pushCheckpoint(std::move(write));
        backend.pushCheckpoint([&model] { model.keepText(); });
        backend.push(bm::MouseEvent{bm::MouseEvent::Action::Move, 0, 1, 1, 0});
    };
    while (!input.empty()) {
        switch (input.byte() % 12) {
            case 0:
            case 1:
            case 2: pushKey(bm::charKey(std::max<std::uint8_t>(input.byte(), 1))); break;
            case 3: pushKey(bm::charKey(8)); break;
            case 4: pushKey(bm::charKey(13)); break;
            case 5: pushKey(bm::extendedKey(bm::scan::Delete)); break;
            case 6: {
                const std::uint8_t choice = input.byte();
                const std::uint8_t mods = ((choice & 0x10) ? bm::mod::Shift : 0) | ((choice & 0x20) ? bm::mod::Ctrl : 0);
                pushKey(bm::extendedKey(kMoveKeys[choice % kMoveKeys.size()], mods));
                break;
            }
            case 7: {
                std::string text(input.take(input.number(0, 31)));
                backend.pushCheckpoint([&model, text] { model.beforePaste(text); });
                backend.push(bm::PasteEvent{text});
                break;
            }
            case 8: {
                const bm::MouseEvent mouse = mouseFrom(input);
                backend.pushCheckpoint([&model] { model.beforeMouse(); });
                backend.push(mouse);
                break;
            }
            case 9: {
                const bool start = input.flag();
                const int value = static_cast<std::int8_t>(input.byte()) * 4;
                pushWrite([&model, start, value] { start ? model.setSelStart(value) : model.setSelLength(value); });
                break;
            }
            case 10: {
                std::string text(input.take(input.number(0, 15)));
                pushWrite([&model, text] { model.setSelText(text); });
                break;
            }
            default: {
                if (input.flag()) {
                    const int width = input.number(0, 90), height = input.number(0, 30);
                    pushWrite([&model, &window, width, height] {
                        model.keepText();
                        window.resize(width, height);
                    });
                } else {
                    std::string text(input.take(input.number(0, 63)));
                    pushWrite([&model, text] { model.setText(text); });
                }
                break;
            }
        }
    }
    backend.pushCheckpoint([&model] { model.check(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bm::fuzz::FuzzBytes input(data, size);
    bm::HeadlessBackend backend;
    const bm::FixedClock clock("01-02-1995", "12:00:00");
    bm::Console console(backend, clock);
    bm::Toolkit toolkit(console);
    toolkit.define(windowFrom(input));

    bm::Window& window = toolkit.window(kWindowName);
    EditModel model(window.textBox(kBoxName));
    model.startWith(std::string(input.take(input.number(0, 80))));
    scriptSteps(input, backend, model, window);
    try {
        toolkit.showModal(kWindowName);
    } catch (const bm::ProgramEnd&) {
        // The script ran dry: every step has been checked.
    }
    require(backend.scriptEmpty(), "every step of the script ran");
    require(backend.unmarkedRowChanges() == 0, "every row the toolkit changes is passed on as written");
    return 0;
}

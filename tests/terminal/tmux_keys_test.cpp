// The key sequences that tmux and screen send (whatever TERM says inside them), decoded
// to the keys the program reads. tmux 3 sends the xterm forms; screen passes on those of
// the terminal outside it, rxvt's among them.

#include <gtest/gtest.h>

#include "platform/terminal/key_decoder.h"

namespace bm {
namespace {

// The bytes are one complete key press, given to the decoder in a single feed; name only labels
// the case in failure output.
struct MultiplexerKey {
    const char* name;
    std::string bytes;
    KeyEvent key;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of a dump of the struct.
void PrintTo(const MultiplexerKey& c, std::ostream* out) { *out << c.name; }

class MultiplexerKeys : public ::testing::TestWithParam<MultiplexerKey> {};

// The timeout is not called here, so the key must come out of the feed itself, as exactly one
// event. A decoder that held the sequence back would fail.
TEST_P(MultiplexerKeys, DecodeToOneKey) {
    KeyDecoder decoder;
    const std::vector<InputEvent> events = decoder.feed(GetParam().bytes, 0);
    // ASSERT rather than EXPECT, because the next line reads events[0], which an empty vector does
    // not have.
    ASSERT_EQ(events.size(), 1u);
    const auto* key = std::get_if<KeyEvent>(&events[0]);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->ch, GetParam().key.ch);
    EXPECT_EQ(key->scan, GetParam().key.scan);
    EXPECT_EQ(key->mods, GetParam().key.mods);
}

// In the xterm form the number after the semicolon is 1 plus the modifier bits (Shift 1, Ctrl 4),
// so 2 is Shift and 6 is Ctrl+Shift. Shift keeps the plain scan code and shows only in mods, while
// Ctrl also changes the scan code, to CtrlRight. The AltF literal is split because f is a hex
// digit and would otherwise be taken into the \x1b escape.
INSTANTIATE_TEST_SUITE_P(
    TmuxSendKeys, MultiplexerKeys,
    ::testing::Values(MultiplexerKey{"ShiftUp", "\x1b[1;2A", extendedKey(scan::Up, mod::Shift)},
                      MultiplexerKey{"ShiftDown", "\x1b[1;2B", extendedKey(scan::Down, mod::Shift)},
                      MultiplexerKey{"ShiftRight", "\x1b[1;2C", extendedKey(scan::Right, mod::Shift)},
                      MultiplexerKey{"ShiftLeft", "\x1b[1;2D", extendedKey(scan::Left, mod::Shift)},
                      MultiplexerKey{"ShiftHome", "\x1b[1;2H", extendedKey(scan::Home, mod::Shift)},
                      MultiplexerKey{"ShiftEnd", "\x1b[1;2F", extendedKey(scan::End, mod::Shift)},
                      MultiplexerKey{"CtrlShiftRight", "\x1b[1;6C",
                                     extendedKey(scan::CtrlRight, mod::Ctrl | mod::Shift)},
                      MultiplexerKey{"Home", "\x1b[1~", extendedKey(scan::Home)},
                      MultiplexerKey{"End", "\x1b[4~", extendedKey(scan::End)},
                      MultiplexerKey{"F10", "\x1b[21~", extendedKey(scan::F10)},
                      MultiplexerKey{"AltF",
                                     "\x1b"
                                     "f",
                                     KeyEvent{0, scan::altLetter('F'), mod::Alt}}));

// Here the modifier is in the shape of the sequence, not in a number: a lowercase final after ESC
// [ means Shift, and after ESC O it means Ctrl. ESC [ a is Shift+Up, ESC O a is Ctrl+Up.
INSTANTIATE_TEST_SUITE_P(
    RxvtUnderScreen, MultiplexerKeys,
    ::testing::Values(MultiplexerKey{"ShiftUp", "\x1b[a", extendedKey(scan::Up, mod::Shift)},
                      MultiplexerKey{"ShiftDown", "\x1b[b", extendedKey(scan::Down, mod::Shift)},
                      MultiplexerKey{"ShiftRight", "\x1b[c", extendedKey(scan::Right, mod::Shift)},
                      MultiplexerKey{"ShiftLeft", "\x1b[d", extendedKey(scan::Left, mod::Shift)},
                      MultiplexerKey{"CtrlUp", "\x1bOa", extendedKey(scan::CtrlUp, mod::Ctrl)},
                      MultiplexerKey{"CtrlDown", "\x1bOb", extendedKey(scan::CtrlDown, mod::Ctrl)},
                      MultiplexerKey{"CtrlRight", "\x1bOc", extendedKey(scan::CtrlRight, mod::Ctrl)},
                      MultiplexerKey{"CtrlLeft", "\x1bOd", extendedKey(scan::CtrlLeft, mod::Ctrl)}));

// A lowercase final with parameters is not an rxvt arrow (ESC [ 2 a is nothing here).
TEST(MultiplexerKeys, ParametersBeforeALowercaseFinalAreNoArrow) {
    KeyDecoder decoder;
    // An empty result rules out both a Shift+Up and a stray typed 2 or a.
    EXPECT_TRUE(decoder.feed("\x1b[2a", 0).empty());
}

}  // namespace
}  // namespace bm

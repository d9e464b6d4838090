/*
 * Feeds terminal byte sequences to KeyDecoder and compares the key, mouse and paste events that
 * come out. The table cases expect one feed to settle everything, leaving no deadline, while the
 * timing and split cases pass explicit millisecond times to feed(), timeout() and deadline() to
 * show when waiting bytes are joined, released or dropped. Times within one decoder's life never
 * go backwards. The last tests check that the result does not depend on how reads are split, how
 * pasted text is translated, and that random input cannot swallow a later key.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

namespace bm {

// Prints the character as a number, since many keys have a control code or 0 there. The printers
// for event types stand in bm, outside the unnamed namespace, so that argument-dependent lookup
// finds them from GoogleTest.
void PrintTo(const KeyEvent& key, std::ostream* out) {
    *out << "Key{ch " << int(key.ch) << ", scan " << int(key.scan) << ", mods " << int(key.mods) << "}";
}
void PrintTo(const MouseEvent& mouse, std::ostream* out) {
    *out << "Mouse{action " << int(mouse.action) << ", button " << mouse.button << ", row " << mouse.row
         << ", column " << mouse.column << ", mods " << int(mouse.mods) << "}";
}
// PrintToString escapes control characters, which keeps the CR LF pairs in a pasted text visible
// in a failure message.
void PrintTo(const PasteEvent& paste, std::ostream* out) { *out << "Paste{" << ::testing::PrintToString(paste.text) << "}"; }

namespace {

using Events = std::vector<InputEvent>;

// A key named by its scan code. The modifiers are given separately even where the scan code
// already implies one, as with CtrlLeft and mod::Ctrl.
KeyEvent ext(std::uint8_t code, std::uint8_t mods = 0) { return extendedKey(code, mods); }
// A letter held with Alt has character 0 and is told apart by its scan code alone. A capital adds
// no Shift: alt('Q') expects just mod::Alt.
KeyEvent alt(char letter) { return KeyEvent{0, scan::altLetter(letter), mod::Alt}; }
// Takes row before column, the reverse of the byte sequence: "\x1b[<0;10;5M" is expected as row 5,
// column 10.
MouseEvent mouse(MouseEvent::Action action, int button, int row, int column, std::uint8_t mods = 0) {
    return MouseEvent{action, button, row, column, mods};
}

// One table row. The bytes are a std::string rather than a C string so that a row can contain a
// NUL.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Events events;  // what a single feed of the bytes gives, without waiting for any timeout
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderTableTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTableTest, DecodesWithoutWaiting) {
    // A new decoder for each row, so no unfinished sequence or paste carries over from another
    // case.
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed(GetParam().bytes, 0), GetParam().events);
    // An empty deadline shows that the decoder holds nothing back. Without this check a row
    // expecting no events would also pass if its bytes were merely still waiting.
    EXPECT_EQ(decoder.deadline(), std::nullopt) << "bytes left waiting";
}

using A = MouseEvent::Action;

// Cursor keys come in two forms, ESC [ and ESC O, and both must give the same key. The numbers
// before ~ are not contiguous while the scan codes are: F5 is 15 and F6 is 17, yet they map to 63
// and 64. Keypad Enter becomes the same character 13 as the main Enter key.
INSTANTIATE_TEST_SUITE_P(
    Xterm, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"Up", "\x1b[A", {ext(scan::Up)}}, DecodeCase{"Down", "\x1b[B", {ext(scan::Down)}},
        DecodeCase{"Right", "\x1b[C", {ext(scan::Right)}}, DecodeCase{"Left", "\x1b[D", {ext(scan::Left)}},
        DecodeCase{"Home", "\x1b[H", {ext(scan::Home)}}, DecodeCase{"End", "\x1b[F", {ext(scan::End)}},
        DecodeCase{"AppUp", "\x1bOA", {ext(scan::Up)}}, DecodeCase{"AppLeft", "\x1bOD", {ext(scan::Left)}},
        DecodeCase{"AppHome", "\x1bOH", {ext(scan::Home)}}, DecodeCase{"AppEnd", "\x1bOF", {ext(scan::End)}},
        DecodeCase{"Insert", "\x1b[2~", {ext(scan::Insert)}}, DecodeCase{"Delete", "\x1b[3~", {ext(scan::Delete)}},
        DecodeCase{"PageUp", "\x1b[5~", {ext(scan::PageUp)}}, DecodeCase{"PageDown", "\x1b[6~", {ext(scan::PageDown)}},
        DecodeCase{"F1", "\x1bOP", {ext(59)}}, DecodeCase{"F4", "\x1bOS", {ext(62)}},
        DecodeCase{"F5", "\x1b[15~", {ext(63)}}, DecodeCase{"F6", "\x1b[17~", {ext(64)}},
        DecodeCase{"F9", "\x1b[20~", {ext(67)}}, DecodeCase{"F10", "\x1b[21~", {ext(scan::F10)}},
        DecodeCase{"F11", "\x1b[23~", {ext(scan::F11)}}, DecodeCase{"F12", "\x1b[24~", {ext(scan::F12)}},
        DecodeCase{"ShiftTab", "\x1b[Z", {ext(scan::ShiftTab, mod::Shift)}},
        DecodeCase{"KeypadEnter", "\x1bOM", {charKey(13)}}));

// Other terminals' bytes for keys the xterm table also covers, so several spellings lead to one
// scan code: F1 is 59 whether it arrives as ESC O P, ESC [ [ A or ESC [ 11 ~. In LinuxUnknownF
// only the ESC [ [ prefix is lost; the unrecognised Z is kept and comes through as a typed
// character, followed by x.
INSTANTIATE_TEST_SUITE_P(
    Vt220AndLinuxConsole, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"Home1", "\x1b[1~", {ext(scan::Home)}}, DecodeCase{"End4", "\x1b[4~", {ext(scan::End)}},
                      DecodeCase{"RxvtHome", "\x1b[7~", {ext(scan::Home)}}, DecodeCase{"RxvtEnd", "\x1b[8~", {ext(scan::End)}},
                      DecodeCase{"LinuxF1", "\x1b[[A", {ext(59)}}, DecodeCase{"LinuxF3", "\x1b[[C", {ext(61)}},
                      DecodeCase{"LinuxF5", "\x1b[[E", {ext(63)}}, DecodeCase{"Vt220F1", "\x1b[11~", {ext(59)}},
                      DecodeCase{"Vt220F4", "\x1b[14~", {ext(62)}}, DecodeCase{"Vt220F8", "\x1b[19~", {ext(66)}},
                      DecodeCase{"LinuxUnknownF", "\x1b[[Zx", {charKey('Z'), charKey('x')}}));

// tmux sends the xterm forms whatever TERM says inside it.
INSTANTIATE_TEST_SUITE_P(
    ModifiedAndTmux, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"ShiftLeft", "\x1b[1;2D", {ext(scan::Left, mod::Shift)}},
        DecodeCase{"ShiftRight", "\x1b[1;2C", {ext(scan::Right, mod::Shift)}},
        DecodeCase{"ShiftUp", "\x1b[1;2A", {ext(scan::Up, mod::Shift)}},
        DecodeCase{"ShiftDown", "\x1b[1;2B", {ext(scan::Down, mod::Shift)}},
        DecodeCase{"ShiftHome", "\x1b[1;2H", {ext(scan::Home, mod::Shift)}},
        DecodeCase{"ShiftEnd", "\x1b[1;2F", {ext(scan::End, mod::Shift)}},
        DecodeCase{"AltUp", "\x1b[1;3A", {ext(scan::Up, mod::Alt)}},
        DecodeCase{"CtrlLeft", "\x1b[1;5D", {ext(scan::CtrlLeft, mod::Ctrl)}},
        DecodeCase{"CtrlRight", "\x1b[1;5C", {ext(scan::CtrlRight, mod::Ctrl)}},
        DecodeCase{"CtrlUp", "\x1b[1;5A", {ext(scan::CtrlUp, mod::Ctrl)}},
        DecodeCase{"CtrlDown", "\x1b[1;5B", {ext(scan::CtrlDown, mod::Ctrl)}},
        DecodeCase{"CtrlHome", "\x1b[1;5H", {ext(scan::CtrlHome, mod::Ctrl)}},
        DecodeCase{"CtrlEnd", "\x1b[1;5F", {ext(scan::CtrlEnd, mod::Ctrl)}},
        DecodeCase{"CtrlPageUp", "\x1b[5;5~", {ext(scan::CtrlPageUp, mod::Ctrl)}},
        DecodeCase{"CtrlPageDown", "\x1b[6;5~", {ext(scan::CtrlPageDown, mod::Ctrl)}},
        DecodeCase{"CtrlShiftLeft", "\x1b[1;6D", {ext(scan::CtrlLeft, mod::Ctrl | mod::Shift)}},
        DecodeCase{"ShiftDelete", "\x1b[3;2~", {ext(scan::Delete, mod::Shift)}},
        DecodeCase{"ShiftF1", "\x1b[1;2P", {ext(scan::ShiftF1, mod::Shift)}},
        DecodeCase{"CtrlF5", "\x1b[15;5~", {ext(scan::CtrlF1 + 4, mod::Ctrl)}},
        DecodeCase{"AltF10", "\x1b[21;3~", {ext(scan::AltF1 + 9, mod::Alt)}},
        DecodeCase{"ShiftF12", "\x1b[24;2~", {ext(136, mod::Shift)}},
        DecodeCase{"MetaIgnored", "\x1b[1;9D", {ext(scan::Left)}}));

// screen passes on the forms of the terminal outside it, rxvt's among them: Shift+arrows as
// ESC [ a-d and Ctrl+arrows as ESC O a-d.
INSTANTIATE_TEST_SUITE_P(
    RxvtUnderScreen, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"ShiftUp", "\x1b[a", {ext(scan::Up, mod::Shift)}},
                      DecodeCase{"ShiftDown", "\x1b[b", {ext(scan::Down, mod::Shift)}},
                      DecodeCase{"ShiftRight", "\x1b[c", {ext(scan::Right, mod::Shift)}},
                      DecodeCase{"ShiftLeft", "\x1b[d", {ext(scan::Left, mod::Shift)}},
                      DecodeCase{"CtrlUp", "\x1bOa", {ext(scan::CtrlUp, mod::Ctrl)}},
                      DecodeCase{"CtrlDown", "\x1bOb", {ext(scan::CtrlDown, mod::Ctrl)}},
                      DecodeCase{"CtrlRight", "\x1bOc", {ext(scan::CtrlRight, mod::Ctrl)}},
                      DecodeCase{"CtrlLeft", "\x1bOd", {ext(scan::CtrlLeft, mod::Ctrl)}},
                      // A lowercase final after parameters is no rxvt arrow.
                      DecodeCase{"ParametersBeforeLowercaseFinal", "\x1b[2a", {}}));

// Characters leave the decoder as code page 437 bytes: the UTF-8 pair C3 A9 becomes 130, and a
// character without a place there, such as the euro sign, disappears without disturbing its
// neighbours. Both 127 and 8 are Backspace, and both CR and LF are Enter. The NUL row passes an
// explicit length, because a C string would end at its first byte. The euro row splits its
// literal, since a b directly after \xAC would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Characters, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"AltX", "\x1bx", {alt('x')}}, DecodeCase{"AltShiftQ", "\x1bQ", {alt('Q')}},
        DecodeCase{"Backspace127", "\x7f", {charKey(8)}}, DecodeCase{"Backspace8", "\x08", {charKey(8)}},
        DecodeCase{"Tab", "\t", {charKey(9)}}, DecodeCase{"Enter", "\r", {charKey(13)}},
        DecodeCase{"KeypadEnterAsLineFeed", "\n", {charKey(13)}},
        DecodeCase{"ControlKeys", "\x13\x03\x04\x11\x18\x16\x1a",
                   {charKey(19), charKey(3), charKey(4), charKey(17), charKey(24), charKey(22), charKey(26)}},
        DecodeCase{"Letters", "aZ1 ", {charKey('a'), charKey('Z'), charKey('1'), charKey(' ')}},
        DecodeCase{"Utf8ToCp437", "\xC3\xA9\xC3\xBC\xC2\xA3", {charKey(130), charKey(129), charKey(156)}},
        DecodeCase{"Utf8NotInCp437Dropped", "a\xE2\x82\xAC" "b", {charKey('a'), charKey('b')}},
        DecodeCase{"InvalidUtf8Dropped", "\xFF\x80x", {charKey('x')}},
        DecodeCase{"NulDropped", std::string("\0y", 2), {charKey('y')}},
        DecodeCase{"MixedRun", "ab\x1b[Ac", {charKey('a'), charKey('b'), ext(scan::Up), charKey('c')}}));

// ESC and the bytes of a key arriving together are that key held with Alt: never ESC (which
// closes the message window and ends the program) followed by the key.
INSTANTIATE_TEST_SUITE_P(
    AltCombinations, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"AltBackspace", "\x1b\x7f", {ext(14, mod::Alt)}},
        DecodeCase{"CtrlAltH", "\x1b\x08", {ext(14, mod::Alt)}},
        DecodeCase{"AltDigits", "\x1b" "1\x1b" "0\x1b=", {ext(120, mod::Alt), ext(129, mod::Alt), ext(131, mod::Alt)}},
        DecodeCase{"AltPunctuation", "\x1b.\x1b;\x1b/\x1b]", {ext(52, mod::Alt), ext(39, mod::Alt), ext(53, mod::Alt),
                                                              ext(27, mod::Alt)}},
        DecodeCase{"AltShiftedPunctuation", "\x1b!\x1b?", {ext(120, mod::Alt | mod::Shift), ext(53, mod::Alt | mod::Shift)}},
        DecodeCase{"AltSpace", "\x1b ", {ext(57, mod::Alt)}},
        DecodeCase{"AltTab", "\x1b\t", {ext(165, mod::Alt)}},
        DecodeCase{"AltEnter", "\x1b\r", {ext(28, mod::Alt)}},
        DecodeCase{"AltKeypadEnter", "\x1b\n", {ext(28, mod::Alt)}},
        DecodeCase{"CtrlAltLetter", "\x1b\x13", {ext(scan::altLetter('S'), mod::Ctrl | mod::Alt)}},
        DecodeCase{"AltEscThenKey", "\x1b\x1bx", {ext(1, mod::Alt), charKey('x')}},
        DecodeCase{"RxvtAltArrow", "\x1b\x1b[A", {ext(scan::Up, mod::Alt)}},
        DecodeCase{"RxvtAltF1", "\x1b\x1bOP", {ext(scan::AltF1, mod::Alt)}},
        DecodeCase{"AltKeypadEnterSs3", "\x1b\x1bOM", {ext(28, mod::Alt)}},
        DecodeCase{"AltWithAccentedLetterIgnored", "\x1b\xC3\xA9z", {charKey('z')}}));

// The first mouse field combines button and flags: 32 marks motion, so 32 is a drag with button 0
// and 35 (32 + 3) a move with no button; 20 is 16 + 4, Ctrl and Shift on a left press. A report
// without its row is dropped whole, but the z after it survives. In a paste, LF, CR and CR LF each
// become one CR LF, and an escape sequence loses only its ESC, so "[A" stays as text instead of
// turning into an Up key.
INSTANTIATE_TEST_SUITE_P(
    MouseAndPaste, KeyDecoderTableTest,
    ::testing::Values(
        DecodeCase{"LeftPress", "\x1b[<0;10;5M", {mouse(A::Press, 0, 5, 10)}},
        DecodeCase{"LeftRelease", "\x1b[<0;10;5m", {mouse(A::Release, 0, 5, 10)}},
        DecodeCase{"RightPress", "\x1b[<2;80;25M", {mouse(A::Press, 2, 25, 80)}},
        DecodeCase{"Drag", "\x1b[<32;11;5M", {mouse(A::Drag, 0, 5, 11)}},
        DecodeCase{"Move", "\x1b[<35;3;4M", {mouse(A::Move, 0, 4, 3)}},
        DecodeCase{"WheelUp", "\x1b[<64;2;3M", {mouse(A::WheelUp, 0, 3, 2)}},
        DecodeCase{"WheelDown", "\x1b[<65;2;3M", {mouse(A::WheelDown, 0, 3, 2)}},
        DecodeCase{"CtrlShiftPress", "\x1b[<20;1;1M", {mouse(A::Press, 0, 1, 1, mod::Ctrl | mod::Shift)}},
        DecodeCase{"MouseWithoutRowDropped", "\x1b[<0;10Mz", {charKey('z')}},
        DecodeCase{"BackButtonDropped", "\x1b[<128;4;3M\x1b[<128;4;3m", {}},
        DecodeCase{"ForwardButtonDropped", "\x1b[<129;4;3M", {}},
        DecodeCase{"Paste", "\x1b[200~h\xC3\xA9llo\r\nworld\nx\ry\x1b[201~",
                   {PasteEvent{"h\x82llo\r\nworld\r\nx\r\ny"}}},
        DecodeCase{"PasteKeepsKeysOut", "\x1b[200~a\x1b[Ab\tc\x1b[201~z", {PasteEvent{"a[Ab\tc"}, charKey('z')}},
        DecodeCase{"StrayPasteEndDropped", "\x1b[201~q", {charKey('q')}}));

// An unknown but well-formed sequence is consumed through its final byte, so none of it leaks out
// as typed text. A control byte inside an unfinished sequence cancels that sequence and still
// counts itself: Enter arrives as Enter, and ESC starts the next sequence. After ESC O an unknown
// z is swallowed, unlike the unknown letter after ESC [ [.
INSTANTIATE_TEST_SUITE_P(
    UnknownAndBroken, KeyDecoderTableTest,
    ::testing::Values(DecodeCase{"FocusIn", "\x1b[I", {}}, DecodeCase{"DeviceAttributes", "\x1b[?1;2c", {}},
                      DecodeCase{"UnknownTilde", "\x1b[99~k", {charKey('k')}},
                      DecodeCase{"Intermediate", "\x1b[2 q", {}},
                      DecodeCase{"BrokenByEnter", "\x1b[1;\r", {charKey(13)}},
                      DecodeCase{"BrokenByEsc", "\x1b[1;\x1b[B", {ext(scan::Down)}},
                      DecodeCase{"UnknownSs3", "\x1bOzq", {charKey('q')}}));

// A single ESC may be the key itself or the start of a sequence, so feed() returns nothing and
// sets a deadline counted from the feed's time, 100. The limit is inclusive: one millisecond
// earlier timeout() still gives nothing, and at the deadline it gives character 27 and clears the
// wait.
TEST(KeyDecoderTimingTest, LoneEscIsTheEscKeyOnceItsTimeIsUp) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b", 100), Events{});
    EXPECT_EQ(decoder.deadline(), 100 + KeyDecoder::kEscapeTimeoutMs);
    EXPECT_EQ(decoder.timeout(100 + KeyDecoder::kEscapeTimeoutMs - 1), Events{});
    EXPECT_EQ(decoder.timeout(100 + KeyDecoder::kEscapeTimeoutMs), Events{charKey(27)});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// Input that arrives in two reads, the first always at time 0.
struct SplitCase {
    const char* name;
    std::string first;
    // Also the gap between the reads in milliseconds, which decides whether the second read
    // continues the first or stands apart.
    std::int64_t secondAtMs;
    std::string second;
    Events events;  // from both feeds and a final timeout long after
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class KeyDecoderSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(KeyDecoderSplitTest, JoinsOrSeparatesByTime) {
    KeyDecoder decoder;
    Events all = decoder.feed(GetParam().first, 0);
    // No timeout() call comes between the reads, so this feed must itself settle bytes whose time
    // has run out before it looks at the new ones. Otherwise an ESC followed 30 ms later by j
    // would turn into Alt+J.
    for (auto& e : decoder.feed(GetParam().second, GetParam().secondAtMs)) all.push_back(e);
    // Long enough after the second read to end any wait. A paste whose end marker never arrives is
    // delivered here rather than lost.
    for (auto& e : decoder.timeout(GetParam().secondAtMs + 10 * KeyDecoder::kPasteTimeoutMs)) all.push_back(e);
    EXPECT_EQ(all, GetParam().events);
}

// A gap of 10 ms joins ESC to what follows and 30 ms separates them, so these rows hold only while
// kEscapeTimeoutMs lies above 10 and at most 30. A paste waits longer: its end marker, cut in
// half, is still joined after 40 ms. When time runs out, ESC O and ESC [ are taken as Alt with
// that character, but a sequence that already has parameters is dropped. The rows with an empty
// second read show what elapsed time alone does.
INSTANTIATE_TEST_SUITE_P(
    Reads, KeyDecoderSplitTest,
    ::testing::Values(
        SplitCase{"ArrowAcrossReads", "\x1b", 10, "[A", {ext(scan::Up)}},
        SplitCase{"ArrowInsideCsi", "\x1b[1;", 10, "5D", {ext(scan::CtrlLeft, mod::Ctrl)}},
        SplitCase{"EscThenArrowLater", "\x1b", 30, "\x1b[A", {charKey(27), ext(scan::Up)}},
        SplitCase{"EscThenLetterLater", "\x1b", 30, "j", {charKey(27), charKey('j')}},
        SplitCase{"AltOAtTimeout", "\x1bO", 500, "", {alt('O')}},
        SplitCase{"AltBracketAtTimeout", "\x1b[", 500, "", {ext(26, mod::Alt)}},
        SplitCase{"AltEscAtTimeout", "\x1b\x1b", 500, "", {ext(1, mod::Alt)}},
        SplitCase{"AltDigitAcrossReads", "\x1b", 10, "1", {ext(120, mod::Alt)}},
        SplitCase{"UnfinishedCsiIsNoise", "\x1b[12;", 500, "x", {charKey('x')}},
        SplitCase{"Utf8AcrossReads", "\xC3", 5, "\xA9", {charKey(130)}},
        SplitCase{"Utf8CutOffDropped", "\xE2\x95", 100, "k", {charKey('k')}},
        SplitCase{"PasteAcrossReads", "\x1b[200~ab\x1b[20", 40, "1~c", {PasteEvent{"ab"}, charKey('c')}},
        SplitCase{"PasteWithoutEnd", "\x1b[200~abc", 10, "\n", {PasteEvent{"abc\r\n"}}},
        SplitCase{"MouseAcrossReads", "\x1b[<0;4", 3, ";2M", {mouse(A::Press, 0, 2, 4)}}));

// A run of parameter bytes too long for any real sequence is dropped by its length, never by
// where the terminal happened to split its output.
TEST(KeyDecoderOverlongTest, GivesTheSameKeysHoweverTheReadsAreSplit) {
    // 75 bytes: the two-byte introducer, 70 digits, the final D and two ordinary letters.
    const std::string bytes = "\x1b[" + std::string(70, '1') + "Dab";
    KeyDecoder whole;
    // The result of the undivided read is the reference for every split. Which events the overlong
    // run leaves is not fixed here, only that the last one is b.
    Events once = whole.feed(bytes, 0);
    for (auto& e : whole.timeout(10 * KeyDecoder::kPasteTimeoutMs)) once.push_back(e);
    // Must stop the test when nothing came out, because back() on an empty vector is undefined.
    ASSERT_FALSE(once.empty());
    EXPECT_EQ(once.back(), InputEvent{charKey('b')});
    // Runs from 1 to 74, so neither piece is ever empty and each possible boundary is tried,
    // including those inside the introducer and just before the final D.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        KeyDecoder pieces;
        Events all = pieces.feed(std::string_view(bytes).substr(0, split), 0);
        // Just 1 ms after the first piece, so that elapsed time plays no part and only the
        // position of the split differs.
        for (auto& e : pieces.feed(std::string_view(bytes).substr(split), 1)) all.push_back(e);
        for (auto& e : pieces.timeout(10 * KeyDecoder::kPasteTimeoutMs)) all.push_back(e);
        EXPECT_EQ(all, once) << "split after " << split << " bytes";
    }
}

TEST(PasteTextTest, TranslatesLineBreaksAndDropsControls) {
    // A CR LF pair is one break, but a CR before such a pair is a break of its own: "d\r\r\ne" has
    // two, not one or three.
    EXPECT_EQ(pasteText("a\r\nb\nc\rd\r\r\ne").bytes, "a\r\nb\r\nc\r\nd\r\n\r\ne");
    // Tab is the control character that is kept; 0x01, DEL and ESC vanish and the text on either
    // side closes up.
    EXPECT_EQ(pasteText("x\x01\x7f\x1by\tz").bytes, "xy\tz");
    EXPECT_EQ(pasteText("\xE2\x95\x94\xE2\x82\xAC\xC3").bytes, "\xC9");  // box corner kept, euro and cut-off dropped
}

// Random bytes, in random pieces at random times, never crash the decoder, and the key
// pressed after them (once their time is up) always comes through as itself.
TEST(KeyDecoderFuzzTest, RandomBytesNeverSwallowTheNextKey) {
    // The fixed seed, with raw generator output reduced by % instead of a library distribution,
    // gives the same rounds on every run and platform, so a failure can be repeated.
    std::mt19937 random(20240611);
    // ESC and [ are listed three times to make them more likely, and the rest are bytes that
    // continue, end or break sequences. Purely random bytes would seldom get far into a sequence.
    const std::string alphabet = "\x1b\x1b\x1b[[[O<;;0123456789~~MmABCDPZ\r\x7f\xC3\xE2\xA9\x80\xFF a";
    // Input sent after the noise, with the event it must end in.
    struct Follower {
        std::string bytes;
        InputEvent event;
    };
    const std::vector<Follower> followers = {{"x", charKey('x')}, {"\x1b[B", ext(scan::Down)},
                                             {"\x1b[<0;7;3M", mouse(A::Press, 0, 3, 7)}, {"\r", charKey(13)}};
    // Kept outside the loop: the clock only moves forward, while each round gets a new decoder.
    std::int64_t now = 0;
    for (int round = 0; round < 3000; ++round) {
        KeyDecoder decoder;
        // From 0 to 23 bytes. With 0 nothing is fed, and the follower meets an untouched decoder.
        const int length = static_cast<int>(random() % 24);
        std::string noise;
        for (int i = 0; i < length; ++i) {
            // About a quarter of the bytes are drawn from the full range 0 to 255, including NUL
            // and others that the alphabet lacks.
            noise += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        std::size_t at = 0;
        while (at < noise.size()) {
            // Pieces of 1 to 6 bytes; substr() shortens the last one at the end of the noise.
            const std::size_t piece = 1 + random() % 6;
            // Gaps of 0 to 39 ms fall on both sides of the escape timeout, so some pieces are
            // joined and others separated.
            now += static_cast<std::int64_t>(random() % 40);
            // The events from the noise are ignored; only what the decoder still holds afterwards
            // matters.
            decoder.feed(std::string_view(noise).substr(at, piece), now);
            at += piece;
        }
        // Lets even an open paste expire. Since timeout() is not called, the next feed has to
        // clear the leftovers itself, or the follower would become part of the paste.
        now += 2 * KeyDecoder::kPasteTimeoutMs;
        const Follower& follower = followers[random() % followers.size()];
        const Events events = decoder.feed(follower.bytes, now);
        ASSERT_FALSE(events.empty()) << ::testing::PrintToString(noise);
        // Only the last event is compared, because leftovers may come out first: noise ending in a
        // lone ESC gives the Esc key and then the follower.
        EXPECT_EQ(events.back(), follower.event) << ::testing::PrintToString(noise);
        // Each follower is a complete sequence, so nothing may be left waiting after it.
        EXPECT_EQ(decoder.deadline(), std::nullopt) << ::testing::PrintToString(noise);
    }
}

}  // namespace
}  // namespace bm

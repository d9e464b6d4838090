// Typed and pasted text beyond CP437: what becomes which CP437 character, and which
// keystrokes and pastes lost a character (each one rings the bell).

#include <gtest/gtest.h>

#include <ostream>

#include "platform/terminal/key_decoder.h"

namespace bm {
namespace {

using Events = std::vector<InputEvent>;

// Both sides of a comparison go through this text, so a failure shows the whole sequence of
// events. Only what is written here is compared: ch and scan of a key, the text of a paste, and
// the mere presence of a mouse event. Modifiers are left out.
std::string describe(const Events& events) {
    std::string text;
    for (const InputEvent& event : events) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
            text += "key " + std::to_string(key->ch) + " " + std::to_string(key->scan) + "; ";
        } else if (const auto* paste = std::get_if<PasteEvent>(&event)) {
            text += "paste " + ::testing::PrintToString(paste->text) + "; ";
        } else {
            text += "mouse; ";
        }
    }
    return text;
}

// Builds the expected events, one key for each byte. The cast keeps bytes above 0x7F positive
// where char is signed: \x82 must become 130, not -126.
Events keys(std::string_view cp437) {
    Events events;
    for (const char c : cp437) events.emplace_back(charKey(static_cast<std::uint8_t>(c)));
    return events;
}

// The split into reads is part of the input: the same bytes in one read or in two can give
// different keys and losses.
struct TypedCase {
    const char* name;
    std::vector<std::string> reads;  // what each read of the terminal brings, 10 ms apart
    Events events;
    std::size_t losses;
};

void PrintTo(const TypedCase& c, std::ostream* out) { *out << c.name; }

class TypedTextTest : public ::testing::TestWithParam<TypedCase> {};

// One decoder takes all the reads of a case, so a character or a paste begun in one read can be
// finished in a later one.
TEST_P(TypedTextTest, GivesCp437KeysAndCountsWhatLostACharacter) {
    KeyDecoder decoder;
    Events events;
    std::int64_t now = 0;
    for (const std::string& read : GetParam().reads) {
        // The clock moves before the call, so the reads arrive at 10, 20, 30 ms and so on.
        for (auto& event : decoder.feed(read, now += 10)) events.push_back(std::move(event));
    }
    // Lets far more than the paste timeout pass, so that whatever the decoder still holds comes
    // out before the comparison: a character that never ended, or a paste without its end marker.
    for (auto& event : decoder.timeout(now + 10 * KeyDecoder::kPasteTimeoutMs)) events.push_back(std::move(event));
    EXPECT_EQ(describe(events), describe(GetParam().events));
    EXPECT_EQ(decoder.takeLosses(), GetParam().losses);
    // Taking the losses must also clear them, or the same loss would be reported again on the next
    // call.
    EXPECT_EQ(decoder.takeLosses(), 0U) << "losses are told once";
}

// The markers a terminal puts around pasted text in bracketed paste mode.
const std::string kPasteStart = "\x1b[200~";
const std::string kPasteEnd = "\x1b[201~";

// Losses are counted by run of text, not by character: a€b€ in one read loses two characters but
// counts 1, while in €\r€ the Enter splits the text into two runs and counts 2. One character can
// also give several keys, as the ellipsis gives three dots. A split character waits for its rest:
// E2 80 and then 99 make one apostrophe and no loss.
INSTANTIATE_TEST_SUITE_P(
    Keystrokes, TypedTextTest,
    ::testing::Values(
        TypedCase{"Ascii", {"abc"}, keys("abc"), 0},
        TypedCase{"Precomposed", {"é", "ñ"}, keys("\x82\xA4"), 0},
        // An input method that sends a letter and its combining accent at once.
        TypedCase{"LetterAndCombiningAccent", {"e\u0301"}, keys("\x82"), 0},
        TypedCase{"CurlyApostrophe", {"’"}, keys("'"), 0},
        TypedCase{"Ellipsis", {"…"}, keys("..."), 0},
        TypedCase{"EuroRingsOnce", {"€"}, {}, 1},
        TypedCase{"OneReadIsOneKeystroke", {"a€b€"}, keys("ab"), 1},
        TypedCase{"TwoKeystrokesTwoLosses", {"€", "x", "ł"}, keys("x"), 2},
        TypedCase{"ControlKeysSeparateRuns", {"€\r€"}, keys("\r"), 2},
        TypedCase{"IllFormedByte", {"\xFF"}, {}, 1},
        TypedCase{"CharacterSplitAcrossReads", {"\xE2\x80", "\x99"}, keys("'"), 0},
        TypedCase{"CharacterThatNeverEnds", {"\xE2\x82"}, {}, 1},
        // An accent that comes in a read of its own has no letter left to join.
        TypedCase{"AccentInALaterRead", {"e", "\u0301"}, keys("e"), 1}));

// A paste gives one event and at most one loss, however many characters it drops; the blanks
// around a dropped character stay. A line feed arrives as \r\n and a tab is kept, but other
// control characters count as lost. PasteAcrossReads expects 2: one for the € cut in two inside
// the paste, one for the € typed after it. A paste that never ends still gives its event once the
// timeout passes, even with empty text.
INSTANTIATE_TEST_SUITE_P(
    Pastes, TypedTextTest,
    ::testing::Values(
        TypedCase{"Typography", {kPasteStart + "“Hi” – it’s 5′…\u00A0ok" + kPasteEnd},
                  {PasteEvent{"\"Hi\" - it's 5'... ok"}}, 0},
        TypedCase{"DecomposedAccents", {kPasteStart + "Cafe\u0301 Mu\u0308ller\n" + kPasteEnd},
                  {PasteEvent{"Caf\x82 M\x81ller\r\n"}}, 0},
        TypedCase{"OneLossPerPaste", {kPasteStart + "5 € or 6 ł" + kPasteEnd}, {PasteEvent{"5  or 6 "}}, 1},
        TypedCase{"ControlCharactersInAPaste", {kPasteStart + "a\x01\tb\x7f" + kPasteEnd}, {PasteEvent{"a\tb"}}, 1},
        TypedCase{"PasteAcrossReads", {kPasteStart + "x\xE2\x82", "\xAC" "y" + kPasteEnd, "€"},
                  {PasteEvent{"xy"}}, 2},
        TypedCase{"PasteWithoutEnd", {kPasteStart + "€"}, {PasteEvent{""}}, 1}));

}  // namespace
}  // namespace bm

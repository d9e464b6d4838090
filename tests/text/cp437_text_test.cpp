/*
 * Checks the conversion of whole texts between UTF-8 and CP437. On the way in, utf8ToCp437
 * composes letters with their accents, replaces typography by its nearest form, and reports what
 * it left out in dropped. On the way out, cp437ToUtf8 keeps tabs and line breaks but turns other
 * control bytes into their pictures. The two are then joined in a round trip over every byte of
 * text. The typographic table is tested row by row and also as a whole, so the cases here and the
 * table must change together.
 */
#include "platform/text/cp437_text.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/typographic_forms.h"
#include "platform/text/utf8_reader.h"

namespace bm {
namespace {

// The dropped characters are listed as code points in the order they were met, repeats included.
// Bytes that are not valid UTF-8 have no code point and appear as U+FFFD.
struct ConversionCase {
    const char* name;
    std::string utf8;
    std::string cp437;
    std::u32string dropped;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Utf8ToCp437Test : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Utf8ToCp437Test, ConvertsAndNamesWhatItDrops) {
    const Cp437Text result = utf8ToCp437(GetParam().utf8);
    EXPECT_EQ(result.bytes, GetParam().cp437);
    EXPECT_EQ(result.dropped, GetParam().dropped);
}

// The names become part of the test names through the lambda at the end, so they must be unique
// and made of letters and digits. The case with a zero byte passes its length, 11, and adds the
// zero to the dropped list separately, because a plain literal would end there. Literals are split
// where a hex digit follows a \x escape. Each ill-formed byte is dropped on its own, so FF, C0 and
// AF give three U+FFFD, while the unfinished E2 82 at the end gives one.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp437Test,
    ::testing::Values(
        ConversionCase{"Ascii", "Dentist 9:30", "Dentist 9:30", U""},
        ConversionCase{"LineBreaksAndTabsStayForTheCaller", "a\r\nb\tc\rd\ne", "a\r\nb\tc\rd\ne", U""},
        // Other control characters are no text; an escape sequence leaves its printable rest.
        ConversionCase{"OtherControlsAreDropped", std::string("a\x01" "b\x1b[2Jc\x7f\0d", 11), "ab[2Jcd",
                       std::u32string(U"\x01\x1b\x7f") + char32_t{0}},
        ConversionCase{"ControlsBesideAccents", "\x1b" "e\u0301", "\x82", U"\x1b"},
        ConversionCase{"PrecomposedLetters", "Café Müller, Åse, Señor", "Caf\x82 M\x81ller, \x8F" "se, Se\xA4or", U""},
        // A letter and a combining accent become the one letter CP437 has.
        ConversionCase{"CombiningAcute", "Cafe\u0301", "Caf\x82", U""},
        ConversionCase{"CombiningDiaeresis", "Mu\u0308ller", "M\x81ller", U""},
        ConversionCase{"CombiningTilde", "Sen\u0303or", "Se\xA4or", U""},
        ConversionCase{"CombiningRingCapital", "A\u030Ase", "\x8F" "se", U""},
        ConversionCase{"CombiningAcuteCapital", "E\u0301cole", "\x90" "cole", U""},
        ConversionCase{"AngstromSignIsTheLetter", "5 \u212B", "5 \x8F", U""},
        ConversionCase{"OhmSignIsOmega", "10 \u2126", "10 \xEA", U""},
        ConversionCase{"FractionsCp437Has", "½ and ¼", "\xAB and \xAC", U""},
        ConversionCase{"GreekAndMathematics", "α≤β", "\xE0\xF3", U"β"},
        ConversionCase{"Typography", "“Hi” – it’s 5′ … • ok", "\"Hi\" - it's 5' ... \xF9 ok", U""},
        // What has no form is left out, in its place in the order.
        ConversionCase{"Euro", "5 €", "5 ", U"€"},
        ConversionCase{"SeveralDropped", "ł€a😀", "a", U"ł€😀"},
        ConversionCase{"AccentWithoutComposition", "x\u0301y", "xy", U"\u0301"},
        ConversionCase{"LoneCombiningMark", "\u0301", "", U"\u0301"},
        ConversionCase{"PicturesOfControlCodesAreNotText", "☺⌂", "", U"☺⌂"},
        ConversionCase{"ByteOrderMark", "\uFEFFhello", "hello", U"\uFEFF"},
        ConversionCase{"IllFormedBytes", "a\xFF" "b\xC0\xAF" "c", "abc", U"\uFFFD\uFFFD\uFFFD"},
        ConversionCase{"UnfinishedCharacterAtTheEnd", "ab\xE2\x82", "ab", U"\uFFFD"},
        ConversionCase{"Empty", "", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every entry of the typographic table, written as the character a user pastes.
struct FormCase {
    // Must hold exactly one character, which the test of the whole table checks.
    std::string typed;
    std::string cp437;
};

// The rows follow the order of the code points, and the spaces are written as escapes because they
// could not be told apart on screen. A new entry in typographicForms() needs a row here.
const FormCase kTypographicCases[] = {
    {"\u00A0", " "},  {"\u2000", " "},  {"\u2001", " "},  {"\u2002", " "},    {"\u2003", " "},  {"\u2004", " "},
    {"\u2005", " "},  {"\u2006", " "},  {"\u2007", " "},  {"\u2008", " "},    {"\u2009", " "},  {"\u200A", " "},
    {"‐", "-"},       {"‑", "-"},       {"‒", "-"},       {"–", "-"},         {"—", "-"},       {"―", "-"},
    {"‘", "'"},       {"’", "'"},       {"‚", "'"},       {"‛", "'"},         {"“", "\""},      {"”", "\""},
    {"„", "\""},      {"‟", "\""},      {"•", "\xF9"},    {"…", "..."},       {"\u202F", " "},  {"′", "'"},
    {"″", "\""},      {"\u205F", " "},  {"−", "-"},       {"\u3000", " "},
};

// The angle brackets show that the form lands in its place with its neighbours untouched, and that
// a blank is not trimmed: … must give <...>.
TEST(TypographicFormsTest, EachEntryGivesItsNearestForm) {
    for (const FormCase& form : kTypographicCases) {
        const Cp437Text result = utf8ToCp437("<" + form.typed + ">");
        EXPECT_EQ(result.bytes, "<" + form.cp437 + ">") << form.typed;
        EXPECT_TRUE(result.dropped.empty()) << form.typed;
    }
}

// Comparing the sets finds a difference either way: a table entry without a case, or a case whose
// character is no longer in the table.
TEST(TypographicFormsTest, TheCasesCoverTheWholeTable) {
    std::set<char32_t> tested;
    for (const FormCase& form : kTypographicCases) {
        const Utf8Step step = readUtf8(form.typed);
        // Without this check a row with two characters would pass for its first one alone.
        ASSERT_EQ(step.length, form.typed.size()) << form.typed;
        tested.insert(step.codePoint);
    }
    std::set<char32_t> table;
    for (const TypographicForm& entry : typographicForms()) table.insert(entry.character);
    EXPECT_EQ(tested, table);
}

// Takes an int so that bytes from 128 up stay positive; as a signed char they would fail the
// comparison with 0x20.
bool isTextByte(int byte) { return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte != 0x7F); }

// Byte 0x82, for instance, leaves as é and must return as 0x82 with nothing dropped. Control bytes
// are skipped because their pictures do not count as text on the way back.
TEST(Cp437ToUtf8Test, EveryByteOfTextComesBackAsItself) {
    for (int byte = 0; byte < 256; ++byte) {
        if (!isTextByte(byte)) continue;
        const std::string cp437(1, static_cast<char>(byte));
        const Cp437Text back = utf8ToCp437(cp437ToUtf8(cp437));
        // 255 shows as a no-break space, which typed text stores as a blank.
        EXPECT_EQ(back.bytes, byte == 255 ? " " : cp437) << byte;
        EXPECT_TRUE(back.dropped.empty()) << byte;
    }
}

// Looking at the first byte is enough to tell a picture from a control, since the lead byte of a
// longer UTF-8 character is above 0x7F. The cast to unsigned keeps such a byte from comparing as
// negative.
TEST(Cp437ToUtf8Test, OtherControlBytesLeaveAsTheirPicturesNeverAsControls) {
    for (int byte = 0; byte < 256; ++byte) {
        if (isTextByte(byte)) continue;
        const std::string utf8 = cp437ToUtf8(std::string(1, static_cast<char>(byte)));
        ASSERT_FALSE(utf8.empty()) << byte;
        EXPECT_TRUE(static_cast<unsigned char>(utf8[0]) >= 0x20 && utf8[0] != 0x7F) << byte;
    }
    // The escape byte becomes ← and the bell •, so the rest of the sequence is plain text that a
    // terminal does not act on.
    EXPECT_EQ(cp437ToUtf8("\x1b[2J\x07"), "←[2J•");
    // The length 4 is given because the text contains a zero byte, which shows as a blank.
    EXPECT_EQ(cp437ToUtf8(std::string("a\0b\x7f", 4)), "a b⌂");
}

// CR, LF and tab have pictures in CP437 too, but in running text they must stay what they are.
TEST(Cp437ToUtf8Test, TextStaysAndTheUpperHalfShowsItsCharacters) {
    EXPECT_EQ(cp437ToUtf8("Caf\x82\r\n\t\xB3\xDB\xFE 9\xF8"), "Café\r\n\t│█■ 9°");
}

}  // namespace
}  // namespace bm

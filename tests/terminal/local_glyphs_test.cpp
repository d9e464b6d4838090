// Glyphs on a terminal whose character set is not UTF-8: every glyph has a form, none holds
// a control byte (C0 or C1), the set's own letters are its bytes, lines and shades go to DEC
// line drawing and the rest to ASCII; what the terminal sends is read into UTF-8, a
// character cut in two by a read kept until its rest comes.

#include "platform/terminal/local_glyphs.h"

#include <gtest/gtest.h>

namespace bm {
namespace {

// Builds LocalGlyphs from a codeset name and a terminal's abilities, then checks its table, which
// is indexed by CP437 byte and lists the forms of each glyph. One parameterized suite sweeps the
// whole table per character set, the other pins single glyphs to the exact bytes of their first
// form. InputCharset is tested in the opposite direction, and it carries state from one toUtf8
// call to the next. The abilities here are REP for ASCII only, plus line drawing.
constexpr TerminalAbilities kAsciiRepeat{true, false, true};

struct CharsetCase {
    const char* name;
    const char* codeset;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of dumping the struct's bytes.
void PrintTo(const CharsetCase& c, std::ostream* out) { *out << c.name; }

class LocalGlyphsTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(LocalGlyphsTest, EveryGlyphHasAFormWithoutAControlByte) {
    const LocalGlyphs glyphs(GetParam().codeset, kAsciiRepeat);
    for (int ch = 0; ch < 256; ++ch) {
        const GlyphForms& forms = glyphs.forms()[static_cast<std::size_t>(ch)];
        ASSERT_GE(forms.count, 1) << ch;
        for (int f = 0; f < forms.count; ++f) {
            const std::string_view bytes = forms.forms[f].bytes;
            ASSERT_FALSE(bytes.empty()) << ch;
            for (const char c : bytes) {
                // Where char is signed, 0xe9 would compare as -23 and pass for a control byte
                // below 0x20, so the ranges are tested unsigned.
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_FALSE(byte < 0x20 || byte == 0x7f || (byte >= 0x80 && byte <= 0x9f)) << ch << ": " << int(byte);
            }
        }
    }
}

// Test names may hold only letters, digits and underscores, so each case has a name apart from its
// codeset, which can contain hyphens.
INSTANTIATE_TEST_SUITE_P(Charsets, LocalGlyphsTest,
                         ::testing::Values(CharsetCase{"Ascii", "ANSI_X3.4-1968"}, CharsetCase{"Latin1", "ISO-8859-1"},
                                           CharsetCase{"Windows1252", "CP1252"}, CharsetCase{"Koi8r", "KOI8-R"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormCase {
    const char* name;
    const char* codeset;
    std::uint8_t cp437;
    std::string bytes;  // of its first form
    CharacterSet set;
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << c.name; }

class GlyphFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(GlyphFormTest, IsTheSetsOwnElseLineDrawingElseAscii) {
    const LocalGlyphs glyphs(GetParam().codeset, kAsciiRepeat);
    const GlyphForm& form = glyphs.forms()[GetParam().cp437].forms[0];
    EXPECT_EQ(form.bytes, GetParam().bytes);
    EXPECT_EQ(form.set, GetParam().set);
}

// CP437 0x82 is é: Latin-1 has it as 0xe9, ASCII falls back to e. The double corner 201 becomes l,
// the single-line corner, as DEC line drawing has no double lines. The full block 219 stays in
// Text as # even with line drawing available.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphFormTest,
    ::testing::Values(FormCase{"LetterInLatin1", "ISO-8859-1", 0x82, "\xe9", CharacterSet::Text},
                      FormCase{"LetterInAscii", "ANSI_X3.4-1968", 0x82, "e", CharacterSet::Text},
                      FormCase{"DegreeInLatin1", "ISO-8859-1", 248, "\xb0", CharacterSet::Text},
                      FormCase{"DegreeInAscii", "ANSI_X3.4-1968", 248, "f", CharacterSet::Lines},
                      FormCase{"Line", "ISO-8859-1", 196, "q", CharacterSet::Lines},
                      FormCase{"DoubleCorner", "ANSI_X3.4-1968", 201, "l", CharacterSet::Lines},
                      FormCase{"ScrollBarTrack", "ISO-8859-1", 177, "a", CharacterSet::Lines},
                      FormCase{"ScrollBarThumb", "ISO-8859-1", 219, "#", CharacterSet::Text},
                      FormCase{"ArrowUp", "ISO-8859-1", 24, "^", CharacterSet::Text},
                      FormCase{"ArrowDown", "ANSI_X3.4-1968", 25, "v", CharacterSet::Text},
                      FormCase{"DeletedMark", "ISO-8859-1", 254, "#", CharacterSet::Text},
                      FormCase{"Blank", "ANSI_X3.4-1968", ' ', " ", CharacterSet::Text},
                      FormCase{"CharacterZeroIsBlank", "ISO-8859-1", 0, " ", CharacterSet::Text},
                      FormCase{"NothingNear", "ANSI_X3.4-1968", 236, "?", CharacterSet::Text}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalGlyphsTest, RepeatsOnlyAsciiWhereTheTerminalDoes) {
    const LocalGlyphs glyphs("ISO-8859-1", kAsciiRepeat);
    EXPECT_TRUE(glyphs.forms()['x'].forms[0].repeatable);
    EXPECT_FALSE(glyphs.forms()[0x82].forms[0].repeatable);
    // Line drawing sends 196 as the byte q, which is ASCII, so it repeats although the glyph
    // itself is not ASCII.
    EXPECT_TRUE(glyphs.forms()[196].forms[0].repeatable);
    const LocalGlyphs without("ISO-8859-1", TerminalAbilities{});
    EXPECT_FALSE(without.forms()['x'].forms[0].repeatable);
    EXPECT_FALSE(without.forms()[196].forms[0].repeatable);
}

TEST(LocalGlyphsTest, PlainTextHasNoLineDrawing) {
    const LocalGlyphs glyphs("ISO-8859-1", kAsciiRepeat);
    // With no line drawing 0xc4 (196) becomes ?, while 0x82 still gets its Latin-1 byte and 0x18
    // its arrow ^.
    EXPECT_EQ(glyphs.plainText("*Break* \x82\xc4\x18"), "*Break* \xe9?^");
}

TEST(CharsetNameTest, TellsUtf8) {
    for (const char* name : {"UTF-8", "utf8", "UTF8", "utf-8"}) EXPECT_TRUE(isUtf8Charset(name)) << name;
    for (const char* name : {"ISO-8859-1", "ANSI_X3.4-1968", "UTF-16", ""}) EXPECT_FALSE(isUtf8Charset(name)) << name;
}

TEST(InputCharsetTest, ReadsTheSetIntoUtf8) {
    InputCharset latin1("ISO-8859-1");
    EXPECT_EQ(latin1.toUtf8("caf\xe9\x1b[A"), "café\x1b[A");
    InputCharset utf8("UTF-8");
    EXPECT_EQ(utf8.toUtf8("caf\xc3\xa9"), "café");
}

TEST(InputCharsetTest, KeepsACharacterCutInTwoUntilItsRestComes) {
    InputCharset eucJp("EUC-JP");
    EXPECT_EQ(eucJp.toUtf8("a\xa4"), "a");
    // The held 0xa4 joins 0xa2 to make one character. The literals are split because b is a hex
    // digit and would otherwise extend the escape before it.
    EXPECT_EQ(eucJp.toUtf8("\xa2" "b"), "\xe3\x81\x82" "b");  // あ
}

}  // namespace
}  // namespace bm

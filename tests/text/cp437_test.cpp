/*
 * Checks the mapping between CP437 bytes and Unicode in both directions, and the UTF-8 reader that
 * the tests use to read glyphs back. From byte to glyph every one of the 256 values has a picture,
 * the control codes included. The way back is narrower: a typed character gives a byte only if it
 * counts as text, so ☺ is shown for byte 1 but typing it gives nothing. The glyph test over all
 * bytes relies on readUtf8, whose own cases stand at the end.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/utf8_reader.h"

namespace bm {
namespace {

struct GlyphCase {
    std::uint8_t byte;
    char32_t glyph;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, ByteShowsItsGlyph) {
    EXPECT_EQ(cp437Glyph(GetParam().byte), GetParam().glyph);
}

// Bytes below 32 and byte 127 show pictures here, not control characters. Bytes 0 and 255 both
// look blank but differ: 0 is an ordinary space, 255 the no-break space.
INSTANTIATE_TEST_SUITE_P(Landmarks, Cp437GlyphTest,
                         ::testing::Values(GlyphCase{0, U' '}, GlyphCase{1, U'☺'}, GlyphCase{3, U'♥'},
                                           GlyphCase{13, U'♪'}, GlyphCase{16, U'►'}, GlyphCase{24, U'↑'},
                                           GlyphCase{25, U'↓'}, GlyphCase{26, U'→'}, GlyphCase{27, U'←'},
                                           GlyphCase{31, U'▼'}, GlyphCase{'A', U'A'}, GlyphCase{127, U'⌂'},
                                           GlyphCase{128, U'Ç'}, GlyphCase{176, U'░'}, GlyphCase{179, U'│'},
                                           GlyphCase{186, U'║'}, GlyphCase{187, U'╗'}, GlyphCase{196, U'─'},
                                           GlyphCase{201, U'╔'}, GlyphCase{205, U'═'}, GlyphCase{219, U'█'},
                                           GlyphCase{223, U'▀'}, GlyphCase{225, U'ß'}, GlyphCase{254, U'■'},
                                           GlyphCase{255, U'\u00A0'}));

// Reading the UTF-8 form back must give the same code point as cp437Glyph and use up the whole
// string, which proves that it holds exactly one character. Byte 201, for example, is ╔, the three
// bytes E2 95 94.
TEST(Cp437Test, EveryGlyphIsItsOwnUtf8) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte) {
        const auto utf8 = cp437GlyphUtf8(static_cast<std::uint8_t>(byte));
        const Utf8Step step = readUtf8(utf8);
        EXPECT_EQ(step.kind, Utf8Step::Kind::Complete) << byte;
        EXPECT_EQ(step.length, utf8.size()) << byte;
        EXPECT_EQ(step.codePoint, cp437Glyph(static_cast<std::uint8_t>(byte))) << byte;
    }
}

// Bytes 0 and 32 share the space, so both are left out. Byte 255 stays in, since U+00A0 is a code
// point of its own.
TEST(Cp437Test, GlyphsOtherThanTheBlankAreDistinct) {
    std::set<char32_t> seen;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == ' ') continue;
        EXPECT_TRUE(seen.insert(cp437Glyph(static_cast<std::uint8_t>(byte))).second) << byte;
    }
}

// Only the upper half makes the round trip, as the pictures of the control codes are refused when
// typed. Byte 255 is included: U+00A0 gives 255 here, although utf8ToCp437 turns the same
// character into a blank.
TEST(Cp437Test, TypedGlyphsOfTheUpperHalfGiveTheirBytes) {
    for (int byte = 128; byte < 256; ++byte) {
        EXPECT_EQ(cp437FromCodePoint(cp437Glyph(static_cast<std::uint8_t>(byte))), byte);
    }
}

// An empty byte means that the character has no CP437 form; 0 could not say so, being a byte value
// itself.
struct TypedCase {
    char32_t typed;
    std::optional<std::uint8_t> byte;
};

class Cp437TypedTest : public ::testing::TestWithParam<TypedCase> {};

TEST_P(Cp437TypedTest, TypedCharacterGivesItsByteOrNothing) {
    EXPECT_EQ(cp437FromCodePoint(GetParam().typed), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp437TypedTest,
    ::testing::Values(TypedCase{U'a', 'a'}, TypedCase{U' ', ' '}, TypedCase{U'~', '~'}, TypedCase{U'é', 130},
                      TypedCase{U'ü', 129}, TypedCase{U'£', 156}, TypedCase{U'½', 171}, TypedCase{U'°', 248},
                      // Not in CP437: dropped.
                      TypedCase{U'€', std::nullopt}, TypedCase{U'ł', std::nullopt}, TypedCase{U'😀', std::nullopt},
                      // Control characters and the pictures of the control codes are not typed text.
                      TypedCase{U'\x7f', std::nullopt}, TypedCase{U'\x01', std::nullopt},
                      TypedCase{U'☺', std::nullopt}, TypedCase{U'⌂', std::nullopt}));

// The length counts for complete and invalid input, the code point for complete input only; the
// zeros in the other rows are fillers that are not compared.
struct Utf8Case {
    std::string bytes;
    Utf8Step::Kind kind;
    char32_t codePoint;
    std::size_t length;
};

class Utf8ReaderTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ReaderTest, ReadsTheFrontCharacter) {
    const Utf8Step step = readUtf8(GetParam().bytes);
    EXPECT_EQ(step.kind, GetParam().kind);
    if (step.kind != Utf8Step::Kind::Incomplete) {
        EXPECT_EQ(step.length, GetParam().length);
    }
    if (step.kind == Utf8Step::Kind::Complete) {
        EXPECT_EQ(step.codePoint, GetParam().codePoint);
    }
}

using K = Utf8Step::Kind;
// The length covers the front character alone: C3 A9 x gives 2 and leaves the x unread. Invalid
// input has length 1 whatever follows, so a caller can skip one byte and try again; after C3 41 it
// would then read the A. A sequence that is merely cut short is Incomplete instead, since more
// bytes could still finish it. The surrogate row encodes U+D800, and the row past the end
// U+110000.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8ReaderTest,
    ::testing::Values(Utf8Case{"A", K::Complete, U'A', 1}, Utf8Case{"\xC3\xA9x", K::Complete, U'é', 2},
                      Utf8Case{"\xE2\x95\x94", K::Complete, U'╔', 3}, Utf8Case{"\xF0\x9F\x98\x80", K::Complete, U'😀', 4},
                      Utf8Case{"\xC3", K::Incomplete, 0, 0}, Utf8Case{"\xE2\x95", K::Incomplete, 0, 0},
                      Utf8Case{"\x80", K::Invalid, 0, 1}, Utf8Case{"\xC0\xAF", K::Invalid, 0, 1},   // overlong
                      Utf8Case{"\xE0\x80\xAF", K::Invalid, 0, 1},                                    // overlong
                      Utf8Case{"\xED\xA0\x80", K::Invalid, 0, 1},                                    // surrogate
                      Utf8Case{"\xF4\x90\x80\x80", K::Invalid, 0, 1},                                // past U+10FFFF
                      Utf8Case{"\xC3\x41", K::Invalid, 0, 1}, Utf8Case{"\xFF", K::Invalid, 0, 1}));

}  // namespace
}  // namespace bm

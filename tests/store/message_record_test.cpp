/*
 * Checks the byte layout of a single record and the arithmetic that turns a file length into a
 * number of records. Both fields follow one rule: a value is cut at the field's length or filled
 * with blanks, and reading drops trailing blanks only. The tests compare the stored bytes as well
 * as the values read back, because trimming would hide wrong filling.
 */
#include <gtest/gtest.h>

#include "store/file_system.h"
#include "store/message_record.h"

namespace bm {
namespace {

struct FieldCase {
    const char* name;
    std::string text;
    std::string stored;  // the 400 bytes of the text field
    std::string readBack;
};

class TextFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(TextFieldTest, WritesBlankFilledAndReadsTrimmed) {
    const FieldCase& c = GetParam();
    const MessageRecord record = MessageRecord::make("May 1, 2000", c.text);
    EXPECT_EQ(std::string(record.bytes.data() + kKeyLength, kTextLength), c.stored);
    EXPECT_EQ(record.text(), c.readBack);
}

const std::string k400(400, 'a');

// Blanks typed at the end cannot be told from filling and are lost, so "Call   " reads back as
// "Call". Line breaks, tabs and bytes above 127 are no blanks and survive, even at the end.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextFieldTest,
    testing::Values(FieldCase{"short", "Dentist", "Dentist" + std::string(393, ' '), "Dentist"},
                    FieldCase{"exactly400", k400, k400, k400},
                    FieldCase{"401cut", k400 + "b", k400, k400},
                    FieldCase{"trailingBlanks", "Call   ", "Call" + std::string(396, ' '), "Call"},
                    FieldCase{"onlyBlanks", "     ", std::string(400, ' '), ""},
                    FieldCase{"empty", "", std::string(400, ' '), ""},
                    FieldCase{"leadingBlanksKept", "  x", "  x" + std::string(397, ' '), "  x"},
                    FieldCase{"otherWhitespaceKept", "a\r\n\t", "a\r\n\t" + std::string(396, ' '), "a\r\n\t"},
                    FieldCase{"cp437Bytes", "\xB3\xDB\xFE", "\xB3\xDB\xFE" + std::string(397, ' '), "\xB3\xDB\xFE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageRecordTest, KeyFieldFollowsTheSameRules) {
    const MessageRecord record = MessageRecord::make("September 30, 2099", "t");
    EXPECT_EQ(record.rawDateKey(), "September 30, 2099  ");
    EXPECT_EQ(record.dateKey(), "September 30, 2099");
    // 24 characters go in and the first 20 are kept, with no error.
    EXPECT_EQ(MessageRecord::make("123456789012345678901234", "").rawDateKey(), "12345678901234567890");
}

// Whatever the length of the field and wherever its last non-blank stands, blanks inside
// the value included.
TEST(MessageRecordTest, TrimBlanksKeepsEverythingUpToTheLastNonBlank) {
    for (std::size_t length : {0, 1, 7, 8, 9, 16, 20, 31, 32, 33, 399, 400}) {
        for (std::size_t end = 0; end <= length; ++end) {
            std::string field(length, ' ');
            // Every third place gets an x and the dot fixes the last non-blank: end = 5 gives "x
            // x." and then blanks. With end = 0 the field is all blanks and the result must be
            // empty.
            for (std::size_t i = 0; i < end; i += 3) field[i] = 'x';
            if (end > 0) field[end - 1] = '.';
            EXPECT_EQ(trimBlanks(field), std::string_view(field).substr(0, end)) << length << " " << end;
        }
    }
}

TEST(MessageRecordTest, DeletedMarkIsCode254ThenBlanksInBothFields) {
    const MessageRecord record = MessageRecord::deleted();
    const std::string expected = "\xFE" + std::string(19, ' ') + "\xFE" + std::string(399, ' ');
    EXPECT_EQ(std::string(record.bytes.data(), kRecordLength), expected);
    EXPECT_FALSE(record.live());
    // Neighbouring code 253 is an ordinary first byte, and 254 behind a blank does not delete: the
    // mark has to be the very first byte.
    EXPECT_TRUE(MessageRecord::make("\xFD", "").live());
    EXPECT_TRUE(MessageRecord::make(" \xFE", "").live());
}

TEST(RecordCountTest, LengthRoundsHalfToEven) {
    // Half a record goes to the even neighbour: 210 bytes are 0.5 and give 0, 630 are 1.5 and give
    // 2, 1050 are 2.5 and give 2. The last case, 32767.5, gives 32768, so the result must be wider
    // than 16 bits.
    const std::pair<std::uint64_t, std::int64_t> cases[] = {
        {0, 0}, {209, 0}, {210, 0}, {211, 1}, {420, 1}, {630, 2}, {1050, 2},
        {1470, 4}, {2100, 5}, {420 * 32767, 32767}, {420 * 32767 + 210, 32768},
    };
    for (const auto& [bytes, records] : cases) EXPECT_EQ(recordsInLength(bytes), records) << bytes << " bytes";
}

}  // namespace
}  // namespace bm

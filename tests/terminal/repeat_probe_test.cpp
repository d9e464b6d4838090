// The start-up question about REP: what each answer means, that keys typed around it are
// kept in order, that libvterm's own answer reads as "repeats every glyph", and that an
// answer arriving after the wait is never taken for a key.

#include "platform/terminal/repeat_probe.h"

#include <gtest/gtest.h>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_modes.h"
#include "support/terminal_screen.h"

namespace bm {
namespace {

constexpr TerminalAbilities kNone{};
constexpr TerminalAbilities kAsciiOnly{true, false, true};
constexpr TerminalAbilities kEvery{true, true, false};

struct AnswerCase {
    const char* name;
    std::string received;
    std::optional<TerminalAbilities> abilities;  // nothing: the answer has not come
    std::string unread;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class ProbeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProbeAnswerTest, ReadsTheColumnAndKeepsTheRest) {
    const auto answer = readProbeAnswer(GetParam().received);
    ASSERT_EQ(answer.has_value(), GetParam().abilities.has_value());
    if (!answer) return;
    EXPECT_EQ(answer->abilities, *GetParam().abilities);
    EXPECT_EQ(answer->unread, GetParam().unread);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ProbeAnswerTest,
    ::testing::Values(AnswerCase{"BothRepeated", "\x1b[2;6R", kEvery, ""},
                      AnswerCase{"AsciiRepeatedDrawsLines", "\x1b[2;5R", kAsciiOnly, ""},
                      AnswerCase{"NothingRepeated", "\x1b[2;3R", kNone, ""},
                      AnswerCase{"OnlyTheLineGlyphIsNoRepeat", "\x1b[2;4R", kNone, ""},
                      AnswerCase{"KeysAroundItKeptInOrder", "ab\x1b[A\x1b[2;6Rc\x1b[B", kEvery, "ab\x1b[Ac\x1b[B"},
                      AnswerCase{"CtrlF3IsNotTheAnswer", "\x1b[1;5R", std::nullopt, ""},
                      AnswerCase{"HalfAnAnswer", "x\x1b[2;", std::nullopt, ""},
                      AnswerCase{"AnswerAfterCtrlF3", "\x1b[1;5R\x1b[2;5R", kAsciiOnly, "\x1b[1;5R"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatProbeTest, LibvtermRepeatsEveryGlyph) {
    test::TerminalScreen screen(25, 80);
    screen.write(kEnterSequence);
    screen.write(kRepeatProbe);
    const auto answer = readProbeAnswer(screen.takeAnswers());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->abilities, kEvery);
    EXPECT_EQ(answer->unread, "");
}

// An answer that comes after the start stopped waiting goes to the key decoder: it must
// give no key, while modified F3, which looks alike, stays a key.
TEST(RepeatProbeTest, LateAnswerIsNoKey) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b[2;5R", 0), std::vector<InputEvent>{});
    const std::vector<InputEvent> ctrlF3{extendedKey(scan::CtrlF1 + 2, mod::Ctrl)};
    EXPECT_EQ(decoder.feed("\x1b[1;5R", 0), ctrlF3);
}

}  // namespace
}  // namespace bm

// The start-up question about REP: what each answer means, that keys typed around it are
// kept in order, that libvterm's own answer reads as "repeats every glyph", and that an
// answer arriving after the wait is never taken for a key; which program the terminal is;
// that the answers are complete once the device attributes come.

#include "platform/terminal/repeat_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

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
    std::optional<TerminalAbilities> abilities;  // nothing: the answers are not complete
    std::string unread;
    Emulator emulator = Emulator::Unknown;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class ProbeAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ProbeAnswerTest, ReadsTheAnswersAndKeepsTheRest) {
    const auto answer = readProbeAnswer(GetParam().received);
    ASSERT_EQ(answer.has_value(), GetParam().abilities.has_value());
    if (!answer) return;
    EXPECT_EQ(answer->abilities, *GetParam().abilities);
    EXPECT_EQ(answer->unread, GetParam().unread);
    EXPECT_EQ(answer->emulator, GetParam().emulator);
}

// Every answer ends in the primary device attributes (here a VT100's, a Linux console's).
const std::string kDa = "\x1b[?1;2c";

INSTANTIATE_TEST_SUITE_P(
    Answers, ProbeAnswerTest,
    ::testing::Values(
        AnswerCase{"BothRepeated", "\x1b[2;6R" + kDa, kEvery, ""},
        AnswerCase{"AsciiRepeatedDrawsLines", "\x1b[2;5R" + kDa, kAsciiOnly, ""},
        AnswerCase{"NothingRepeated", "\x1b[2;3R" + kDa, kNone, ""},
        AnswerCase{"OnlyTheLineGlyphIsNoRepeat", "\x1b[2;4R" + kDa, kNone, ""},
        AnswerCase{"KeysAroundItKeptInOrder", "ab\x1b[A\x1b[2;6Rc\x1b[B" + kDa + "d", kEvery, "ab\x1b[Ac\x1b[Bd"},
        AnswerCase{"CtrlF3IsNotTheAnswer", "\x1b[1;5R" + kDa, kNone, "\x1b[1;5R"},
        AnswerCase{"HalfAnAnswer", "x\x1b[2;", std::nullopt, ""},
        AnswerCase{"PositionWithoutAttributesIsNotComplete", "\x1b[2;6R", std::nullopt, ""},
        AnswerCase{"AnswerAfterCtrlF3", "\x1b[1;5R\x1b[2;5R" + kDa, kAsciiOnly, "\x1b[1;5R"},
        AnswerCase{"OnlyDeviceAttributes", "\x1b[?6c", kNone, ""},
        AnswerCase{"GnuScreen", "\x1b[2;3R\x1b[>83;40900;0c" + kDa, kNone, "", Emulator::Screen},
        AnswerCase{"Tmux", "\x1b[2;5R\x1b[>84;0;0c" + kDa, kAsciiOnly, "", Emulator::Tmux},
        AnswerCase{"Xterm", "\x1b[2;6R\x1b[>41;379;0c\x1b[?64;1;2;6;9;15;18;21;22c", kEvery, ""},
        AnswerCase{"AKeyAfterTheAttributesStaysAKey", "\x1b[2;6R" + kDa + "\x1b[?1;2c", kEvery, "\x1b[?1;2c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatProbeTest, LibvtermRepeatsEveryGlyph) {
    test::TerminalScreen screen(25, 80);
    screen.write(kEnterSequence);
    screen.write(kRepeatProbe);
    const auto answer = readProbeAnswer(screen.takeAnswers());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->abilities, kEvery);
    EXPECT_EQ(answer->emulator, Emulator::Unknown);
    EXPECT_EQ(answer->unread, "");
}

// A terminal that answers the first questions and never the last keeps what they told.
TEST(RepeatProbeTest, PartialAnswerKeepsWhatCame) {
    const ProbeAnswer answer = readPartialAnswer("q\x1b[2;5R\x1b[>84;0;0cw");
    EXPECT_EQ(answer.abilities, kAsciiOnly);
    EXPECT_EQ(answer.emulator, Emulator::Tmux);
    EXPECT_EQ(answer.unread, "qw");
}

// A terminal that answers only the primary device attributes: the probe returns on that
// answer, although it would wait an hour for the others.
TEST(RepeatProbeTest, ReturnsOnTheDeviceAttributesAlone) {
    int toProgram[2], fromProgram[2];
    ASSERT_EQ(::pipe(toProgram), 0);
    ASSERT_EQ(::pipe(fromProgram), 0);
    std::thread terminal([&] {
        std::string asked;
        char bytes[256];
        while (asked.find("\x1b[c") == std::string::npos) {
            const ssize_t n = ::read(fromProgram[0], bytes, sizeof bytes);
            if (n <= 0) return;
            asked.append(bytes, static_cast<std::size_t>(n));
        }
        const std::string_view answer = "k\x1b[?6c";
        EXPECT_EQ(::write(toProgram[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    });
    const ProbeAnswer answer = probeTerminal(toProgram[0], fromProgram[1], std::chrono::hours(1));
    terminal.join();
    EXPECT_EQ(answer.abilities, kNone);
    EXPECT_EQ(answer.unread, "k");
    for (const int fd : {toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]}) ::close(fd);
}

// An answer that comes after the start stopped waiting goes to the key decoder: it must
// give no key, while modified F3, which looks alike, stays a key.
TEST(RepeatProbeTest, LateAnswerIsNoKey) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("\x1b[2;5R", 0), std::vector<InputEvent>{});
    EXPECT_EQ(decoder.feed("\x1b[>84;0;0c", 0), std::vector<InputEvent>{});
    EXPECT_EQ(decoder.feed("\x1b[?1;2c", 0), std::vector<InputEvent>{});
    const std::vector<InputEvent> ctrlF3{extendedKey(scan::CtrlF1 + 2, mod::Ctrl)};
    EXPECT_EQ(decoder.feed("\x1b[1;5R", 0), ctrlF3);
}

}  // namespace
}  // namespace bm

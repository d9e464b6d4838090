// The bytes the terminal writer sends for the steps doc/performance.md measures, per kind of
// terminal: the first month view after the title question, an arrow move, a week move, opening
// the message window, typing a character in it, closing it. The calendar runs headless on its
// fixed clock (March 1995) and each screen it shows goes through the writer as the terminal
// backend sends it. Each step stays within a ceiling, today's figure, so a writer that sends
// more fails and one that sends less passes (doc/performance.md's figures then follow it); the
// small steps, whose bytes are the point (two cells for an arrow, one glyph for a typed key),
// are pinned byte for byte on every kind of terminal.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calendar_rig.h"
#include "platform/terminal/frame_keeper.h"
#include "platform/terminal/local_glyphs.h"
#include "shell/run.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEnter = 13, kEsc = 27;

// The screens of the walk, in order: the title question, then one after each step.
std::vector<ShownFrame> walkScreens() {
    CalendarRig rig;
    rig.directory.write(kMessageFileName, messageFile({{"March 1, 1995", "Dentist at nine."},
                                                       {"March 24, 1995", "Mother's birthday"}}));
    std::vector<ShownFrame> screens;
    const auto keep = [&] { screens.push_back(ShownFrame{rig.shown(), rig.backend.presentedCursor()}); };
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushText("n");
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushExtended(scan::Right);
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushExtended(scan::Down);
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushKey(kEnter);
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushText("x");
    rig.backend.pushCheckpoint(keep);
    rig.backend.pushKey(kEsc);
    rig.backend.pushCheckpoint(keep);
    runCalendar(rig.program);
    return screens;
}

constexpr std::size_t kSteps = 6;
const char* const kStepNames[kSteps] = {"first month view", "arrow move", "week move",
                                        "opening the window", "typing a character", "closing the window"};

// The bytes of each step, as the terminal backend writes them one screen after the other.
std::array<std::string, kSteps> stepBytes(const TerminalAbilities& abilities) {
    static const std::vector<ShownFrame> screens = walkScreens();
    EXPECT_EQ(screens.size(), kSteps + 1) << "the walk did not reach every screen";
    std::array<std::string, kSteps> bytes{};
    if (screens.size() != kSteps + 1) return bytes;
    FrameKeeper keeper;
    for (std::size_t screen = 0; screen < screens.size(); ++screen) {
        keeper.take(screens[screen].page, screens[screen].cursor, allRows());
        std::string written = keeper.frameBytes(ScreenPlacement{}, abilities);
        if (screen > 0) bytes[screen - 1] = std::move(written);
    }
    return bytes;
}

struct KindCase {
    const char* name;
    TerminalAbilities abilities;
    std::array<std::size_t, kSteps> ceilings;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// Under LANG=C: the glyphs in ASCII and DEC line drawing, REP for ASCII as xterm has it.
TerminalAbilities eightBitAbilities() {
    static const TerminalAbilities repeat{.repeatAscii = true, .lineDrawing = true, .linesInG0 = true, .eraseInColour = true};
    static const LocalGlyphs glyphs("ANSI_X3.4-1968", repeat);
    TerminalAbilities abilities = repeat;
    abilities.localGlyphs = &glyphs;
    return abilities;
}

class WriterBytes : public ::testing::TestWithParam<KindCase> {};

TEST_P(WriterBytes, StayWithinTheCeilingOfEachStep) {
    const std::array<std::string, kSteps> bytes = stepBytes(GetParam().abilities);
    for (std::size_t step = 0; step < kSteps; ++step) {
        EXPECT_LE(bytes[step].size(), GetParam().ceilings[step]) << kStepNames[step];
    }
}

// The arrow: one cursor address, the old day in its plain colours, the new one highlighted.
// The week move: back over the day just written, down a line. The typed key: its glyph at
// the caret, the cursor hidden while it is written.
TEST_P(WriterBytes, SendOnlyTheChangedCellsForTheSmallSteps) {
    const std::array<std::string, kSteps> bytes = stepBytes(GetParam().abilities);
    EXPECT_EQ(bytes[1], "\x1b[7;16H\x1b[34;47m 1   \x1b[93;40m 2   ") << kStepNames[1];
    EXPECT_EQ(bytes[2], "\x1b[5D\x1b[37;44m 2   \n\x1b[5D\x1b[93;40m 9   ") << kStepNames[2];
    EXPECT_EQ(bytes[4], "\x1b[?25l\x1b[30;107mx\x1b[?25h") << kStepNames[4];
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, WriterBytes,
    ::testing::Values(
        // libvterm, xterm, VTE, kitty: REP for every glyph, erasing in colour.
        KindCase{"XtermLike", {.repeatAscii = true, .repeatAny = true, .eraseInColour = true}, {749, 33, 35, 458, 22, 203}},
        // tmux: REP for ASCII glyphs only, so lines in DEC line drawing; erasing in colour.
        KindCase{"Tmux", {.repeatAscii = true, .lineDrawing = true, .eraseInColour = true}, {745, 33, 35, 616, 22, 203}},
        // GNU screen: no REP, no background colour erase.
        KindCase{"ScreenWithoutBce", {}, {2531, 33, 35, 1977, 22, 1225}},
        KindCase{"EightBitUnderLangC", eightBitAbilities(), {757, 33, 35, 398, 22, 195}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test

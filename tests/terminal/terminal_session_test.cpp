// The probe (a console on the real terminal backend) in a pseudo-terminal read through a
// terminal emulator: what a user would see and what the terminal is left in.

#include <fcntl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/terminal/renderer.h"
#include "support/pty_session.h"
#include "terminal/probe/probe_page.h"

namespace bm {
namespace {

using test::PtySession;
using test::ScreenCell;
using test::TerminalScreen;

const char* const kProbe = BRINDLEMARK_TERMINAL_PROBE;

ScreenCell consoleCell(std::uint8_t ch, int fg, int bg, bool blink = false) {
    return ScreenCell{cp437Glyph(ch), ansiColour(fg), ansiColour(bg), blink};
}

bool eventLineIs(const TerminalScreen& screen, const std::string& text) {
    return screen.rowText(probe::kEventRow) == text + std::string(kColumns - text.size(), ' ');
}

// The probe's first frame has arrived whole, its page with its event row at `eventRow` and
// its first column at `left`: a frame may reach the terminal in several reads, so the page's
// last cell is waited for along with the event row.
bool probeReady(PtySession& session, int eventRow = probe::kEventRow, int left = 1) {
    const std::string ready = "ready" + std::string(kColumns - 5, ' ');
    const int lastRow = kRows + eventRow - probe::kEventRow, lastColumn = kColumns + left - 1;
    return session.waitFor([&](const TerminalScreen& s) {
        return s.rowText(eventRow).substr(left - 1, kColumns) == ready &&
               s.cell(lastRow, lastColumn).glyph == static_cast<char32_t>(probe::kCornerByte);
    });
}

class ProbeSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ready()) << session.screen().text(); }

    bool ready() { return probeReady(session); }
    // Sends the bytes and waits until the probe describes them on its event row.
    ::testing::AssertionResult typeAndSee(const std::string& bytes, const std::string& description) {
        session.send(bytes);
        if (session.waitFor([&](const TerminalScreen& s) { return eventLineIs(s, description); })) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "event row shows \"" << session.rowText(probe::kEventRow)
                                             << "\", wanted \"" << description << "\"";
    }
    // The probe's page stands on the terminal, moved down and right by the offsets, in its
    // characters and colours.
    void expectProbePage(int down = 0, int right = 0) {
        const auto at = [&](int row, int column) { return session.cell(row + down, column + right); };
        for (std::size_t i = 0; i < std::string_view(probe::kTitle).size(); ++i) {
            EXPECT_EQ(at(probe::kTitleRow, 1 + static_cast<int>(i)),
                      consoleCell(static_cast<std::uint8_t>(probe::kTitle[i]), probe::kTitleFg, probe::kTitleBg));
        }
        for (int row = probe::kFirstGlyphRow; row < probe::kFirstGlyphRow + 4; ++row) {
            for (int column = 1; column <= probe::kGlyphsPerRow; ++column) {
                const std::uint8_t byte = probe::byteAt(row, column);
                EXPECT_EQ(at(row, column), consoleCell(byte, probe::fgOf(byte), probe::bgOf(byte))) << "byte " << int(byte);
            }
        }
        EXPECT_EQ(at(kRows, kColumns), consoleCell(probe::kCornerByte, probe::kCornerFg, probe::kCornerBg, true));
        EXPECT_EQ(at(kRows, kColumns - 1), consoleCell(' ', 7, 0));
    }

    PtySession session{{kProbe}};
};

TEST_F(ProbeSessionTest, ShowsThePageInTheAlternateScreenWithItsModes) {
    expectProbePage();
    // Console yellow on blue is ANSI bright yellow (11) on blue (4); light red is ANSI 9.
    EXPECT_EQ(session.cell(probe::kTitleRow, 1), (ScreenCell{U'T', 11, 4, false}));
    EXPECT_EQ(session.cell(kRows, kColumns), (ScreenCell{U'Z', 9, 2, true}));
    // Byte 1 in console colour 1 on 0, byte 201 in 9 on 4: blue and light blue on red.
    EXPECT_EQ(session.cell(2, 2), (ScreenCell{U'☺', 4, 0, false}));
    EXPECT_EQ(session.cell(5, 10), (ScreenCell{U'╔', 12, 1, false}));
    EXPECT_TRUE(session.screen().altScreen());
    EXPECT_FALSE(session.screen().cursor().visible);
    const std::pair<int, int> modes[] = {{7, 0}, {1002, 1}, {1006, 1}, {2004, 1}};
    for (const auto& [mode, value] : modes) EXPECT_EQ(session.screen().decMode(mode), value) << mode;
}

TEST_F(ProbeSessionTest, KeysThatTerminalsUsuallyTakeReachTheProgram) {
    const std::pair<std::string, std::string> keys[] = {
        {"\x13", "key 19 0 0"},  {"\x03", "key 3 0 0"},  {"\x04", "key 4 0 0"},     {"\x11", "key 17 0 0"},
        {"\x18", "key 24 0 0"},  {"\x16", "key 22 0 0"}, {"\x1a", "key 26 0 0"},    {"\x1c", "key 28 0 0"},
        {"\r", "key 13 0 0"},    {"\x7f", "key 8 0 0"},  {"\x1b[A", "key 0 72 0"},  {"\x1b[1;5D", "key 0 115 4"},
        {"\x1b", "key 27 0 0"},  {"\xC3\xA9", "key 130 0 0"}, {"\x1bx", "key 0 45 2"},
        {"\x1b[<0;10;5M", "mouse 0 0 5 10"}, {"\x1b[200~ab\x1b[201~", "paste ab"},
    };
    for (const auto& [bytes, description] : keys) EXPECT_TRUE(typeAndSee(bytes, description));
}

TEST_F(ProbeSessionTest, TextWithoutACp437FormRingsOncePerKeystrokeOrPaste) {
    ASSERT_TRUE(typeAndSee("’", "key 39 0 0"));            // a curly apostrophe is typed as '
    ASSERT_TRUE(typeAndSee("e\u0301", "key 130 0 0"));     // e and a combining acute are one e-acute
    EXPECT_EQ(session.screen().bells(), 0);
    session.send("€");                                      // the euro sign has no form
    ASSERT_TRUE(typeAndSee("x", "key 120 0 0"));
    EXPECT_EQ(session.screen().bells(), 1);
    ASSERT_TRUE(typeAndSee("\x1b[200~“5 € ł”\x1b[201~", "paste \"5  \""));
    EXPECT_EQ(session.screen().bells(), 2);
}

TEST_F(ProbeSessionTest, ChangedCellsAndTheCursorAppear) {
    ASSERT_TRUE(typeAndSee("c", "key 99 0 0"));
    const std::string_view text = probe::kChangeText;
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(session.cell(probe::kChangeRow, probe::kChangeColumn + static_cast<int>(i)),
                  consoleCell(static_cast<std::uint8_t>(text[i]), probe::kChangeFg, probe::kChangeBg));
    }
    EXPECT_EQ(session.screen().cursor(), (test::ScreenCursor{probe::kChangeRow, probe::kChangeCursorColumn, true}));
    expectProbePage();
}

TEST_F(ProbeSessionTest, EveryResizeRepaintsThePageOrTheNotice) {
    session.resize(20, 60);
    ASSERT_TRUE(session.waitForText(1, 1, "Please make this window")) << session.screen().text();
    EXPECT_TRUE(session.waitForText(3, 1, "It is now 60 x 20."));

    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText(probe::kTitleRow, 1, probe::kTitle)) << session.screen().text();
    session.settle();
    expectProbePage();
    EXPECT_TRUE(eventLineIs(session.screen(), "ready"));

    // A larger terminal shows the page centred, rounded up and left: 2 rows above and 3 below,
    // 10 columns at either side, all in the terminal's default colours.
    session.resize(30, 101);
    const ScreenCell corner = consoleCell(probe::kCornerByte, probe::kCornerFg, probe::kCornerBg, true);
    ASSERT_TRUE(session.waitFor([&](const TerminalScreen& s) { return s.cell(kRows + 2, kColumns + 10) == corner; }))
        << session.screen().text();
    session.settle();
    expectProbePage(2, 10);
    for (int row : {1, 2, 28, 29, 30}) {
        for (int column = 1; column <= 101; ++column) EXPECT_EQ(session.cell(row, column), ScreenCell{}) << row << "," << column;
    }
    for (int row = 3; row <= 27; ++row) {
        for (int column : {1, 10, 91, 101}) EXPECT_EQ(session.cell(row, column), ScreenCell{}) << row << "," << column;
    }
}

// Keys, pastes and clicks while the size notice shows were made blind: none reaches the
// program, not even an ESC whose time is up only after the window is large again.
TEST_F(ProbeSessionTest, InputUnderTheSizeNoticeIsDropped) {
    session.resize(20, 60);
    ASSERT_TRUE(session.waitForText(1, 1, "Please make this window")) << session.screen().text();
    session.send("c");
    session.send("\x1b[<0;10;5M\x1b[<0;10;5m");
    session.send("\x1b[200~pasted\x1b[201~");
    session.send("\x1b");
    session.settle();
    session.resize(25, 80);
    ASSERT_TRUE(session.waitForText(probe::kTitleRow, 1, probe::kTitle)) << session.screen().text();
    session.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(eventLineIs(session.screen(), "ready")) << session.rowText(probe::kEventRow);
    EXPECT_TRUE(typeAndSee("k", "key 107 0 0"));
    expectProbePage();  // key c, had it come through before k, would have changed row 10
}

// The system call a process is blocked in, from /proc/<pid>/syscall: its number and its
// arguments; nothing while it runs.
struct BlockedCall {
    long number = -1;
    std::vector<std::uint64_t> arguments;
};

std::optional<BlockedCall> blockedCall(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string word;
    if (!(file >> word) || word == "running") return std::nullopt;
    BlockedCall call{std::stol(word), {}};
    while (file >> word) call.arguments.push_back(std::stoull(word, nullptr, 16));
    return call;
}

// Blocked in poll or ppoll with no time limit: the process uses no processor time until
// input comes. (How little an idle calendar uses is measured in bench/program_bench.cpp.)
bool waitsWithoutLimit(const std::optional<BlockedCall>& call) {
    if (!call || call->arguments.size() < 3) return false;
#ifdef SYS_poll
    if (call->number == SYS_poll) return static_cast<std::int32_t>(static_cast<std::uint32_t>(call->arguments[2])) < 0;
#endif
    return call->number == SYS_ppoll && call->arguments[2] == 0;
}

// Once ESC's time is up and it has been handled, the probe waits for the next key in one
// blocking call without a time limit, never in a loop that wakes up to look.
TEST_F(ProbeSessionTest, WaitingForAKeyBlocksWithoutATimeLimit) {
    ASSERT_TRUE(typeAndSee("\x1b", "key 27 0 0"));
    const pid_t pid = session.pid();
    EXPECT_TRUE(session.waitFor([&](const TerminalScreen&) { return waitsWithoutLimit(blockedCall(pid)); }))
        << "/proc/" << pid << "/syscall: " << (blockedCall(pid) ? blockedCall(pid)->number : -1);
    EXPECT_TRUE(typeAndSee("k", "key 107 0 0"));
}

struct WayOut {
    const char* name;
    int signal;        // sent to the probe; 0 to type `key` instead
    std::string key;
    int endSignal;     // the signal the probe ends by; 0 for a normal end with status 0
};

void PrintTo(const WayOut& w, std::ostream* out) { *out << w.name; }

class ProbeWayOutTest : public ProbeSessionTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ProbeWayOutTest, LeavesTheTerminalInItsOriginalModes) {
    if (GetParam().signal) {
        session.kill(GetParam().signal);
    } else {
        session.send(GetParam().key);
    }
    const auto status = session.waitExit();
    ASSERT_TRUE(status.has_value()) << "the probe did not end";
    if (GetParam().endSignal) {
        ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
        EXPECT_EQ(WTERMSIG(*status), GetParam().endSignal);
    } else {
        ASSERT_TRUE(WIFEXITED(*status)) << *status;
        EXPECT_EQ(WEXITSTATUS(*status), 0);
    }
    EXPECT_TRUE(test::sameModes(session.modes(), session.initialModes()));
    const TerminalScreen& screen = session.screen();
    EXPECT_FALSE(screen.altScreen());
    EXPECT_TRUE(screen.cursor().visible);
    const std::pair<int, int> modes[] = {{7, 1}, {25, 1}, {1002, 0}, {1006, 0}, {2004, 0}, {1049, 0}};
    for (const auto& [mode, value] : modes) EXPECT_EQ(screen.decMode(mode), value) << mode;
}

INSTANTIATE_TEST_SUITE_P(Ways, ProbeWayOutTest,
                         ::testing::Values(WayOut{"NormalEnd", 0, "q", 0}, WayOut{"Sigterm", SIGTERM, "", SIGTERM},
                                           WayOut{"Sighup", SIGHUP, "", SIGHUP}, WayOut{"Sigint", SIGINT, "", SIGINT},
                                           WayOut{"Sigquit", SIGQUIT, "", SIGQUIT},
                                           WayOut{"Crash", 0, "!", SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProbeSessionTest, ClosingTheTerminalEndsTheProgram) {
    session.hangUp();
    EXPECT_TRUE(session.waitExit().has_value());
}

PtySession probeOn(int rows, int columns, bool asJob = false) {
    PtySession::Options options;
    options.rows = rows;
    options.columns = columns;
    options.asJob = asJob;
    return PtySession({kProbe}, options);
}

// An outside stop (kill -TSTP, as a shell's job control sends) gives the terminal back as it
// was; continuing takes raw mode, the screen modes and the whole page again.
TEST(ProbeJobControlTest, AStopGivesTheTerminalBackAndContinuingRepaints) {
    PtySession session = probeOn(25, 80, true);
    ASSERT_TRUE(probeReady(session)) << session.screen().text();
    const std::pair<int, int> mouseAndPaste[] = {{1002, 0}, {1006, 0}, {2004, 0}, {25, 1}};

    session.kill(SIGTSTP);
    ASSERT_TRUE(session.waitStopped(true)) << "the probe did not stop";
    EXPECT_TRUE(test::sameModes(session.modes(), session.initialModes()));
    EXPECT_FALSE(session.screen().altScreen());
    for (const auto& [mode, value] : mouseAndPaste) EXPECT_EQ(session.screen().decMode(mode), value) << mode;

    session.kill(SIGCONT);
    ASSERT_TRUE(session.waitStopped(false));
    ASSERT_TRUE(probeReady(session)) << session.screen().text();
    EXPECT_TRUE(session.screen().altScreen());
    EXPECT_FALSE(test::sameModes(session.modes(), session.initialModes()));
    for (const auto& [mode, value] : mouseAndPaste) EXPECT_EQ(session.screen().decMode(mode), 1 - value) << mode;
    EXPECT_EQ(session.cell(kRows, kColumns), consoleCell(probe::kCornerByte, probe::kCornerFg, probe::kCornerBg, true));

    session.send("q");
    const auto status = session.waitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(test::sameModes(session.modes(), session.initialModes()));
}

// A key typed under the notice and the resize that ends it, both waiting when the probe next
// looks (it was stopped meanwhile): the key is dropped, the page comes back, and the probe
// goes on waiting for input and resizes alike.
TEST(ProbeJobControlTest, AKeyAndAResizeArrivingTogetherUnderTheNotice) {
    PtySession session = probeOn(25, 80, true);
    ASSERT_TRUE(probeReady(session)) << session.screen().text();
    session.resize(20, 60);
    ASSERT_TRUE(session.waitForText(1, 1, "Please make this window")) << session.screen().text();
    session.kill(SIGSTOP);
    ASSERT_TRUE(session.waitStopped(true));
    session.send("c");
    session.resize(25, 80);
    session.kill(SIGCONT);
    ASSERT_TRUE(probeReady(session)) << session.screen().text();
    session.resize(30, 100);
    EXPECT_TRUE(probeReady(session, probe::kEventRow + 2, 11)) << "no repaint after the resize\n" << session.screen().text();
    EXPECT_EQ(session.cell(probe::kChangeRow + 2, probe::kChangeColumn + 10), consoleCell(' ', 7, 0))
        << "key c reached the probe";
}

// The probe's page has its first blank row at row 6: at 24 rows that row is left out, the
// rows below move up one, and clicks there land on the page row shown.
TEST(ProbeFitTest, TwentyFourRowsLeaveOutTheFirstBlankRowForOutputAndMouse) {
    PtySession session = probeOn(24, 80);
    ASSERT_TRUE(probeReady(session, probe::kEventRow - 1)) << session.screen().text();
    EXPECT_EQ(session.output().find("\x1b[8;25;80t"), std::string::npos) << "80 x 24 fits: nothing to ask";
    EXPECT_EQ(session.cell(1, 1), consoleCell('T', probe::kTitleFg, probe::kTitleBg));
    EXPECT_EQ(session.cell(5, 64), consoleCell(255, 15, 7));
    EXPECT_EQ(session.cell(24, 80), consoleCell(probe::kCornerByte, probe::kCornerFg, probe::kCornerBg, true));
    session.send("\x1b[<0;5;10M");
    EXPECT_TRUE(session.waitFor([](const TerminalScreen& s) { return s.rowText(23).starts_with("mouse 0 0 11 5 "); }))
        << session.screen().text();
    session.send("\x1b[<0;7;3M");
    EXPECT_TRUE(session.waitFor([](const TerminalScreen& s) { return s.rowText(23).starts_with("mouse 0 0 3 7 "); }))
        << session.screen().text();
}

TEST(ProbeFitTest, LargerTerminalsCentreThePageAndIgnoreClicksBesideIt) {
    PtySession session = probeOn(30, 100);
    ASSERT_TRUE(probeReady(session, probe::kEventRow + 2, 11)) << session.screen().text();
    session.send("\x1b[<0;15;12M");
    ASSERT_TRUE(session.waitFor([](const TerminalScreen& s) { return s.rowText(26).substr(10, 15) == "mouse 0 0 10 5 "; }))
        << session.screen().text();
    for (const char* outside : {"\x1b[<0;1;1M", "\x1b[<0;10;12M", "\x1b[<0;91;12M", "\x1b[<0;50;28M", "\x1b[<64;50;2M"}) {
        session.send(outside);
        session.settle();
        EXPECT_EQ(session.rowText(26).substr(10, 15), "mouse 0 0 10 5 ") << ::testing::PrintToString(outside);
    }
}

// A terminal too small for the page is asked once to become 80 x 25, before the notice.
TEST(ProbeFitTest, ATooSmallTerminalIsAskedToGrowOnceBeforeTheNotice) {
    PtySession session = probeOn(20, 70);
    ASSERT_TRUE(session.waitForText(3, 1, "It is now 70 x 20.")) << session.screen().text();
    const std::string& output = session.output();
    const std::size_t request = output.find("\x1b[8;25;80t");
    ASSERT_NE(request, std::string::npos);
    EXPECT_LT(request, output.find("Please make this window"));
    EXPECT_EQ(output.find("\x1b[8;25;80t", request + 1), std::string::npos);
    session.resize(22, 75);
    ASSERT_TRUE(session.waitForText(3, 1, "It is now 75 x 22.")) << session.screen().text();
    EXPECT_EQ(session.output().find("\x1b[8;25;80t", request + 1), std::string::npos) << "asked again";
}

// A terminal that never answers the start-up question about REP: the program starts once it
// stops waiting, shows the page with plain glyphs, and a key typed at once, while it waited,
// still arrives.
TEST(ProbeOnSilentTerminalTest, StartsAfterTheWaitAndKeepsTheKeyTypedMeanwhile) {
    PtySession::Options options;
    options.answersQueries = false;
    PtySession session({kProbe}, options);
    session.send("a");
    ASSERT_TRUE(session.waitFor([](const TerminalScreen& s) { return eventLineIs(s, probe::describe(charKey('a'))); }))
        << session.screen().text();
    for (int row = probe::kFirstGlyphRow; row < probe::kFirstGlyphRow + 4; ++row) {
        for (int column = 1; column <= probe::kGlyphsPerRow; ++column) {
            const std::uint8_t byte = probe::byteAt(row, column);
            EXPECT_EQ(session.cell(row, column), consoleCell(byte, probe::fgOf(byte), probe::bgOf(byte)))
                << "byte " << int(byte);
        }
    }
}

TEST(ProbeWithoutTerminalTest, RefusesToStartAndSaysSo) {
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    char* argv[] = {const_cast<char*>(kProbe), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kProbe, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    std::string said;
    char bytes[256];
    for (ssize_t n; (n = ::read(output[0], bytes, sizeof bytes)) > 0;) said.append(bytes, static_cast<std::size_t>(n));
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(said, "terminal_probe: standard input and output must be a terminal\n");
}

}  // namespace
}  // namespace bm

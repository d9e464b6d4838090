// The real brindlemark in a pseudo-terminal, its screen read through a terminal emulator.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "store/message_record.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm {
namespace {

using test::PtySession;
using test::ScreenCell;

// The terminal palette index that shows each console colour.
namespace ansi {
constexpr int Black = 0, Red = 1, Blue = 4, LightGrey = 7, LightRed = 9, Yellow = 11, LightCyan = 14, BrightWhite = 15;
}

const char* binary() {
    const char* path = std::getenv("BRINDLEMARK_BINARY");
    return path ? path : "brindlemark";
}

PtySession startIn(const test::TempDirectory& directory) {
    PtySession::Options options;
    options.workingDirectory = directory.path();
    return PtySession({binary()}, options);
}

ScreenCell cell(char32_t glyph, int fg, int bg, bool blink = false) { return {glyph, fg, bg, blink}; }

// The cells of `text` (ASCII) from (row, column).
void expectText(const PtySession& session, int row, int column, std::string_view text, int fg, int bg,
                bool blink = false) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = column + static_cast<int>(i);
        EXPECT_EQ(session.cell(row, c), cell(static_cast<unsigned char>(text[i]), fg, bg, blink))
            << "row " << row << " column " << c << "\n" << session.screen().text();
    }
}

bool exitedWith(std::optional<int> status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Today's month as the program's clock panel shows it, mm-dd-yyyy at row 7, column 44.
struct ShownToday {
    int month;
    int year;
    std::string title;
};

// The ASCII characters of `length` cells from (row, column).
std::string asciiAt(const PtySession& session, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(session.cell(row, c).glyph);
    return text;
}

ShownToday todayOnScreen(const PtySession& session) {
    const std::string date = asciiAt(session, 7, 44, 10);
    const int month = std::stoi(date.substr(0, 2));
    const int year = std::stoi(date.substr(6, 4));
    return {month, year, std::string(kMonthNames[month - 1]) + ", " + std::to_string(year)};
}

int firstWeekdayOf(int year, int month) {
    using namespace std::chrono;
    return static_cast<int>(weekday{sys_days{std::chrono::year{year} / month / 1}}.c_encoding());
}

// A CAL.MSG with a message on day 3 of this month and of the next, so the run finds one
// whichever side of a month's end it starts.
std::string messagesOnTheThird() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string bytes;
    for (int ahead = 0; ahead < 2; ++ahead) {
        const int index = local.tm_mon + ahead;
        const std::string key =
            std::string(kMonthNames[index % 12]) + " 3, " + std::to_string(1900 + local.tm_year + index / 12);
        const MessageRecord record = MessageRecord::make(key, "a message");
        bytes.append(record.bytes.data(), record.bytes.size());
    }
    return bytes;
}

TEST(Brindlemark, GoesFromTheTitleScreenToTheMonthViewAndEndsOnEsc) {
    test::TempDirectory directory;
    directory.write(kMessageFileName, messagesOnTheThird());
    PtySession session = startIn(directory);

    ASSERT_TRUE(session.waitForText(25, 2, " Instructions (y/N?) ")) << session.screen().text();
    expectText(session, 25, 2, " Instructions (y/N?) ", ansi::LightRed, ansi::Black);
    expectText(session, 16, 29, " Brindlemark  v1.0 ", ansi::LightCyan, ansi::Red);
    session.send("n");

    ASSERT_TRUE(session.waitForText(1, 32, "Brindlemark v1.0")) << session.screen().text();
    ASSERT_TRUE(session.waitForText(25, 2, "[ARROW ")) << session.screen().text();
    const ShownToday today = todayOnScreen(session);
    const int titleColumn = (35 - static_cast<int>(today.title.size())) / 2;
    expectText(session, 1, 32, "Brindlemark v1.0", ansi::Blue, ansi::LightGrey);
    EXPECT_EQ(session.cell(1, 1), cell(U' ', ansi::Blue, ansi::LightGrey));
    expectText(session, 3, titleColumn, today.title, ansi::Yellow, ansi::Blue);
    expectText(session, 5, 1, "Su    M   Tu    W   Th    F   Sa", ansi::BrightWhite, ansi::Blue);
    EXPECT_EQ(session.cell(6, 40), cell(U'─', ansi::BrightWhite, ansi::Blue));
    EXPECT_EQ(session.cell(8, 38), cell(U'│', ansi::BrightWhite, ansi::Blue));
    expectText(session, 9, 44, "Total:", ansi::LightGrey, ansi::Blue);
    expectText(session, 9, 50, " 2 ", ansi::BrightWhite, ansi::Blue);
    EXPECT_EQ(asciiAt(session, 25, 1, 8), " [ARROW ");
    EXPECT_EQ(session.cell(25, 9), cell(U'←', ansi::Black, ansi::LightGrey));
    EXPECT_EQ(session.cell(25, 12), cell(U'↓', ansi::Black, ansi::LightGrey));
    for (int c : {79, 80}) {
        EXPECT_EQ(session.cell(25, c).glyph, U'█') << c;
        EXPECT_EQ(session.cell(25, c).fg, ansi::LightGrey) << c;
    }

    const int first = firstWeekdayOf(today.year, today.month);
    const auto dayColumn = [&](int day) { return 5 * ((first + day - 1) % 7) + 1; };
    const auto dayRow = [&](int day) { return 7 + (first + day - 1) / 7; };
    expectText(session, dayRow(1), dayColumn(1), " 1   ", ansi::Yellow, ansi::Black);
    expectText(session, dayRow(3), dayColumn(3), " 3   ", ansi::Blue, ansi::LightGrey);

    // Two steps right: the selected day with a message blinks.
    session.send("\x1b[C\x1b[C");
    ASSERT_TRUE(session.waitFor([&](const test::TerminalScreen& screen) {
        return screen.cell(dayRow(3), dayColumn(3) + 1).blink;
    })) << session.screen().text();
    expectText(session, dayRow(3), dayColumn(3), " 3   ", ansi::Yellow, ansi::Black, true);
    expectText(session, dayRow(1), dayColumn(1), " 1   ", ansi::LightGrey, ansi::Blue);

    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    EXPECT_TRUE(test::sameModes(session.modes(), session.initialModes()));
    EXPECT_FALSE(session.screen().altScreen());
    EXPECT_EQ(directory.read(kMessageFileName), messagesOnTheThird());
}

TEST(Brindlemark, InAnEmptyDirectoryCreatesAnEmptyMessageFile) {
    test::TempDirectory directory;
    PtySession session = startIn(directory);
    ASSERT_TRUE(session.waitForText(25, 2, " Instructions (y/N?) ")) << session.screen().text();
    session.send("n");
    ASSERT_TRUE(session.waitForText(9, 44, "Total: 0 messages in file")) << session.screen().text();
    session.send("\x1b");
    EXPECT_TRUE(exitedWith(session.waitExit(), 0));
    ASSERT_TRUE(directory.exists(kMessageFileName));
    EXPECT_EQ(directory.read(kMessageFileName), "");
}

struct Invocation {
    std::string arguments;  // as typed after the program's name
    int status;
    std::string_view stdoutBegins;
    std::string_view stderrBegins;
};

class WithoutATerminal : public ::testing::TestWithParam<Invocation> {};

// Standard input and output are files here, never a terminal.
TEST_P(WithoutATerminal, AnswersOnStandardStreamsAndLeavesTheDirectoryAlone) {
    const Invocation& c = GetParam();
    test::TempDirectory directory;
    const std::string command = "cd '" + directory.path() + "' && '" + binary() + "' " + c.arguments +
                                " </dev/null >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string out = directory.read("out.txt");
    const std::string err = directory.read("err.txt");
    EXPECT_TRUE(out.starts_with(c.stdoutBegins)) << out;
    EXPECT_TRUE(err.starts_with(c.stderrBegins)) << err;
    if (!err.empty()) {
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    }
    EXPECT_FALSE(directory.exists(kMessageFileName));
}

INSTANTIATE_TEST_SUITE_P(Brindlemark, WithoutATerminal,
                         ::testing::Values(Invocation{"", 1, "", "brindlemark: "},
                                           Invocation{"--help", 0, "Usage: brindlemark", ""},
                                           Invocation{"--version", 0, "brindlemark 1.0\n", ""},
                                           Invocation{"--frobnicate", 2, "", "brindlemark: unexpected argument"},
                                           Invocation{"a b", 2, "", "brindlemark: too many arguments"}));

}  // namespace
}  // namespace bm

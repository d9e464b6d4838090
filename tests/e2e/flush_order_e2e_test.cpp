// What the program shows before slow work or before it ends reaches the terminal first:
// the order of the real program's writes to the terminal and its file operations, as
// strace records them while the program runs in a pseudo-terminal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"
#include "store/message_store.h"
#include "support/pty_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// One line of the trace per system call, in the order the calls were made. Lines are read
// by plain substring search: a frame of the screen makes a line of several kilobytes.
class SyscallTrace {
public:
    using Pattern = std::vector<std::string_view>;  // every part in one line

    explicit SyscallTrace(const std::string& text) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) lines_.push_back(line);
    }
    // The first call at or after `from` that matches one of the patterns.
    std::optional<std::size_t> find(std::initializer_list<Pattern> patterns, std::size_t from = 0) const {
        for (std::size_t i = from; i < lines_.size(); ++i) {
            for (const Pattern& pattern : patterns) {
                if (std::all_of(pattern.begin(), pattern.end(), [&](std::string_view part) {
                        return lines_[i].find(part) != std::string::npos;
                    })) {
                    return i;
                }
            }
        }
        return std::nullopt;
    }
    std::string dump() const {
        std::string text;
        for (const std::string& line : lines_) text += line.substr(0, 160) + "\n";
        return text;
    }

private:
    std::vector<std::string> lines_;
};

const SyscallTrace::Pattern kTerminalWrite{" write(1, "};
const SyscallTrace::Pattern kEscRead{" read(0, \"\\33\", "};
const SyscallTrace::Pattern kStatusWrite{" write(1, ", "Checking/Compressing data file"};
const SyscallTrace::Pattern kLeaveWrite{" write(1, ", "\\33[?1049l"};
// A file operation that changes the directory: a file created, renamed or removed.
const std::initializer_list<SyscallTrace::Pattern> kFileWork{
    {" openat(", "O_CREAT"}, {" rename("}, {" renameat("}, {" renameat2("}, {" unlink("}, {" unlinkat("}};

bool straceWorks() { return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0; }

TEST(FlushOrder, TextsReachTheTerminalBeforeTheFileWorkAndBeforeTheEnd) {
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here (scripts/test.sh installs it as root)";
    TempDirectory directory;
    TempDirectory traceDirectory;
    const CalendarMonth month = CalendarMonth::today();
    directory.write(kMessageFileName, messageRecordBytes(month.dateKey(3), "kept") + deletedRecordBytes());
    PtySession::Options options;
    options.workingDirectory = directory.path();
    options.environment = {"ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};  // leak checks cannot run traced
    const std::string log = traceDirectory.file("trace.txt");
    PtySession session({"/usr/bin/strace", "-f", "-qq", "-s", "65536", "-o", log, "-e",
                        "trace=read,write,openat,rename,renameat,renameat2,unlink,unlinkat", brindlemarkBinary()},
                       options);
    ASSERT_TRUE(reachMonthView(session));
    session.send("\x1b");
    ASSERT_TRUE(exitedWith(session.waitExit(), 0));
    ASSERT_EQ(directory.read(kMessageFileName), messageRecordBytes(month.dateKey(3), "kept")) << "compressed";

    const SyscallTrace trace(traceDirectory.read("trace.txt"));
    // The compression: its status is on the terminal before the first file is made or moved.
    const auto esc = trace.find({kEscRead});
    ASSERT_TRUE(esc) << trace.dump();
    const auto status = trace.find({kStatusWrite}, *esc);
    ASSERT_TRUE(status) << "the status never reached the terminal\n" << trace.dump();
    const auto work = trace.find(kFileWork, *esc);
    ASSERT_TRUE(work) << trace.dump();
    EXPECT_LT(*status, *work) << trace.dump();

    // The end: the last screen is sent before the terminal leaves the program's screen.
    const auto leave = trace.find({kLeaveWrite}, *status);
    ASSERT_TRUE(leave) << trace.dump();
    const auto lastScreen = trace.find({kTerminalWrite}, *status + 1);
    ASSERT_TRUE(lastScreen) << trace.dump();
    EXPECT_LT(*lastScreen, *leave) << trace.dump();
}

}  // namespace
}  // namespace bm::test

// Output the stream refuses part way: the command stops at the first refused block, says
// why on stderr with status 3, and what went out before is the start of the whole answer.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "commands/command_harness.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

// Takes writes while they fit in `room` bytes, then refuses every one as a full disk does.
class FullDiskBuffer final : public std::streambuf {
public:
    explicit FullDiskBuffer(std::size_t room) : room_(room) {}
    std::string taken;
    int writesAfterRefusal = 0;

private:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (refused_) ++writesAfterRefusal;
        if (refused_ || taken.size() + static_cast<std::size_t>(count) > room_) {
            refused_ = true;
            errno = ENOSPC;
            return 0;
        }
        taken.append(bytes, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type byte) override {
        if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
        const char c = traits_type::to_char_type(byte);
        return xsputn(&c, 1) == 1 ? byte : traits_type::eof();
    }

    std::size_t room_;
    bool refused_ = false;
};

class RefusedOutput : public ::testing::TestWithParam<std::vector<std::string_view>> {};

TEST_P(RefusedOutput, StopsAtTheFirstRefusedBlock) {
    CommandHarness harness;
    // About 300 bytes a day, so the answer spans several 64 KiB blocks.
    std::string bytes;
    CalendarDate day{1990, 1, 1};
    for (int n = 0; n < 1000; ++n, day = nextDay(day)) {
        bytes += recordBytes(dateKeyOf(day), "Message " + std::to_string(n) + "\r\n" + std::string(280, 'x'));
    }
    harness.writeFile(bytes);
    const Outcome whole = harness.run(GetParam());
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_GT(whole.out.size(), 3 * 65536u);

    std::vector<std::string_view> arguments = GetParam();
    arguments.insert(arguments.begin(), {"-f", harness.messageFile});
    const CommandLine line = readCommandLine(arguments);
    FullDiskBuffer buffer(whole.out.size() / 2);
    std::ostream out(&buffer);
    std::istringstream in;
    std::ostringstream err;
    CommandRun run{in, out, err, line.messageFile, kToday, kNow};
    EXPECT_EQ(runCommand(run, line.command), 3);
    EXPECT_EQ(err.str(), "Error: Disk full: standard output\n");
    EXPECT_EQ(buffer.writesAfterRefusal, 0);
    EXPECT_FALSE(buffer.taken.empty());
    EXPECT_EQ(buffer.taken, whole.out.substr(0, buffer.taken.size()));
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedOutput,
                         ::testing::Values(std::vector<std::string_view>{"list"},
                                           std::vector<std::string_view>{"search", "message"},
                                           std::vector<std::string_view>{"export"}));

}  // namespace
}  // namespace bm::test

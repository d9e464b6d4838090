// brindlemark's sync killed with SIGKILL at each of its file operations (strace injects the
// signal at the Nth system call that changes a file), then one more cycle: both machines
// hold every message once.
#include <csignal>

#include "caldav_rig.h"

namespace bm::test {
namespace {

const std::string kFileCalls = "write,pwrite64,rename,renameat,renameat2,unlink,unlinkat,fsync,fdatasync,mkdir,mkdirat";

// A day of its own for each round.
std::string roundDay(int round) {
    const int day = round % 28 + 1;
    return "2027-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
}

class CaldavKillTest : public CaldavRig {
protected:
    ProgramRun killedSync(const Machine& machine, int call) {
        const char* path = std::getenv("BRINDLEMARK_BINARY");
        // LeakSanitizer cannot run under a tracer; the other sanitizers still do.
        return runProgram({"strace", "-f", "-o", "/dev/null", "-e", "trace=" + kFileCalls, "-e",
                           "inject=" + kFileCalls + ":signal=SIGKILL:when=" + std::to_string(call),
                           path == nullptr ? "brindlemark" : path, "-f", machine.messageFile, "sync", machine.vdir},
                          {}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
    }
    void add(const std::string& day, const std::string& text) {
        ASSERT_EQ(brindlemark(a, {"add", day, text}).status, 0);
        expected[day] = text;
    }
    void remove(const std::string& day) {
        ASSERT_EQ(brindlemark(a, {"delete", day}).status, 0);
        expected.erase(day);
    }
    std::string expectedListing() const {
        std::string text;
        for (const auto& [day, message] : expected) text += day + "  " + message + "\n";
        return text;
    }
    std::map<std::string, std::string> expected;
};

TEST_F(CaldavKillTest, KilledAtEachFileOperationOneMoreCycleLosesNothing) {
    if (runProgram({"strace", "-V"}).status != 0) GTEST_SKIP() << "strace is not installed";
    add("2027-01-01", "first");
    add("2027-02-01", "kept");
    cycle(a, b);
    for (int call = 1;; ++call) {
        SCOPED_TRACE("killed at file operation " + std::to_string(call));
        // Each round the same kinds of change: a day changed, one added, one deleted.
        add("2027-01-01", "first, round " + std::to_string(call));
        add(roundDay(call), "new " + std::to_string(call));
        if (call > 1) remove(roundDay(call - 1));
        const ProgramRun killed = killedSync(a, call);
        // strace ends as its tracee did, by the same signal.
        if (killed.signal != SIGKILL) {
            // The sync ran to its end: every operation before had its turn.
            EXPECT_EQ(killed.status, 0) << killed.describe();
            EXPECT_GT(call, 10);
            break;
        }
        cycle(a, b);
        EXPECT_EQ(listed(a), expectedListing());
        EXPECT_EQ(listed(b), expectedListing());
        if (HasFailure() || call > 200) return;
    }
}

}  // namespace
}  // namespace bm::test

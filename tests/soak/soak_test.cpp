// The whole program under long random use: a seeded stream of keys over several runs on one
// directory, with another program adding and deleting days while the month view waits, each
// run ended by ESC and its compression, checked against a model of CAL.MSG.
// BRINDLEMARK_SOAK_SEEDS=100 runs seeds 1 to 100 instead of the few that CI runs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "soak_model.h"
#include "soak_run.h"
#include "store/message_store.h"

namespace bm::test {
namespace {

constexpr int kDefaultSeeds = 3;
constexpr int kRounds = 4;
constexpr int kActionsPerRound = 150;

int seedCount() {
    const char* text = std::getenv("BRINDLEMARK_SOAK_SEEDS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : kDefaultSeeds;
}

// A file from an earlier run: messages in the first month shown, one elsewhere, and a
// deleted record that the first compression drops.
std::vector<ExpectedRecord> earlierMessages() {
    return {
        {"March 2, 1995", "dentist at ten", true},
        {"\xFE", "\xFE", false},
        {"March 31, 1995", "end of the quarter\r\nreport due  ", true},
        {"February 29, 2000", "a leap day", true},
    };
}

void soak(std::uint32_t seed) {
    TempDirectory directory;
    FileModel model(earlierMessages());
    directory.write(kMessageFileName, model.bytes());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        SoakRun run(directory, model, seed * 1000 + static_cast<std::uint32_t>(round), kActionsPerRound);
        run.run();
        if (::testing::Test::HasFailure()) return;
        ASSERT_TRUE(run.endedByEscape()) << "the run did not end through ESC and the compression\n" << run.trail();
        model.compress();
        ASSERT_EQ(firstDifference(directory.read(kMessageFileName), model.bytes()), "")
            << "after the compression\n" << run.trail();
        EXPECT_EQ(directory.names(), std::vector<std::string>{kMessageFileName}) << "files left beside it";
    }
}

TEST(Soak, RandomUseOverSeveralRunsKeepsExactlyWhatWasSaved) {
    for (int seed = 1; seed <= seedCount(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        soak(static_cast<std::uint32_t>(seed));
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace bm::test

// The vdir's operations give back every descriptor they take, whether they succeed or fail
// after the open: repeated many times, none is left open.

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <ostream>

#include "platform/errors/run_error.h"
#include "exchange/sync/vdir_files.h"
#include "support/open_descriptors.h"
#include "support/temp_directory.h"

namespace bm::sync {
namespace {

// Runs each use of a vdir many times in a fresh folder and compares the number of open descriptors
// before and after. The table at the end pairs a use with the error it must end in, and inVdir
// wraps those that need an open vdir. Repeating makes a leak plain: one descriptor lost per try
// leaves 100 more than before.
constexpr int kTries = 100;

struct VdirUse {
    const char* what;
    int error;  // the RunError the use ends in, 0 when it succeeds
    std::function<void(const std::string& vdirPath)> use;
};

// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const VdirUse& c, std::ostream* os) { *os << c.what; }

class VdirDescriptorTest : public testing::TestWithParam<VdirUse> {};

TEST_P(VdirDescriptorTest, LeavesNoDescriptorOpen) {
    const VdirUse& use = GetParam();
    test::TempDirectory dir;
    ASSERT_EQ(::mkdir(dir.file("vdir").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("vdir/folder").c_str(), 0755), 0);
    dir.write("vdir/event.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    dir.write("not a folder", "");

    // Counted once the folder and its files are in place, so that only the uses can change the
    // number.
    const std::size_t before = test::openDescriptorCount();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        int error = 0;
        try {
            use.use(dir.path());
        } catch (const RunError& failure) {
            error = failure.number();
        }
        // Without this check a use that failed too early, before it opened anything, would pass as
        // leaving nothing open.
        ASSERT_EQ(error, use.error) << "attempt " << attempt;
    }
    EXPECT_EQ(test::openDescriptorCount(), before);
}

// The vdir is opened anew for each call and closed at the end of that statement, also when the use
// throws.
std::function<void(const std::string&)> inVdir(std::function<void(VdirFiles&)> use) {
    return [use](const std::string& path) { use(*openVdir(path + "/vdir")); };
}

// The names become part of the test names, so they have to be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Uses, VdirDescriptorTest,
    testing::Values(
        VdirUse{"ListingAFolder", 0, inVdir([](VdirFiles& vdir) { EXPECT_EQ(vdir.list("").size(), 1u); })},
        VdirUse{"ReadingAFile", 0, inVdir([](VdirFiles& vdir) { EXPECT_TRUE(vdir.read("event.ics")); })},
        VdirUse{"SyncingAFolder", 0, inVdir([](VdirFiles& vdir) { vdir.syncFolder("folder"); })},
        // Opened, then the read fails.
        VdirUse{"ReadingAFolder", err::PathFileAccessError,
                inVdir([](VdirFiles& vdir) { vdir.read("folder"); })},
        VdirUse{"ListingAFile", err::PathNotFound, inVdir([](VdirFiles& vdir) { vdir.list("event.ics"); })},
        VdirUse{"CreatingOverAnExistingFile", err::FileAlreadyExists,
                inVdir([](VdirFiles& vdir) { vdir.create("event.ics", "x"); })},
        VdirUse{"OpeningAFileAsTheVdir", err::PathNotFound,
                [](const std::string& path) { openVdir(path + "/not a folder"); }}),
    [](const testing::TestParamInfo<VdirUse>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace bm::sync

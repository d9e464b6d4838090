// The watch of the message file, through inotify and through its fallback: it tells a write,
// a new file put under the name and a removal, and nothing when nothing happened.
#include "store/file_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/temp_directory.h"

namespace bm {
namespace {

class FileWatchTest : public ::testing::TestWithParam<bool> {
protected:
    // The fallback compares times: each change gets a time of its own.
    void stamp(int seconds) {
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(dir.file("CAL.MSG").c_str(), times), 0);
    }
    test::TempDirectory dir;
};

TEST_P(FileWatchTest, TellsEachChangeOnce) {
    const bool inotify = GetParam();
    dir.write("CAL.MSG", std::string(420, 'a'));
    stamp(1000);
    FileWatch watch(dir.path(), "CAL.MSG", inotify);
    EXPECT_EQ(watch.fd() >= 0, inotify);
    EXPECT_FALSE(watch.changed());

    const std::function<void()> changes[] = {
        [&] { dir.write("CAL.MSG", std::string(840, 'b')); stamp(2000); },
        [&] { dir.write("other", "x"); },  // another name: told by neither
        [&] {
            dir.write("CAL.NEW", std::string(420, 'c'));
            ASSERT_EQ(std::rename(dir.file("CAL.NEW").c_str(), dir.file("CAL.MSG").c_str()), 0);
        },
        [&] { dir.write("CAL.MSG", std::string(420, 'd')); stamp(3000); },  // the new file, written
        [&] { ASSERT_EQ(std::remove(dir.file("CAL.MSG").c_str()), 0); },
    };
    const bool told[] = {true, false, true, true, true};
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_EQ(watch.changed(), told[i]) << "change " << i;
        EXPECT_FALSE(watch.changed()) << "told twice: change " << i;
    }
}

// This program's own write is not told; another's that came before it still is.
TEST_P(FileWatchTest, TellsNothingOfOwnWritesAndStillTellsAnothersBeforeThem) {
    const bool inotify = GetParam();
    dir.write("CAL.MSG", std::string(420, 'a'));
    stamp(1000);
    FileWatch watch(dir.path(), "CAL.MSG", inotify);
    for (const bool anotherFirst : {false, true, false}) {
        if (anotherFirst) {
            dir.write("CAL.MSG", std::string(840, 'b'));
            stamp(2000);
        }
        const std::uint64_t before = watch.changesSeen();
        dir.write("CAL.MSG", std::string(anotherFirst ? 1260 : 420, 'c'));
        stamp(anotherFirst ? 3000 : 4000);
        watch.ownChangesSince(before);
        EXPECT_EQ(watch.changed(), anotherFirst);
    }
}

INSTANTIATE_TEST_SUITE_P(Store, FileWatchTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "inotify" : "fallback"); });

}  // namespace
}  // namespace bm

// khal, another program of the vdir, over the vdir a message file syncs with: it shows the
// messages on their days, and what it adds becomes a message.
#include <filesystem>
#include <fstream>

#include "caldav_rig.h"

namespace bm::test {
namespace {

class KhalPeerTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(vdir);
        std::ofstream(config) << "[calendars]\n[[home]]\npath = " << vdir
                              << "\ntype = calendar\n[locale]\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                                 "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                                 "timeformat = %H:%M\n[sqlite]\npath = "
                              << dir.file("khal.db") << "\n";
    }
    ProgramRun brindlemark(std::vector<std::string> arguments) {
        const char* path = std::getenv("BRINDLEMARK_BINARY");
        arguments.insert(arguments.begin(), {path == nullptr ? "brindlemark" : path, "-f", messageFile});
        return runProgram(arguments);
    }
    ProgramRun khal(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"khal", "-c", config});
        return runProgram(arguments);
    }

    TempDirectory dir;
    std::string messageFile = dir.file("CAL.MSG");
    std::string vdir = dir.file("vdir");
    std::string config = dir.file("khal.conf");
};

TEST_F(KhalPeerTest, ShowsTheMessagesOnTheirDaysAndItsEventsBecomeMessages) {
    ASSERT_EQ(brindlemark({"add", "2026-12-24", "Pick up the cake"}).status, 0);
    ASSERT_EQ(brindlemark({"add", "2026-12-31", "Party\nbring wine"}).status, 0);
    ASSERT_EQ(brindlemark({"sync", vdir}).status, 0);

    const ProgramRun listed =
        khal({"list", "--format", "{start-date} {title}", "--day-format", "", "2026-12-01", "2027-01-31"});
    ASSERT_EQ(listed.status, 0) << listed.describe();
    EXPECT_EQ(listed.out, "2026-12-24 Pick up the cake\n2026-12-31 Party\n");

    const ProgramRun added = khal({"new", "-a", "home", "2027-01-05", "Dentist"});
    ASSERT_EQ(added.status, 0) << added.describe();
    const ProgramRun synced = brindlemark({"sync", vdir});
    EXPECT_EQ(synced.status, 0) << synced.describe();
    EXPECT_EQ(brindlemark({"show", "2027-01-05"}).out, "Dentist\n");
    EXPECT_EQ(brindlemark({"list"}).out,
              "2026-12-24  Pick up the cake\n2026-12-31  Party\n            bring wine\n2027-01-05  Dentist\n");
}

}  // namespace
}  // namespace bm::test

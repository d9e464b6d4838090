// Two message files kept in step through a real CalDAV server: each machine syncs its file
// with its vdir, and vdirsyncer moves the vdirs to and from one Radicale collection.
#include <filesystem>
#include <fstream>

#include "caldav_rig.h"

namespace bm::test {
namespace {

using CaldavCycleTest = CaldavRig;

// The collection's items: Radicale keeps one file each, beside its own dot files.
int itemsOnTheServer(const RadicaleServer& server) {
    int items = 0;
    for (const auto& entry : std::filesystem::directory_iterator(server.collectionFolder())) {
        if (!entry.path().filename().string().starts_with('.')) ++items;
    }
    return items;
}

TEST_F(CaldavCycleTest, NewChangedAndDeletedMessagesReachTheOtherMachine) {
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-24", "Pick up the cake"}).status, 0);
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-31", "Party\nbring wine"}).status, 0);
    cycle(a, b);
    EXPECT_EQ(listed(b), "2026-12-24  Pick up the cake\n2026-12-31  Party\n            bring wine\n");
    // One event per day on the server, whichever machine wrote it.
    EXPECT_EQ(itemsOnTheServer(*server), 2);

    ASSERT_EQ(brindlemark(b, {"add", "2026-12-24", "Pick up the cake at five"}).status, 0);
    cycle(b, a);
    EXPECT_EQ(brindlemark(a, {"show", "2026-12-24"}).out, "Pick up the cake at five\n");

    ASSERT_EQ(brindlemark(a, {"delete", "2026-12-31"}).status, 0);
    cycle(a, b);
    EXPECT_EQ(listed(b), "2026-12-24  Pick up the cake at five\n");
    EXPECT_EQ(listed(a), listed(b));
    EXPECT_EQ(itemsOnTheServer(*server), 1);
}

TEST_F(CaldavCycleTest, ChangedOnBothMachinesFollowsTheConflictRule) {
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-24", "Cake"}).status, 0);
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-25", "Walk"}).status, 0);
    cycle(a, b);
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-24", "Cake: chocolate"}).status, 0);
    ASSERT_EQ(brindlemark(b, {"add", "2026-12-24", "Cake: lemon"}).status, 0);
    ASSERT_EQ(brindlemark(a, {"add", "2026-12-25", std::string(300, 'a')}).status, 0);
    ASSERT_EQ(brindlemark(b, {"add", "2026-12-25", std::string(150, 'b')}).status, 0);

    ASSERT_EQ(syncMessages(a).status, 0);
    ASSERT_EQ(vdirsyncer(a).status, 0);
    ASSERT_EQ(vdirsyncer(b).status, 0);
    const ProgramRun onB = syncMessages(b);
    // B keeps its own text; A's is appended where both fit, else kept aside and named.
    EXPECT_EQ(onB.status, 1) << onB.describe();
    EXPECT_NE(onB.err.find("2026-12-25: changed on both sides; the message file's text is kept, the other is in " +
                           b.vdir + "/.brindlemark/conflicts/2026-12-25-"),
              std::string::npos)
        << onB.err;
    EXPECT_EQ(brindlemark(b, {"show", "2026-12-24"}).out, "Cake: lemon\nCake: chocolate\n");
    EXPECT_EQ(brindlemark(b, {"show", "2026-12-25"}).out, std::string(150, 'b') + "\n");
    const auto kept = std::filesystem::directory_iterator(b.vdir + "/.brindlemark/conflicts");
    ASSERT_NE(kept, std::filesystem::directory_iterator());
    std::ifstream keptText(kept->path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptText), {}), std::string(300, 'a') + "\n");

    // The settled texts go back to A with the next cycle, and A's text that B kept aside
    // travels with B's event: A keeps it aside too and says so.
    ASSERT_EQ(vdirsyncer(b).status, 0);
    ASSERT_EQ(vdirsyncer(a).status, 0);
    const ProgramRun onA = syncMessages(a);
    EXPECT_EQ(onA.status, 1) << onA.describe();
    EXPECT_NE(onA.err.find("2026-12-25: changed on both sides; another machine's sync kept its text, this message "
                           "file's is in " + a.vdir + "/.brindlemark/conflicts/2026-12-25-"),
              std::string::npos)
        << onA.err;
    EXPECT_EQ(onA.err.find("2026-12-24"), std::string::npos) << onA.err;
    EXPECT_EQ(listed(a), listed(b));
    const auto keptOnA = std::filesystem::directory_iterator(a.vdir + "/.brindlemark/conflicts");
    ASSERT_NE(keptOnA, std::filesystem::directory_iterator());
    std::ifstream keptTextOnA(keptOnA->path());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptTextOnA), {}), std::string(300, 'a') + "\n");
    // Told once: the cycles after it are quiet on both machines.
    cycle(a, b);
    EXPECT_EQ(syncMessages(a).err, "");
    EXPECT_EQ(syncMessages(b).err, "");
}

TEST_F(CaldavCycleTest, AMistypedFileOnOneMachineLeavesEveryMessageOnTheServer) {
    for (const char* day : {"2027-01-01", "2027-01-02", "2027-01-03", "2027-01-04", "2027-01-05"}) {
        ASSERT_EQ(brindlemark(a, {"add", day, std::string("Message of ") + day}).status, 0);
    }
    cycle(a, b);
    const std::string all = listed(a);
    ASSERT_EQ(listed(b), all);
    ASSERT_EQ(itemsOnTheServer(*server), 5);

    Machine mistyped = b;
    mistyped.messageFile = b.messageFile.substr(0, b.messageFile.size() - 3) + "MGS";
    const ProgramRun typo = syncMessages(mistyped);
    EXPECT_EQ(typo.status, 1) << typo.describe();
    EXPECT_NE(typo.err.find("nothing is deleted on either side"), std::string::npos) << typo.err;
    ASSERT_EQ(vdirsyncer(b).status, 0);
    cycle(a, b);
    EXPECT_EQ(itemsOnTheServer(*server), 5);
    EXPECT_EQ(listed(a), all);
    EXPECT_EQ(listed(b), all);
    EXPECT_EQ(listed(mistyped), all);
}

}  // namespace
}  // namespace bm::test

namespace bm::test {
namespace {

// khal on A makes this program's event of 4 January one of three days (same file, same UID)
// while the day is edited on A: the edit reaches B beside khal's event, which stays khal's,
// and the server takes every item.
TEST_F(CaldavCycleTest, AnOwnEventAnotherProgramMadeLongerStaysTheirsOnEveryMachine) {
    ASSERT_EQ(brindlemark(a, {"add", "2027-01-04", "Ski"}).status, 0);
    cycle(a, b);
    const std::string moved =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//EN\r\nBEGIN:VEVENT\r\nUID:20270104@brindlemark\r\n"
        "DTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270104\r\nDTEND;VALUE=DATE:20270107\r\n"
        "SUMMARY:Moved by khal\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::string khalsFile;
    for (const auto& entry : std::filesystem::directory_iterator(a.vdir)) {
        if (entry.path().extension() == ".ics") khalsFile = entry.path();
    }
    ASSERT_FALSE(khalsFile.empty());
    std::ofstream(khalsFile, std::ios::binary) << moved;
    ASSERT_EQ(brindlemark(a, {"add", "2027-01-04", "Ski with Ann"}).status, 0);
    const ProgramRun onA = syncMessages(a);
    EXPECT_EQ(onA.status, 0) << onA.describe();
    const ProgramRun up = vdirsyncer(a);
    EXPECT_EQ(up.status, 0) << up.describe();
    const ProgramRun down = vdirsyncer(b);
    EXPECT_EQ(down.status, 0) << down.describe();
    const ProgramRun onB = syncMessages(b);
    EXPECT_EQ(onB.status, 0) << onB.describe();
    const std::string shown = "2027-01-04  Ski with Ann\n            Moved by khal\n2027-01-05  Moved by khal\n"
                              "2027-01-06  Moved by khal\n";
    EXPECT_EQ(listed(a), shown);
    EXPECT_EQ(listed(b), shown);
    std::ifstream kept(khalsFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), moved);
}

}  // namespace
}  // namespace bm::test

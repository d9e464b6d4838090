// khal, another program of the vdir, over the vdir a message file syncs with: it shows the
// messages on their days, and what it adds becomes a message.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "caldav_rig.h"

namespace bm::test {
namespace {

// Runs khal and brindlemark in turn on one vdir, with no server between them. The configuration,
// khal's database and the message file sit in the test's own folder, so the user's own calendars
// stay out of the results.
class KhalPeerTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(vdir);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before khal reads it. The fixed date and time formats let the tests pass ISO
        // dates and compare output whatever the locale; "home" is the calendar the tests name with
        // -a.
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

    // Declared first because members are initialized in this order and the three paths below are
    // made from it.
    TempDirectory dir;
    std::string messageFile = dir.file("CAL.MSG");
    std::string vdir = dir.file("vdir");
    std::string config = dir.file("khal.conf");
};

// Follows both directions: messages go out through a sync and are read by khal, then an event khal
// adds comes back through a second sync.
TEST_F(KhalPeerTest, ShowsTheMessagesOnTheirDaysAndItsEventsBecomeMessages) {
    ASSERT_EQ(brindlemark({"add", "2026-12-24", "Pick up the cake"}).status, 0);
    ASSERT_EQ(brindlemark({"add", "2026-12-31", "Party\nbring wine"}).status, 0);
    ASSERT_EQ(brindlemark({"sync", vdir}).status, 0);

    // The empty day format leaves out khal's day headings, so the output is one line per event. Of
    // the two-line message only "Party" is expected here, as {title} shows the event's summary
    // alone.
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

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in the vdir but the sync's own folder: name -> bytes.
std::map<std::string, std::string> filesOf(const std::string& vdir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(vdir)) {
        if (entry.is_regular_file()) files[entry.path().filename().string()] = bytesOf(entry.path().string());
    }
    return files;
}

// Each line once: the lines of a listing that appear more than once.
std::vector<std::string> linesTwice(const std::string& text) {
    // Reporting at a count of exactly 2 names a repeated line once, however often it comes: the
    // lines a, b, a, a give just a.
    std::map<std::string, int> seen;
    std::istringstream lines(text);
    std::vector<std::string> twice;
    for (std::string line; std::getline(lines, line);) {
        if (++seen[line] == 2) twice.push_back(line);
    }
    return twice;
}

// khal's three events are there before the first sync. The test then edits and deletes their days
// on brindlemark's side and checks that the texts reach khal as events of their own while khal's
// files keep their bytes.
TEST_F(KhalPeerTest, ItsEventsStayItsOwnWhateverIsDoneWithTheirDays) {
    ASSERT_EQ(khal({"new", "-a", "home", "-l", "Hamburg Hbf", "-m", "60m", "2027-01-05", "16:00", "17:00", "Zahnarzt"})
                  .status, 0);
    ASSERT_EQ(khal({"new", "-a", "home", "-r", "weekly", "-l", "Room 4", "-m", "10m", "2027-01-11", "09:00", "09:30",
                    "Standup"}).status, 0);
    ASSERT_EQ(khal({"new", "-a", "home", "2027-01-11", "Lunch with Ann"}).status, 0);
    // Taken before brindlemark first touches the vdir, so the comparison at the end is with what
    // khal itself wrote.
    const std::map<std::string, std::string> theirs = filesOf(vdir);
    ASSERT_EQ(theirs.size(), 3u);
    ASSERT_EQ(brindlemark({"sync", vdir}).status, 0);

    // A line added beside one event, an edited line beside two, then each day deleted.
    const std::string dentistDay = brindlemark({"show", "2027-01-05"}).out;
    // Adding to a day that has a message replaces its text, so the old text is passed along. The
    // output of show ends in a line break, which puts the new words on a line of their own.
    ASSERT_EQ(brindlemark({"add", "2027-01-05", dentistDay + "Bring the forms"}).status, 0);
    std::string standupDay = brindlemark({"show", "2027-01-11"}).out;
    // Inserting before the first line break changes just the first line of the day, whichever of
    // the two events that is; the other line stays as it was.
    standupDay.insert(standupDay.find('\n'), " moved to 10:00");
    ASSERT_EQ(brindlemark({"add", "2027-01-11", standupDay}).status, 0);
    const ProgramRun edited = brindlemark({"sync", vdir});
    EXPECT_EQ(edited.status, 0) << edited.describe();
    EXPECT_NE(edited.err.find("is another program's event and stays as it is"), std::string::npos) << edited.err;

    // Used again after the deletion, so both listings cover the same days. The range ends on 11
    // January, which leaves out the weekly event's next date, 18 January.
    const std::vector<std::string> listing = {"list", "--format", "{start-date} {title}", "--day-format", "",
                                              "2027-01-05", "2027-01-11"};
    const ProgramRun listed = khal(listing);
    ASSERT_EQ(listed.status, 0) << listed.describe();
    EXPECT_NE(listed.out.find("2027-01-05 Zahnarzt\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("2027-01-05 Bring the forms\n"), std::string::npos) << listed.out;
    // Both of khal's titles for the day must still be there unedited; the edited line is looked
    // for separately, as an addition beside them.
    EXPECT_NE(listed.out.find("2027-01-11 Standup\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("moved to 10:00\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("2027-01-11 Lunch with Ann\n"), std::string::npos) << listed.out;
    // A copy of one of khal's events written back under another file name would show here as a
    // repeated line.
    EXPECT_EQ(linesTwice(listed.out), std::vector<std::string>{}) << listed.out;

    ASSERT_EQ(brindlemark({"delete", "2027-01-05"}).status, 0);
    ASSERT_EQ(brindlemark({"delete", "2027-01-11"}).status, 0);
    EXPECT_EQ(brindlemark({"sync", vdir}).status, 0);
    std::map<std::string, std::string> after = filesOf(vdir);
    // Equal maps mean more than unchanged bytes: the files made for the added and the edited line
    // must be gone again, since one extra name would make the maps differ.
    EXPECT_EQ(after, theirs);
    const ProgramRun afterDeletion = khal(listing);
    EXPECT_EQ(afterDeletion.out.find("Bring the forms"), std::string::npos) << afterDeletion.out;
    EXPECT_NE(afterDeletion.out.find("2027-01-05 Zahnarzt\n"), std::string::npos) << afterDeletion.out;
    EXPECT_EQ(linesTwice(afterDeletion.out), std::vector<std::string>{}) << afterDeletion.out;
}

// `brindlemark list` as one line per event: its day, then its line.
std::vector<std::string> eventLinesOf(const std::string& listing) {
    std::vector<std::string> lines;
    std::istringstream in(listing);
    std::string day;
    for (std::string line; std::getline(in, line);) {
        // A line that opens a day has its date in columns 0 to 9, two spaces, then text from
        // column 12; further lines of that day start with twelve spaces and take over the date
        // kept here. "2026-12-31  Party" and "            bring wine" become "2026-12-31 Party"
        // and "2026-12-31 bring wine". A line shorter than 12 characters would make substr throw.
        if (line.size() > 12 && line[0] != ' ') day = line.substr(0, 10);
        lines.push_back(day + " " + line.substr(12));
    }
    // Sorted because the two programs need not put the events of one day in the same order.
    std::ranges::sort(lines);
    return lines;
}

// khal's own repeating events, a yearly one since 1990 and a weekly one, show on the days khal
// itself lists within the window (the first day of last year to the last day of next year),
// and khal's files stay byte for byte as khal wrote them through two syncs.
TEST_F(KhalPeerTest, ItsRepeatingEventsShowOnTheDaysItListsWithinTheWindow) {
    ASSERT_EQ(khal({"new", "-a", "home", "-r", "yearly", "1990-03-16", "18:00", "19:00", "Call Ann"}).status, 0);
    ASSERT_EQ(khal({"new", "-a", "home", "-r", "weekly", "2027-01-11", "09:00", "09:30", "Standup"}).status, 0);
    const std::map<std::string, std::string> theirs = filesOf(vdir);
    ASSERT_EQ(theirs.size(), 2u);

    const ProgramRun first = brindlemark({"sync", vdir});
    ASSERT_EQ(first.status, 0) << first.describe();
    EXPECT_EQ(filesOf(vdir), theirs);
    // The state after the first sync is the measure for the second: with nothing changed in
    // between, that one must report nothing and leave the message file and the vdir byte for byte
    // alike.
    const std::string messages = bytesOf(messageFile);
    const ProgramRun second = brindlemark({"sync", vdir});
    EXPECT_EQ(second.status, 0) << second.describe();
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(filesOf(vdir), theirs);
    EXPECT_EQ(bytesOf(messageFile), messages);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900. The window moves with the current year, so the range khal is asked
    // for is worked out from today and not written as fixed dates.
    const int year = local.tm_year + 1900;
    // The times are part of the format because the message lines are expected to carry them too,
    // as in "2027-01-11 09:00-09:30 Standup".
    const ProgramRun listed = khal({"list", "--format", "{start-date} {start-time}-{end-time} {title}", "--day-format",
                                    "", std::to_string(year - 1) + "-01-01", std::to_string(year + 1) + "-12-31"});
    ASSERT_EQ(listed.status, 0) << listed.describe();
    std::vector<std::string> khalLines;
    std::istringstream khalListing(listed.out);
    for (std::string line; std::getline(khalListing, line);) khalLines.push_back(line);
    std::ranges::sort(khalLines);
    ASSERT_GE(khalLines.size(), 3u + 52u);
    // Compares whole vectors, so a day missing from the messages fails the test just as a surplus
    // one does.
    EXPECT_EQ(eventLinesOf(brindlemark({"list"}).out), khalLines);
}

}  // namespace
}  // namespace bm::test

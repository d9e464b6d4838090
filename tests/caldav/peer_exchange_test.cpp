// The export and the import with two other calendars, calcurse and khal, each run with a home
// and data folders of its own in the test's folder: what Brindlemark exports shows in each
// once, line by line, and what each exports comes back with its text, times and place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "program_run.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

// A few days: several lines, accents, quotes, and the characters iCalendar escapes.
const std::vector<std::pair<std::string, std::string>> kMessages{
    {"2027-03-01", "Zahnarzt\nKarte mitbringen\nund Geld"},
    {"2027-03-02", "Cr\u00e8me br\u00fbl\u00e9e at \"Zo\u00eb's\""},
    {"2027-03-03", "Comma, semicolon; backslash \\ end\nsecond, line; too"},
};
// What `list` has to print for kMessages, so the two must change together. The first line of a
// message follows its day and two spaces, and later lines are indented by twelve spaces, the ten
// of "2027-03-01" plus those two.
const std::string kListed =
    "2027-03-01  Zahnarzt\n            Karte mitbringen\n            und Geld\n"
    "2027-03-02  Cr\u00e8me br\u00fbl\u00e9e at \"Zo\u00eb's\"\n"
    "2027-03-03  Comma, semicolon; backslash \\ end\n            second, line; too\n";

// Each test gets a fixture object of its own and so a `dir` of its own. Within one test the
// helpers share it: events given to calcurse or khal in one call are there for the next call, and
// a message file is known by its name in that folder.
class PeerExchangeTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home/.config", "home/.local/share", "calcurse", "vdir"}) {
            std::filesystem::create_directories(dir.file(folder));
        }
        // Date and time formats are fixed here because the tests pass and compare days as
        // 2027-03-05, whatever the machine's locale. The stream is a temporary, so the file is
        // closed and complete before khal first reads it.
        std::ofstream(dir.file("khal.conf"))
            << "[calendars]\n[[home]]\npath = " << dir.file("vdir")
            << "\ntype = calendar\n[locale]\nlocal_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n"
               "dateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
               "longdatetimeformat = %Y-%m-%d %H:%M\ntimeformat = %H:%M\n[sqlite]\npath = "
            << dir.file("khal.db") << "\n";
    }
    // These four variables replace the test's own, and the rest of the environment, PATH among it,
    // is passed on. The fixed TZ keeps a time such as 16:00 the same on a machine set to another
    // zone.
    ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = {}) {
        return runProgram(arguments, input,
                          {{"HOME", dir.file("home")},
                           {"XDG_CONFIG_HOME", dir.file("home/.config")},
                           {"XDG_DATA_HOME", dir.file("home/.local/share")},
                           {"TZ", "Europe/Berlin"}});
    }
    // BRINDLEMARK_BINARY names the program under test; when it is not set, the PATH decides. The
    // command and its file go before the given arguments, so {"list"} becomes brindlemark -f
    // <folder>/CAL.MSG list.
    ProgramRun brindlemark(const std::string& file, std::vector<std::string> arguments) {
        const char* path = std::getenv("BRINDLEMARK_BINARY");
        arguments.insert(arguments.begin(), {path == nullptr ? "brindlemark" : path, "-f", dir.file(file)});
        return run(arguments);
    }
    // Data and configuration both lie in the test's folder, so neither the user's appointments nor
    // the user's settings can change what is printed.
    ProgramRun calcurse(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"calcurse", "-D", dir.file("calcurse"), "-C", dir.file("calcurse")});
        return run(arguments);
    }
    ProgramRun khal(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"khal", "-c", dir.file("khal.conf")});
        return run(arguments);
    }
    // The fixture's messages exported, in a file of that name.
    std::string exported(const std::string& name) {
        // Each call adds the messages to CAL.MSG again, so a test calls this once and then uses
        // the written file by its name. The checks are EXPECT because gtest's ASSERT macros can
        // stand only in functions that return void.
        for (const auto& [day, text] : kMessages) EXPECT_EQ(brindlemark("CAL.MSG", {"add", day, text}).status, 0);
        const ProgramRun out = brindlemark("CAL.MSG", {"export"});
        EXPECT_EQ(out.status, 0) << out.describe();
        std::ofstream(dir.file(name)) << out.out;
        return dir.file(name);
    }
    // Every event file of khal's vdir imported into the message file `file`.
    void importVdir(const std::string& file) {
        // The order of a directory's entries is not specified, so a listing compared after this
        // must not depend on which file was imported first.
        for (const auto& entry : std::filesystem::directory_iterator(dir.file("vdir"))) {
            const ProgramRun imported = brindlemark(file, {"import", entry.path().string()});
            EXPECT_EQ(imported.status, 0) << imported.describe();
        }
    }
    // `events` holds whole VEVENT blocks, each line with its own CRLF; only the calendar around
    // them is added here.
    void writeIcs(const std::string& name, const std::string& events) {
        std::ofstream(dir.file(name)) << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                                      << events << "END:VCALENDAR\r\n";
    }

    TempDirectory dir;
};

TEST_F(PeerExchangeTest, CalcurseShowsEachExportedMessageOnceWithItsLines) {
    const ProgramRun imported = calcurse({"-i", exported("out.ics")});
    ASSERT_EQ(imported.status, 0) << imported.describe();
    // The messages carry no time of day, so calcurse must count all three as events and none as
    // appointments ("apps").
    EXPECT_NE(imported.out.find("0 apps / 3 events / 0 todos / 0 skipped"), std::string::npos) << imported.out;
    // The days are given month first, as calcurse takes them without a configuration that says
    // otherwise. The whole output is compared, so a message shown twice or on a wrong day fails
    // too.
    const ProgramRun titles = calcurse({"-Q", "--from", "03/01/2027", "--days", "3"});
    EXPECT_EQ(titles.out, "03/01/27:\n * Zahnarzt\n\n03/02/27:\n * Cr\u00e8me br\u00fbl\u00e9e at \"Zo\u00eb's\"\n\n"
                          "03/03/27:\n * Comma, semicolon; backslash \\ end\n");
    // %m prints the title and %N the note: a message's first line has to arrive as the one and its
    // remaining lines as the other.
    const ProgramRun notes = calcurse({"-Q", "--from", "03/01/2027", "--days", "1", "--format-event", "%m\n%N"});
    // calcurse ends a note with a blank line of its own.
    EXPECT_EQ(notes.out, "03/01/27:\nZahnarzt\n\tKarte mitbringen\n\tund Geld\n\n");
}

TEST_F(PeerExchangeTest, KhalShowsEachExportedMessageOnceWithItsLines) {
    // With --batch khal asks nothing, which it must not do here, as its standard input is closed
    // at once.
    const ProgramRun imported = khal({"import", "--batch", "-a", "home", exported("out.ics")});
    ASSERT_EQ(imported.status, 0) << imported.describe();
    // The empty day format drops khal's heading for each day, leaving the events alone. The bar
    // shows where the title ends, so a line that slipped from the description into the title would
    // be seen.
    const ProgramRun listed = khal({"list", "--format", "{start-date} {title}|{description}", "--day-format", "",
                                    "2027-03-01", "2027-03-04"});
    // The message of 2027-03-02 has a single line, so nothing follows its bar.
    EXPECT_EQ(listed.out, "2027-03-01 Zahnarzt|Karte mitbringen\nund Geld\n"
                          "2027-03-02 Cr\u00e8me br\u00fbl\u00e9e at \"Zo\u00eb's\"|\n"
                          "2027-03-03 Comma, semicolon; backslash \\ end|second, line; too\n");
}

TEST_F(PeerExchangeTest, OwnMessagesComeBackWholeThroughEachPeer) {
    // Only this step calls exported(); khal's half below reads the same out.ics, since a second
    // call would add the messages to CAL.MSG again.
    ASSERT_EQ(calcurse({"-i", exported("out.ics")}).status, 0);
    const ProgramRun fromCalcurse = calcurse({"-xical"});
    ASSERT_EQ(fromCalcurse.status, 0) << fromCalcurse.describe();
    std::ofstream(dir.file("calcurse.ics")) << fromCalcurse.out;
    // The import goes into a message file not used before, so whatever is listed from it can only
    // have come through calcurse.
    const ProgramRun imported = brindlemark("back.msg", {"import", dir.file("calcurse.ics")});
    EXPECT_EQ(imported.status, 0) << imported.describe();
    EXPECT_EQ(brindlemark("back.msg", {"list"}).out, kListed);

    ASSERT_EQ(khal({"import", "--batch", "-a", "home", dir.file("out.ics")}).status, 0);
    // khal keeps its events as separate files in the vdir, so there is no single export to read
    // back as with calcurse. A further message file keeps this half apart from calcurse's.
    importVdir("khal.msg");
    EXPECT_EQ(brindlemark("khal.msg", {"list"}).out, kListed);
}

TEST_F(PeerExchangeTest, CalcurseAppointmentsArriveWithTheirTimesAndNotes) {
    // One event with times and one for a whole day. In the C++ text "\\n" and "\\," are
    // iCalendar's escapes for a line break and a comma, so the first description has two lines and
    // the second title reads "Markt, früh".
    writeIcs("in.ics",
             "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;TZID=Europe/Berlin:20270305T160000\r\n"
             "DTEND;TZID=Europe/Berlin:20270305T173000\r\nSUMMARY:Zahnarzt\r\n"
             "DESCRIPTION:Karte mitbringen\\nund Geld\r\nEND:VEVENT\r\n"
             "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20270306\r\nSUMMARY:Markt\\, fr\u00fch\r\nEND:VEVENT\r\n");
    ASSERT_EQ(calcurse({"-i", dir.file("in.ics")}).status, 0);
    const ProgramRun fromCalcurse = calcurse({"-xical"});
    std::ofstream(dir.file("calcurse.ics")) << fromCalcurse.out;
    const ProgramRun imported = brindlemark("CAL.MSG", {"import", dir.file("calcurse.ics")});
    EXPECT_EQ(imported.status, 0) << imported.describe();
    // The start 160000 and the end 173000 become 16:00-17:30 before the title, while the event of
    // 6 March, which has only a date, gets no time.
    EXPECT_EQ(brindlemark("CAL.MSG", {"list"}).out,
              "2027-03-05  16:00-17:30 Zahnarzt\n            Karte mitbringen\n            und Geld\n"
              "2027-03-06  Markt, fr\u00fch\n");
}

TEST_F(PeerExchangeTest, KhalEventsArriveWithTheirTimesPlaceAndDays) {
    // khal takes what follows "::" as the description; the words before it are the title.
    ASSERT_EQ(khal({"new", "-a", "home", "--location", "Hamburg Hbf", "2027-03-05", "16:00", "17:00", "Zahnarzt",
                    "::", "Karte mitbringen"})
                  .status,
              0);
    // khal counts the last day in, so 12 to 14 March is three days and the listing below has three
    // entries for this one event.
    ASSERT_EQ(khal({"new", "-a", "home", "2027-03-12", "2027-03-14", "Ski weekend"}).status, 0);
    importVdir("CAL.MSG");
    EXPECT_EQ(brindlemark("CAL.MSG", {"list"}).out,
              "2027-03-05  16:00-17:00 Zahnarzt @ Hamburg Hbf\n            Karte mitbringen\n"
              "2027-03-12  Ski weekend\n2027-03-13  Ski weekend\n2027-03-14  Ski weekend\n");
}

// The sync shows khal's event over several days on each of them, as the import does, and
// leaves khal's file as khal wrote it.
TEST_F(PeerExchangeTest, KhalsEventOverSeveralDaysIsSyncedOntoEachDay) {
    ASSERT_EQ(khal({"new", "-a", "home", "2027-03-12", "2027-03-14", "Ski weekend"}).status, 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("vdir"))) {
        // Names are kept relative to the test's folder, the form in which dir.read() gets them
        // below.
        files.push_back("vdir/" + entry.path().filename().string());
    }
    // The event over three days must be one file. This has to stop the test when it fails, because
    // files[0] is read next.
    ASSERT_EQ(files.size(), 1u);
    const std::string written = dir.read(files[0]);
    // The first round fills an empty message file, the second meets what the first one left. Only
    // the second can show days being doubled, or sent back to khal as events of their own.
    for (int sync = 0; sync < 2; ++sync) {
        SCOPED_TRACE(sync);
        const ProgramRun synced = brindlemark("CAL.MSG", {"sync", dir.file("vdir")});
        EXPECT_EQ(synced.status, 0) << synced.describe();
        EXPECT_EQ(brindlemark("CAL.MSG", {"list"}).out, "2027-03-12  Ski weekend\n2027-03-13  Ski weekend\n2027-03-14  Ski weekend\n");
        // Compared byte for byte with the text read before the first sync, so even a rewrite with
        // the same meaning fails.
        EXPECT_EQ(dir.read(files[0]), written);
    }
}

}  // namespace
}  // namespace bm::test

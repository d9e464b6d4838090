// The options of export, import and sync as the real program takes them: those commands run
// in the program beside it that reads iCalendar, and every option --help lists for them must
// arrive there. Each option has a case whose outcome it changes; the list of cases is checked
// against what --help lists, so an option added later without a case fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/calendar_session.h"
#include "support/temp_directory.h"

namespace bm::test {
namespace {

const char* const kIcalCommands[] = {"export", "import", "sync"};

// The words of a line, split at blanks.
std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The options the help's "Options:" section gives one of the iCalendar commands: on each of
// its lines, the long options before the description, when the description begins with a
// list of commands ("import --expand:", "list, search:") naming one of them.
std::set<std::string> icalOptionsOfTheHelp(const std::string& help) {
    std::set<std::string> options;
    std::istringstream lines(help.substr(help.find("\nOptions:\n") + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.empty()) {
        const std::string::size_type colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::vector<std::string> names;
        bool forIcal = false;
        for (std::string word : wordsOf(line.substr(0, colon))) {
            if (word.ends_with(',')) word.pop_back();
            if (word.starts_with("--") && !forIcal) names.push_back(word);
            if (std::ranges::find(kIcalCommands, word) != std::end(kIcalCommands)) forIcal = true;
        }
        if (forIcal) options.insert(names.begin(), names.end());
    }
    return options;
}

// A yearly event since 1942, and a message on one of its days.
const std::string kBirthdaySetUp =
    "printf 'BEGIN:VCALENDAR\\r\\nVERSION:2.0\\r\\nPRODID:-//T//T//EN\\r\\nBEGIN:VEVENT\\r\\nUID:b\\r\\n"
    "DTSTART;VALUE=DATE:19420315\\r\\nRRULE:FREQ=YEARLY\\r\\nSUMMARY:Birthday\\r\\nEND:VEVENT\\r\\n"
    "END:VCALENDAR\\r\\n' >birthday.ics && $B add 2027-03-15 Cake";
// Ten days synced into the vdir vd, then eight of them deleted from the message file.
const std::string kMostDeletedSetUp =
    "mkdir vd && for d in 01 02 03 04 05 06 07 08 09 10; do $B add 2027-03-$d \"Day $d\"; done && $B sync vd && "
    "for d in 01 02 03 04 05 06 07 08; do $B delete 2027-03-$d; done";

struct OptionCase {
    const char* option;   // as --help names it
    std::string setUp;    // shell commands, $B the program
    std::string with;     // the command line with the option, after the program's name
    std::string without;  // the same without it
    std::string check;    // what shows the outcome, run after it
    std::string checked;  // what it shows after the command with the option
};

std::ostream& operator<<(std::ostream& os, const OptionCase& c) { return os << c.option; }

const std::vector<OptionCase>& optionCases() {
    static const std::vector<OptionCase> cases{
        {"--expand", kBirthdaySetUp, "import --expand birthday.ics", "import birthday.ics", "$B list | head -n 2",
         "1942-03-15  Birthday\n1943-03-15  Birthday\n"},
        {"--from", kBirthdaySetUp, "import --expand --from 2090-01-01 birthday.ics", "import --expand birthday.ics",
         "$B list | head -n 2", "2027-03-15  Cake\n2090-03-15  Birthday\n"},
        {"--to", kBirthdaySetUp, "import --expand --to 1950-01-01 birthday.ics", "import --expand birthday.ics",
         "$B list | tail -n 2", "1949-03-15  Birthday\n2027-03-15  Cake\n"},
        {"--replace", kBirthdaySetUp, "import --replace --expand --from 2027-01-01 --to 2027-12-31 birthday.ics",
         "import --expand --from 2027-01-01 --to 2027-12-31 birthday.ics", "$B show 2027-03-15",
         "Birthday\n"},
        {"--allow-deletions", kMostDeletedSetUp, "sync --allow-deletions vd", "sync vd", "ls vd; $B list",
         "20270309@brindlemark.ics\n20270310@brindlemark.ics\n2027-03-09  Day 09\n2027-03-10  Day 10\n"},
    };
    return cases;
}

// The command after the set-up, and what the check then shows.
struct Result {
    Ran ran;
    std::string checked;
};

Result runCase(const OptionCase& c, const std::string& commandLine) {
    const TempDirectory directory;
    const std::string program = "B=" + quotedBinary() + "; ";
    const Ran setUp = runIn(directory, program + c.setUp);
    EXPECT_EQ(setUp.status, 0) << setUp.err;
    const Ran ran = runIn(directory, program + "$B " + commandLine);
    return {ran, runIn(directory, program + c.check).out};
}

TEST(IcalOptions, EveryOptionTheHelpListsForTheIcalendarCommandsHasACase) {
    const TempDirectory directory;
    const Ran help = runIn(directory, quotedBinary() + " --help");
    ASSERT_EQ(help.status, 0);
    std::set<std::string> covered;
    for (const OptionCase& c : optionCases()) covered.insert(c.option);
    EXPECT_EQ(icalOptionsOfTheHelp(help.out), covered) << help.out;
}

class IcalOptionReachesTheCommand : public ::testing::TestWithParam<OptionCase> {};

// The option changes the outcome, and the outcome through the program is the one it gives.
TEST_P(IcalOptionReachesTheCommand, ThroughTheProgram) {
    const OptionCase& c = GetParam();
    const Result with = runCase(c, c.with);
    const Result without = runCase(c, c.without);
    EXPECT_EQ(with.ran.status, 0) << with.ran.err;
    EXPECT_EQ(with.ran.err, "");
    EXPECT_EQ(with.checked, c.checked);
    EXPECT_NE(with.checked, without.checked) << "the option changed nothing:\n" << with.checked;
}

INSTANTIATE_TEST_SUITE_P(E2e, IcalOptionReachesTheCommand, ::testing::ValuesIn(optionCases()),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.option)) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             }
                             return name;
                         });

}  // namespace
}  // namespace bm::test

// What the running calendar has loaded: libical, and ICU with it, only where iCalendar is
// read or written, never in the calendar; the iCalendar commands still answer through the
// same binary.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "e2e/calendar_screen.h"
#include "e2e/calendar_session.h"

namespace bm::test {
namespace {

// The file names of the shared objects mapped into the process.
std::set<std::string> mappedObjects(pid_t pid) {
    std::set<std::string> objects;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) {
            objects.insert(line.substr(slash + 1));
        }
    }
    return objects;
}

TEST(LoadedLibraries, TheCalendarMapsNeitherLibicalNorIcu) {
    TempDirectory directory;
    directory.write("CAL.MSG", messageRecordBytes("January 5, 1995", "Dentist at nine"));
    PtySession calendar = startCalendarIn(directory);
    ASSERT_TRUE(reachMonthView(calendar));
    const std::set<std::string> objects = mappedObjects(calendar.pid());
    ASSERT_FALSE(objects.empty());
    for (const std::string& object : objects) {
        EXPECT_EQ(object.find("libical"), std::string::npos) << object;
        EXPECT_EQ(object.find("libicu"), std::string::npos) << object;
        // RE2, which search matches with, is linked in whole: no shared libre2, and with it
        // no shared libstdc++, to load at start.
        EXPECT_EQ(object.find("libre2"), std::string::npos) << object;
    }
    calendar.send("\x1b");
    EXPECT_TRUE(exitedWith(calendar.waitExit(), 0));

    const Ran exported = runIn(directory, quotedBinary() + " export");
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("BEGIN:VEVENT\r\n"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find("SUMMARY:Dentist at nine\r\n"), std::string::npos) << exported.out;
}

}  // namespace
}  // namespace bm::test

// export: the iCalendar text a second reader (Python's icalendar) finds in it, its folding,
// the stability of its UIDs, and the round trip back through import.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "store/message_files.h"

namespace bm::test {
namespace {

using Fields = std::vector<std::string>;

std::vector<Fields> splitRecords(const std::string& text) {
    std::vector<Fields> records;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\x1e', start)) != std::string::npos; start = end + 1) {
        Fields fields;
        const std::string record = text.substr(start, end - start);
        std::size_t at = 0;
        for (std::size_t next; (next = record.find('\x1f', at)) != std::string::npos; at = next + 1) {
            fields.push_back(record.substr(at, next - at));
        }
        fields.push_back(record.substr(at));
        records.push_back(fields);
    }
    return records;
}

// What Python's icalendar reads in the file: the calendar's fields, then one per event.
std::vector<Fields> secondReading(const TempDirectory& dir, const std::string& name) {
    const std::string command = "/usr/bin/python3 '" + std::string(BRINDLEMARK_ICS_READER) + "' '" + dir.file(name) +
                                "' >'" + dir.file("read.txt") + "'";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second reader failed on " << name;
    return splitRecords(dir.read("read.txt"));
}

bool secondReaderAvailable() { return std::system("/usr/bin/python3 -c 'import icalendar' 2>/dev/null") == 0; }

const std::string kLongText = "Long: " + std::string(120, 'x') + "\r\n" + std::string(260, '\x82');

// Out of date order, with a deleted record, a day stored twice, a foreign key, the
// characters iCalendar escapes, CP437 beyond ASCII, an empty text, a full 400 and a text
// whose second line repeats its first.
std::string exportFixture() {
    return recordBytes("December 31, 2026", "Cake, candles; a knife\\fork\r\nCall Ann") +
           recordBytes("June 1, 2050", "Same\r\nSame\r\nthird") +
           recordBytes("January 5, 1995", "Caf\x82 \xAB\xC4\xAB") + deletedRecordBytes() +
           recordBytes("December 31, 2026", "a later twin") + recordBytes("Someday", "foreign") +
           recordBytes("March 1, 2099", kLongText) + recordBytes("June 30, 1899", "");
}

TEST(Export, IsReadByASecondReaderAsOneAllDayEventPerDay) {
    if (!secondReaderAvailable()) GTEST_SKIP() << "python3-icalendar is not installed";
    CommandHarness harness;
    harness.writeFile(exportFixture());
    const Outcome outcome = harness.run({"export"});
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "brindlemark: warning: 1 records whose key names no day of 1899 to 2099 were left out\n");
    harness.dir.write("out.ics", outcome.out);

    const std::vector<Fields> read = secondReading(harness.dir, "out.ics");
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0], (Fields{"2.0", "-//Brindlemark//Brindlemark 1.0//EN"}));
    std::string longSecondLine;
    for (int i = 0; i < 260; ++i) longSecondLine += "\u00e9";
    // SUMMARY the first line, DESCRIPTION the lines after it and none for a one-line text.
    const std::vector<Fields> expected{
        {"1899-06-30", "1899-07-01", "", "<none>"},
        {"1995-01-05", "1995-01-06", "Caf\u00e9 \u00bd\u2500\u00bd", "<none>"},
        {"2026-12-31", "2027-01-01", "Cake, candles; a knife\\fork", "Call Ann"},
        // "Same" then "third" alone would read back as a text of two lines: the whole text.
        {"2050-06-01", "2050-06-02", "Same", "Same\nSame\nthird"},
        {"2099-03-01", "2099-03-02", "Long: " + std::string(120, 'x'), longSecondLine}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Fields& event = read[i + 1];
        ASSERT_EQ(event.size(), 8u);
        EXPECT_EQ(event[1], "date") << i;
        EXPECT_EQ(event[2], expected[i][0]);
        EXPECT_EQ(event[3], "date") << i;
        EXPECT_EQ(event[4], expected[i][1]);
        EXPECT_EQ(event[5], expected[i][2]);
        EXPECT_EQ(event[6], expected[i][3]);
        EXPECT_EQ(event[7], "2026-12-31T12:00:00+00:00");
    }
}

TEST(Export, FoldsLongLinesAndEndsEveryLineWithCrLf) {
    CommandHarness harness;
    harness.writeFile(exportFixture());
    const std::string text = harness.run({"export"}).out;
    ASSERT_TRUE(text.ends_with("END:VCALENDAR\r\n"));
    std::size_t folded = 0;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (line.starts_with(' ')) ++folded;
    }
    EXPECT_GT(folded, 0u);
}

// The UID of a day's event depends on its date and text only.
TEST(Export, KeepsEachUidWhileItsDayAndTextStay) {
    if (!secondReaderAvailable()) GTEST_SKIP() << "python3-icalendar is not installed";
    CommandHarness harness;
    harness.writeFile(exportFixture());
    const auto uids = [&](std::time_t now, const char* name) {
        harness.now = now;
        harness.dir.write(name, harness.run({"export"}).out);
        std::vector<std::string> found;
        const std::vector<Fields> read = secondReading(harness.dir, name);
        for (std::size_t i = 1; i < read.size(); ++i) found.push_back(read[i][0]);
        return found;
    };
    const std::vector<std::string> first = uids(kNow, "first.ics");
    const std::vector<std::string> later = uids(kNow + 86400 * 30, "later.ics");
    EXPECT_EQ(first, later);
    ASSERT_EQ(harness.run({"add", "1995-01-05", "Changed"}).status, 0);
    const std::vector<std::string> changed = uids(kNow, "changed.ics");
    ASSERT_EQ(changed.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (i == 1) {
            EXPECT_NE(changed[i], first[i]) << "the changed day";
        } else {
            EXPECT_EQ(changed[i], first[i]) << i;
        }
    }
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), first.size()) << "UIDs are unique";
}

// Every byte a typed text can hold in the file, in several texts: the printable ones from
// 33 on, blanks between them, CR LF line breaks. Typing gives no byte 127 (its picture,
// the house, is read as no character) and no byte 255 (the no-break space is typed as a
// blank), and blanks that begin a text are lost to libical's parser, which drops the
// blanks around a value.
std::vector<std::string> everyTextByte() {
    std::string bytes;
    for (int b = 33; b < 255; ++b) {
        if (b != 127) bytes += static_cast<char>(b);
    }
    return {bytes.substr(0, 100) + " a  b", bytes.substr(100, 100) + "\r\n\r\nend", bytes.substr(200) + "\r\n"};
}

TEST(RoundTrip, ExportThenImportReplaceGivesBackTheLiveRecordsInDateOrder) {
    CommandHarness source;
    const std::vector<std::string> texts = everyTextByte();
    source.writeFile(recordBytes("May 17, 2030", texts[0]) + deletedRecordBytes() +
                     recordBytes("February 29, 2000", texts[1]) + recordBytes("December 31, 2099", texts[2]) +
                     recordBytes("January 1, 1899", "") + recordBytes("July 4, 1976", kLongText.substr(0, 400)) +
                     recordBytes("March 3, 1903", "\r\nfirst line empty") +
                     recordBytes("April 1, 1950", "first line ends in blanks  \r\nsecond") +
                     recordBytes("June 2, 1960", "twice\r\ntwice") + recordBytes("June 3, 1960", "one\r\n"));
    const Outcome exported = source.run({"export"});
    ASSERT_EQ(exported.status, 0);

    CommandHarness target;
    target.dir.write("all.ics", exported.out);
    const Outcome imported = target.run({"import", "--replace", target.dir.file("all.ics")});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(target.fileBytes(), recordBytes("January 1, 1899", "") +
                                      recordBytes("March 3, 1903", "\r\nfirst line empty") +
                                      recordBytes("April 1, 1950", "first line ends in blanks  \r\nsecond") +
                                      recordBytes("June 2, 1960", "twice\r\ntwice") +
                                      recordBytes("June 3, 1960", "one\r\n") +
                                      recordBytes("July 4, 1976", kLongText.substr(0, 400)) +
                                      recordBytes("February 29, 2000", texts[1]) +
                                      recordBytes("May 17, 2030", texts[0]) +
                                      recordBytes("December 31, 2099", texts[2]));
}

}  // namespace
}  // namespace bm::test

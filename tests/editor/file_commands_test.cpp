// Save, Delete, Exit and ESC against a fixture CAL.MSG: the counters, the file's bytes and
// what the window shows afterwards.

#include <string>

#include "message_window_fixture.h"

namespace bm::test {
namespace {

// Keys as bytes of a script: Ctrl+S saves, Ctrl+D deletes, ENTER answers OK, ESC cancels or closes.
constexpr const char* kSave = "\x13";
constexpr const char* kDelete = "\x04";
constexpr const char* kOk = "\r";
constexpr const char* kEscape = "\x1b";

// The deleted record between the two counts for no message: the counter starts at 2.
std::string fixtureFile() {
    // Three records of 20 + 400 bytes, so an untouched store counts three records and two
    // messages.
    return storedRecord(kFirstDay, "First message") + storedDeletedRecord() + storedRecord(kSecondDay, "Second message");
}

struct FileCommandCase {
    const char* name;
    const char* day;
    std::string keys;        // typed in the window before it is closed with ESC
    // recordCount includes deleted records and messageCount leaves them out, so a confirmed delete
    // changes 3 and 2 to 3 and 1.
    int recordCount, messageCount;
    std::string fileBytes;
    std::string boxText;     // the text box just before the window closes
};

class FileCommandTest : public MessageWindowTest, public ::testing::WithParamInterface<FileCommandCase> {};

// The counts and the file are compared after the window has closed, the box text just before the
// closing ESC. The last call runs a further window, so it has to follow the comparisons with the
// store.
TEST_P(FileCommandTest, CommandWritesTheFileAndCountsAsTheUserAsked) {
    const FileCommandCase& c = GetParam();
    useMessageFile(fixtureFile());
    selectDay(c.day);
    type(c.keys);
    check([&] { EXPECT_EQ(box().text(), c.boxText); });
    type(kEscape);
    runWindow();
    EXPECT_EQ(store.recordCount, c.recordCount);
    EXPECT_EQ(store.messageCount, c.messageCount);
    EXPECT_EQ(messageFileBytes(), c.fileBytes);
    // What the month view finds once the window has closed: nothing found, no text.
    EXPECT_FALSE(store.messageFound);
    EXPECT_EQ(store.messageText, "");
    expectAnEmptyBoxOnADayWithoutMessage();
}

// Expected files are joined from these whole records, so their order in a case is the record order
// in the file.
const std::string kFirst = storedRecord(kFirstDay, "First message");
const std::string kGone = storedDeletedRecord();
const std::string kSecond = storedRecord(kSecondDay, "Second message");

// A delete overwrites the record where it stands, and a later save does not reuse that place.
// SaveAfterDeleteAppends goes from 3 records and 2 messages to 3 and 1, then to 4 and 2 with the
// new record at the end. In DeleteOnAnEmptyDayKeepsTheTypedText the box is still "Draft" without a
// line break, so ENTER went to the question, which is asked even when there is no record to
// delete.
INSTANTIATE_TEST_SUITE_P(
    Fixture, FileCommandTest,
    ::testing::Values(
        FileCommandCase{"SaveOnAnEmptyDayAppends", kEmptyDay, std::string("New") + kSave, 4, 3,
                        kFirst + kGone + kSecond + storedRecord(kEmptyDay, "New"), "New"},
        FileCommandCase{"SecondSaveRewritesTheAppendedRecord", kEmptyDay, std::string("New") + kSave + "er" + kSave, 4,
                        3, kFirst + kGone + kSecond + storedRecord(kEmptyDay, "Newer"), "Newer"},
        FileCommandCase{"SaveOverAStoredMessageRewritesItInPlace", kFirstDay, std::string("Re: ") + kSave, 3, 2,
                        storedRecord(kFirstDay, "Re: First message") + kGone + kSecond, "Re: First message"},
        FileCommandCase{"SaveAnEmptyBoxStoresBlanks", kEmptyDay, kSave, 4, 3,
                        kFirst + kGone + kSecond + storedRecord(kEmptyDay, ""), ""},
        FileCommandCase{"DeleteConfirmedMarksTheRecord", kFirstDay, std::string(kDelete) + kOk, 3, 1,
                        kGone + kGone + kSecond, ""},
        FileCommandCase{"SecondDeleteFindsNothing", kFirstDay, std::string(kDelete) + kOk + kDelete + kOk, 3, 1,
                        kGone + kGone + kSecond, ""},
        FileCommandCase{"DeleteCancelledWithEscape", kFirstDay, std::string(kDelete) + kEscape, 3, 2,
                        kFirst + kGone + kSecond, "First message"},
        FileCommandCase{"DeleteCancelledWithTheCancelButton", kSecondDay, std::string(kDelete) + "\t" + kOk, 3, 2,
                        kFirst + kGone + kSecond, "Second message"},
        FileCommandCase{"DeleteOnAnEmptyDayKeepsTheTypedText", kEmptyDay, std::string("Draft") + kDelete + kOk, 3, 2,
                        kFirst + kGone + kSecond, "Draft"},
        FileCommandCase{"SaveAfterDeleteAppends", kFirstDay, std::string(kDelete) + kOk + "Again" + kSave, 4, 2,
                        kGone + kGone + kSecond + storedRecord(kFirstDay, "Again"), "Again"}),
    [](const auto& info) { return std::string(info.param.name); });

// These tests drive the commands through the File menu; each selects its own day.
class FileMenuTest : public MessageWindowTest {
protected:
    void SetUp() override { useMessageFile(fixtureFile()); }
};

TEST_F(FileMenuTest, DeleteAsksRemoveCurrentMessageInABoxTitledDelete) {
    selectDay(kFirstDay);
    pressAlt('F');
    type("D");
    check([&] {
        // 29 x 8, centred: columns 26-54, rows 9-16.
        const Page& page = screen();
        // Two corners, nine line characters on either side and the nine characters of the title
        // make up the 29 columns.
        EXPECT_EQ(textAt(page, 9, 26, 29), "\xDA" + std::string(9, '\xC4') + " Delete? " + std::string(9, '\xC4') + "\xBF");
        EXPECT_EQ(cellsAt(page, 11, 28, 25), cellsOf("  Remove Current Message?", 0, 7));
        // OK is drawn reversed and Cancel is not: OK has the focus, which is why the ENTER below
        // confirms.
        EXPECT_EQ(cellsAt(page, 14, 30, 8), cellsOf("   OK   ", 15, 0));
        EXPECT_EQ(cellsAt(page, 14, 42, 8), cellsOf(" Cancel ", 0, 7));
        EXPECT_EQ(store.messageCount, 2) << "nothing is written before the answer";
    });
    type(kOk);
    // The question is gone and the window is still open, with its box emptied and the message no
    // longer counted.
    check([&] {
        EXPECT_EQ(textRow(0), "");
        EXPECT_EQ(store.messageCount, 1);
    });
    type(kEscape);
    runWindow();
    EXPECT_EQ(messageFileBytes(), kGone + kGone + kSecond);
}

// No ESC follows the save before the check, so the window must still be loaded with its text.
// Afterwards the file holds the three old records unchanged and a fourth appended.
TEST_F(FileMenuTest, SaveFromTheMenuKeepsTheWindowOpen) {
    selectDay(kEmptyDay);
    type("Menu");
    pressAlt('F');
    type("S");
    check([&] {
        EXPECT_TRUE(toolkit.isLoaded(kMessageWindow));
        EXPECT_EQ(textRow(0), "Menu");
        EXPECT_EQ(store.recordCount, 4);
    });
    type(kEscape);
    runWindow();
    EXPECT_EQ(messageFileBytes(), fixtureFile() + storedRecord(kEmptyDay, "Menu"));
}

// ESC and Exit both drop what was typed; the next opening shows the last saved text.
TEST_F(FileMenuTest, EscapeAndExitDiscardUnsavedText) {
    selectDay(kFirstDay);
    type("Unsaved ");
    type(kEscape);
    runWindow();
    EXPECT_EQ(store.messageText, "");
    expectAnEmptyBoxOnADayWithoutMessage();

    // selectDay looks the day up in the store again, so the text seen next is the stored one and
    // not what the closed window held.
    selectDay(kFirstDay);
    check([&] { EXPECT_EQ(textRow(0), "First message"); });
    type("Also unsaved ");
    pressAlt('F');
    // Exit closes the window itself, so this script needs no ESC before runWindow.
    type("x");
    runWindow();
    EXPECT_EQ(store.messageText, "");
    expectAnEmptyBoxOnADayWithoutMessage();

    selectDay(kFirstDay);
    check([&] { EXPECT_EQ(textRow(0), "First message"); });
    type(kEscape);
    runWindow();
    // Comparing the whole file shows that neither way of closing wrote anything.
    EXPECT_EQ(messageFileBytes(), fixtureFile());
    EXPECT_EQ(store.recordCount, 3);
    EXPECT_EQ(store.messageCount, 2);
}

}  // namespace
}  // namespace bm::test

/*
 * Builds message files byte by byte and runs the message window on them from a queued script. A
 * test writes the file and opens the store, selects a day, queues keys and checks, then calls
 * runWindow, which plays them until the window closes. The screen helpers read the presented page,
 * so they belong inside checks.
 */
#include "message_window_fixture.h"

#include "platform/console/input_event.h"

namespace bm::test {

namespace {

std::string padded(std::string_view field, std::size_t length) {
    // Longer fields are cut and shorter ones filled with blanks, so a record has a fixed size.
    std::string bytes(field.substr(0, length));
    bytes.resize(length, ' ');
    return bytes;
}

}  // namespace

std::string storedRecord(std::string_view key, std::string_view text) { return padded(key, 20) + padded(text, 400); }

std::string storedDeletedRecord() { return storedRecord("\xFE", "\xFE"); }

MessageWindowTest::MessageWindowTest() = default;

void MessageWindowTest::useMessageFile(const std::string& bytes) {
    directory.write(kMessageFileName, bytes);
    openMessageFile(store, fs);
}

void MessageWindowTest::selectDay(std::string_view dateKey) {
    store.currentDateKey = std::string(dateKey);
    keepFoundMessage(store, findMessage(store));
}

void MessageWindowTest::runWindow() {
    EXPECT_NO_THROW(toolkit.showModal(kMessageWindow)) << pageText(screen());
    EXPECT_FALSE(toolkit.isLoaded(kMessageWindow));
}

void MessageWindowTest::expectAnEmptyBoxOnADayWithoutMessage() {
    selectUnmarkedDay(kEmptyDay);
    check([&] {
        EXPECT_EQ(box().text(), "");
        EXPECT_EQ(textRow(0), "");
    });
    press(27);
    runWindow();
}

void MessageWindowTest::pressAlt(char letter) { pressExtended(scan::altLetter(letter), mod::Alt); }

std::string MessageWindowTest::textRow(int line) const {
    std::string row = textAt(screen(), at::kFirstTextRow + line, at::kFirstTextColumn, at::kTextWidth);
    // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole row is erased.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

bool MessageWindowTest::warningShown() const {
    return textAt(screen(), at::kWarningRow, at::kWarningColumn, 37) == "Message too large, save or abort now!";
}

}  // namespace bm::test

#pragma once
// A message window on a real store: CAL.MSG in a temporary directory, the headless
// console with a scripted keyboard, the real toolkit with both windows defined.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/windows.h"
#include "platform/toolkit/toolkit.h"
#include "shell/wiring.h"
#include "store/file_system.h"
#include "store/message_store.h"
#include "support/headless_console.h"
#include "support/temp_directory.h"

namespace bm::test {

// One record as the file holds it, padded here by hand: key to 20, text to 400 bytes.
std::string storedRecord(std::string_view key, std::string_view text);
std::string storedDeletedRecord();

// Where the message window stands at its defined place, in 1-based screen cells.
namespace at {
inline constexpr int kTopFrameRow = 13, kMenuRow = 14, kBoxTopRow = 15, kBoxBottomRow = 23, kBottomFrameRow = 24;
inline constexpr int kLeftFrameColumn = 3, kRightFrameColumn = 77;
inline constexpr int kBoxLeftColumn = 4, kBoxRightColumn = 76;
inline constexpr int kFirstTextRow = 16, kFirstTextColumn = 5, kTextWidth = 71, kTextRows = 7;
// The warning "Message too large, save or abort now!" centred: 41 x 8 from column 20, row 9.
inline constexpr int kWarningRow = 11, kWarningColumn = 22;
}  // namespace at

inline constexpr const char* kFirstDay = "January 5, 1995";
inline constexpr const char* kSecondDay = "January 7, 1995";
inline constexpr const char* kEmptyDay = "January 6, 1995";

class MessageWindowTest : public ::testing::Test {
protected:
    MessageWindowTest();
    // A terminal is only sent the rows the console says it wrote.
    void TearDown() override { EXPECT_EQ(backend.unmarkedRowChanges(), 0) << "rows changed without being marked written"; }

    // Writes CAL.MSG and opens the store on it, as start-up does.
    void useMessageFile(const std::string& bytes);
    std::string messageFileBytes() const { return directory.read(kMessageFileName); }
    // What the month view does before it shows the window on a day.
    void selectDay(std::string_view dateKey);
    // The same for a day the month view shows without a mark: it names the day and looks
    // nothing up, so the window shows what the last window left found (none, if it left
    // nothing behind).
    void selectUnmarkedDay(std::string_view dateKey) { store.currentDateKey = std::string(dateKey); }
    // Opens the window on a day without a message and expects an empty box, as a user sees
    // it after any earlier window has closed.
    void expectAnEmptyBoxOnADayWithoutMessage();
    // Runs the window until the script closes it; fails the test if the script ran dry first.
    void runWindow();

    // Script steps.
    void type(std::string_view text) { backend.pushText(text); }
    void press(std::uint8_t key) { backend.pushKey(key); }
    void pressCtrl(char letter) { press(static_cast<std::uint8_t>(letter - 'A' + 1)); }
    void pressAlt(char letter);
    void pressExtended(std::uint8_t scanCode, std::uint8_t mods = 0) { backend.pushExtended(scanCode, mods); }
    void check(HeadlessBackend::Checkpoint step) { backend.pushCheckpoint(std::move(step)); }

    // Inside checkpoints: the loaded window, its text box in use, the page the user sees.
    Window& window() { return toolkit.window(kMessageWindow); }
    TextBox& box() { return window().textBox("txtEdit", 1); }
    const Page& screen() const { return backend.presentedPage(); }
    // The text of a text row of the box, trailing blanks cut.
    std::string textRow(int line) const;
    bool warningShown() const;

    TempDirectory directory;
    HeadlessBackend backend;
    FixedClock clock{"03-15-1995", "10:20:30"};
    PosixFileSystem fs{directory.path()};
    WiredProgram wired{backend, clock, fs};
    MessageStore& store = wired.program.store;
    EditorState& editor = wired.program.editor;
    Toolkit& toolkit = wired.toolkit;
};

}  // namespace bm::test

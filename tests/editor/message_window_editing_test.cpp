// Reading and writing a message in the window: the stored text with the caret at the
// start, typing with word wrap and line breaks, and the warning past 400 characters.

#include <string>

#include "message_window_fixture.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kBackspace = 8;

class MessageEditingTest : public MessageWindowTest {};

// The blanks after "snowed." and the padding up to 400 bytes are cut when the message is read,
// while the line break inside it is kept.
TEST_F(MessageEditingTest, StoredMessageShowsWithTheCaretAtItsStart) {
    useMessageFile(storedRecord(kFirstDay, "Dear diary,\r\nit snowed.   ") + storedRecord(kSecondDay, "Other"));
    selectDay(kFirstDay);
    check([&] {
        EXPECT_EQ(textRow(0), "Dear diary,");
        EXPECT_EQ(textRow(1), "it snowed.");
        EXPECT_EQ(textRow(2), "");
        EXPECT_EQ(box().text(), "Dear diary,\r\nit snowed.");
        EXPECT_EQ(box().selStart(), 0);
        EXPECT_EQ(box().selLength(), 0);
        EXPECT_EQ(backend.presentedCursor(), (CursorState{at::kFirstTextRow, at::kFirstTextColumn, true}));
    });
    press(kEscape);
    runWindow();
    expectAnEmptyBoxOnADayWithoutMessage();
}

TEST_F(MessageEditingTest, DayWithoutMessageShowsAnEmptyBox) {
    useMessageFile(storedRecord(kFirstDay, "Dear diary"));
    // Leftover text is planted on purpose: the lookup in selectDay finds no record for this day,
    // and the old text must not reach the box.
    store.messageText = "left from before";
    selectDay(kEmptyDay);
    check([&] {
        EXPECT_EQ(textRow(0), "");
        EXPECT_EQ(box().text(), "");
    });
    press(kEscape);
    runWindow();
}

// Wrapping is a matter of display: the box text stays exactly as typed, with no line break added.
TEST_F(MessageEditingTest, TypedWordsWrapAtTheBoxEdgeAndTheCaretFollows) {
    useMessageFile("");
    selectDay(kEmptyDay);
    std::string words;
    for (int i = 0; i < 15; ++i) words += "word ";  // 75 characters: 14 words fit in 71 columns
    type(words);
    check([&] {
        // Fourteen words with their blanks take 70 columns, and textRow cuts the last blank, which
        // leaves 69. The fifteenth word starts the next row, and its blank puts the caret five
        // columns further on.
        EXPECT_EQ(textRow(0), words.substr(0, 69));
        EXPECT_EQ(textRow(1), "word");
        EXPECT_EQ(cellAt(screen(), at::kFirstTextRow + 1, at::kFirstTextColumn), (Cell{'w', 0, 15}));
        EXPECT_EQ(backend.presentedCursor(), (CursorState{at::kFirstTextRow + 1, at::kFirstTextColumn + 5, true}));
        EXPECT_EQ(box().text(), words);
    });
    press(kEscape);
    runWindow();
}

TEST_F(MessageEditingTest, LineBreakIsTwoCharactersAndReachesTheFileUnchanged) {
    useMessageFile("");
    selectDay(kEmptyDay);
    type("ab");
    press(kEnter);
    type("cd");
    check([&] {
        EXPECT_EQ(box().text(), "ab\r\ncd");
        EXPECT_EQ(textRow(0), "ab");
        EXPECT_EQ(textRow(1), "cd");
    });
    pressCtrl('S');
    press(kEscape);
    runWindow();
    EXPECT_EQ(messageFileBytes(), storedRecord(kEmptyDay, "ab\r\ncd"));

    // A second window reads the message back from the store, so the line break is checked on the
    // way in as well as out.
    selectDay(kEmptyDay);
    check([&] { EXPECT_EQ(box().text(), "ab\r\ncd"); });
    press(kEscape);
    runWindow();
}

// The warning shows on every change that leaves more than 400 characters, and only then.
TEST_F(MessageEditingTest, TypingPastFourHundredCharactersWarnsOnEveryChange) {
    useMessageFile(storedRecord(kFirstDay, std::string(399, 'x')));
    selectDay(kFirstDay);
    auto expectWarning = [&](bool shown, const char* after) {
        // The step runs after this call has returned, so its two parameters are captured by copy.
        check([&, shown, after] { EXPECT_EQ(warningShown(), shown) << "after " << after << "\n" << pageText(screen()); });
    };
    type("a");
    expectWarning(false, "the 400th character");
    type("b");
    expectWarning(true, "the 401st character");
    // ENTER answers the warning and must not reach the text box; a line break there would add two
    // characters and upset the counts that follow.
    press(kEnter);
    expectWarning(false, "closing the box");
    type("c");
    expectWarning(true, "the 402nd character");
    press(kEnter);
    // The length goes from 402 to 401, still over the limit, so deleting warns too. The next
    // Backspace reaches 400 and stays silent.
    press(kBackspace);
    expectWarning(true, "going back to 401");
    press(kEnter);
    press(kBackspace);
    expectWarning(false, "going back to 400");
    check([&] { EXPECT_EQ(box().text(), "a" + std::string(399, 'x')); });
    press(kEscape);
    runWindow();
}

// The box keeps all 401 characters; the cut happens on saving. The 'y' typed last is the character
// lost, and the file is still one record of full size.
TEST_F(MessageEditingTest, SavingAnOverlongTextStoresItsFirstFourHundredCharacters) {
    useMessageFile("");
    selectDay(kEmptyDay);
    type(std::string(400, 'x'));
    type("y");
    check([&] { EXPECT_TRUE(warningShown()); });
    press(kEnter);
    pressCtrl('S');
    press(kEscape);
    runWindow();
    EXPECT_EQ(messageFileBytes(), storedRecord(kEmptyDay, std::string(400, 'x')));
}

struct PasteCase {
    const char* name;
    int textLength;       // the box holds this many 'x' with the caret at the start
    std::string pasted;
    // Each box needs its own ENTER from the script, so a wrong count here shifts the keys that
    // follow.
    int warnings;         // boxes shown by the paste
};

class PasteWarningTest : public MessageWindowTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteWarningTest, PastePastFourHundredWarnsTwiceAndLeavesTheCaretAfterThePaste) {
    const PasteCase& c = GetParam();
    useMessageFile(storedRecord(kFirstDay, std::string(static_cast<std::size_t>(c.textLength), 'x')));
    selectDay(kFirstDay);
    // The clipboard is set at once, before the window runs, while the key is only queued. Paste
    // works without opening the menu because a new window starts with it enabled.
    toolkit.setClipboardText(c.pasted);
    pressCtrl('V');
    for (int i = 0; i < c.warnings; ++i) {
        check([&, i] { EXPECT_TRUE(warningShown()) << "warning " << i + 1 << "\n" << pageText(screen()); });
        press(kEnter);
    }
    check([&] {
        // No further box may follow the expected ones. The text is pasted in full even past the
        // limit, with the caret behind it: for "abc" that is offset 3, column 8.
        EXPECT_FALSE(warningShown()) << pageText(screen());
        EXPECT_EQ(box().text(), c.pasted + std::string(static_cast<std::size_t>(c.textLength), 'x'));
        EXPECT_EQ(box().selStart(), static_cast<int>(c.pasted.size()));
        EXPECT_EQ(box().selLength(), 0);
        EXPECT_EQ(backend.presentedCursor(),
                  (CursorState{at::kFirstTextRow, at::kFirstTextColumn + static_cast<int>(c.pasted.size()), true}));
    });
    press(kEscape);
    runWindow();
}

// The limit is tested from both sides: 398 + 2 = 400 is silent, while 398 + 3 and 400 + 1 both
// give 401 and warn.
INSTANTIATE_TEST_SUITE_P(Boundary, PasteWarningTest,
                         ::testing::Values(PasteCase{"UpToFourHundred", 398, "ab", 0},
                                           PasteCase{"OnePast", 398, "abc", 2},
                                           PasteCase{"FromFull", 400, "a", 2},
                                           PasteCase{"SmallText", 10, "hello", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test

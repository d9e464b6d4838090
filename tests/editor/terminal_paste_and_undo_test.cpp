// The message window with what a modern terminal adds: a paste from the terminal arrives
// as one change (so at most one warning box), undo and redo are changes that warn like any
// other, a reopened window has no history, and a paste with a menu open goes nowhere.

#include <string>
#include <vector>

#include "message_window_fixture.h"
#include "platform/console/input_event.h"

namespace bm::test {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kUndo = 26, kRedo = 25;

class TerminalInputTest : public MessageWindowTest {
protected:
    // Expects the warning box now, closes it with ENTER, and expects no second box behind it.
    void expectOneWarning(const char* after) {
        check([this, after] { EXPECT_TRUE(warningShown()) << after << "\n" << pageText(screen()); });
        press(kEnter);
        expectNoWarning(after);
    }
    void expectNoWarning(const char* after) {
        check([this, after] { EXPECT_FALSE(warningShown()) << after << "\n" << pageText(screen()); });
    }
    void paste(std::string text) { backend.push(PasteEvent{std::move(text)}); }
    std::string xs(int count) { return std::string(static_cast<std::size_t>(count), 'x'); }
};

struct TerminalPasteCase {
    const char* name;
    int textLength;  // the day's stored text: this many 'x', the caret at its start
    std::string pasted;
    bool warns;
};

class TerminalPaste : public TerminalInputTest, public ::testing::WithParamInterface<TerminalPasteCase> {};

TEST_P(TerminalPaste, IsOneChangeWithAtMostOneWarning) {
    const TerminalPasteCase& c = GetParam();
    useMessageFile(storedRecord(kFirstDay, xs(c.textLength)));
    selectDay(kFirstDay);
    paste(c.pasted);
    if (c.warns) {
        expectOneWarning("the paste");
    } else {
        expectNoWarning("the paste");
    }
    check([&] {
        EXPECT_EQ(box().text(), c.pasted + xs(c.textLength));
        EXPECT_EQ(box().selStart(), static_cast<int>(c.pasted.size())) << "the caret after the pasted text";
    });
    // One change: one undo takes the whole paste back.
    press(kUndo);
    check([&] { EXPECT_EQ(box().text(), xs(c.textLength)); });
    press(kEscape);
    runWindow();
}

INSTANTIATE_TEST_SUITE_P(Boundary, TerminalPaste,
                         ::testing::Values(TerminalPasteCase{"UpToFourHundred", 398, "ab", false},
                                           TerminalPasteCase{"OnePast", 398, "abc", true},
                                           TerminalPasteCase{"FarPast", 300, std::string(250, 'p'), true},
                                           TerminalPasteCase{"LineBreaksCount", 397, "a\r\nb", true},
                                           TerminalPasteCase{"IntoAnEmptyBox", 0, "one\r\ntwo", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalInputTest, UndoAndRedoAreChangesThatWarnAboveFourHundred) {
    useMessageFile(storedRecord(kFirstDay, xs(400)));
    selectDay(kFirstDay);
    press(static_cast<std::uint8_t>('y'));
    expectOneWarning("typing the 401st character");
    press(kUndo);
    expectNoWarning("undo back to 400");
    press(kRedo);
    expectOneWarning("redo to 401");
    check([&] { EXPECT_EQ(box().text(), "y" + xs(400)); });
    press(kUndo);
    expectNoWarning("undo again");
    check([&] { EXPECT_EQ(box().text(), xs(400)); });
    press(kEscape);
    runWindow();
}

TEST_F(TerminalInputTest, AReopenedWindowHasNoHistory) {
    useMessageFile(storedRecord(kFirstDay, "stored"));
    selectDay(kFirstDay);
    type("typed ");
    press(kEscape);
    runWindow();

    selectDay(kFirstDay);
    // Neither the last window's typing nor this load's text can be undone.
    press(kUndo);
    press(kUndo);
    check([&] { EXPECT_EQ(box().text(), "stored"); });
    press(kEscape);
    runWindow();
}

TEST_F(TerminalInputTest, APasteWhileAMenuIsOpenIsIgnored) {
    useMessageFile(storedRecord(kFirstDay, "stored"));
    selectDay(kFirstDay);
    pressAlt('F');
    paste("lost");
    press(kEscape);  // closes the menu
    check([&] { EXPECT_EQ(box().text(), "stored"); });
    press(kEscape);
    runWindow();
}

}  // namespace
}  // namespace bm::test

// The message window as its load leaves it: element 1 of txtEdit in use and visible,
// element 0 hidden, the client area 73 x 9. What the user sees of the window, its frame,
// menu bar and both pull-downs, is compared whole by the golden screens of the calendar.

#include "message_window_fixture.h"

namespace bm::test {
namespace {

TEST_F(MessageWindowTest, LoadUsesTheWrappingElementInAClientAreaOf73By9) {
    useMessageFile("");
    selectDay(kEmptyDay);
    check([&] {
        EXPECT_EQ(editor.editBoxIndex, 1);
        EXPECT_FALSE(window().textBox("txtEdit", 0).visible());
        EXPECT_TRUE(box().visible());
        EXPECT_EQ(window().clientWidth(), 73);
        EXPECT_EQ(window().clientHeight(), 9);
    });
    press(27);
    runWindow();
}

}  // namespace
}  // namespace bm::test

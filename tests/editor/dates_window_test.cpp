// The dates window: the sorted list in the client area, the highlight, and ESC in the list
// closing it.

#include <string>

#include "message_window_fixture.h"

namespace bm::test {
namespace {

std::string keyField(std::string key) {
    key.resize(20, ' ');
    return key;
}

class DatesWindowTest : public MessageWindowTest {};

TEST_F(DatesWindowTest, ListsItsItemsSortedInTheClientAreaAndClosesOnEscape) {
    for (const char* key : {"January 5, 1995", "February 2, 1996", "January 10, 1995", "January 1, 1995"}) {
        toolkit.addListItem(kDatesWindow, "LIST1", keyField(key));
    }
    pressExtended(scan::Down);  // moves in the list, leaves the window open
    pressExtended(scan::Down);
    check([&] {
        // The frame, the caption and the place of the list are in the golden dates window.
        const Page& page = screen();
        const char* sorted[] = {"February 2, 1996", "January 1, 1995", "January 10, 1995", "January 5, 1995"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(textAt(page, 5 + i, 51, 20), keyField(sorted[i])) << "item " << i;
        }
        EXPECT_EQ(cellAt(page, 5, 51), (Cell{'F', 1, 15}));
        EXPECT_EQ(cellsAt(page, 6, 51, 20), cellsOf(keyField(sorted[1]), 15, 1)) << "the highlighted item";
        EXPECT_EQ(cellsAt(page, 21, 51, 23), cellsOf(std::string(23, ' '), 1, 15)) << "the list's last row";
        EXPECT_EQ(toolkit.window(kDatesWindow).listBox("List1").listIndex(), 1);
    });
    press(27);
    EXPECT_NO_THROW(toolkit.showModal(kDatesWindow)) << pageText(screen());
    EXPECT_FALSE(toolkit.isLoaded(kDatesWindow));
}

TEST_F(DatesWindowTest, EachListingStartsEmpty) {
    toolkit.addListItem(kDatesWindow, "List1", keyField("January 5, 1995"));
    press(27);
    toolkit.showModal(kDatesWindow);
    EXPECT_EQ(toolkit.window(kDatesWindow).listBox("List1").listCount(), 0);
    toolkit.unload(kDatesWindow);
}

}  // namespace
}  // namespace bm::test

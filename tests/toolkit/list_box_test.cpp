// The sorted list box of a dates window like the program's: order of the items, the
// keys that move through them, the scroll indicator, and ESC through KeyPress.

#include <string>
#include <vector>

#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

constexpr const char* kDates = "frmDates";

class ListBoxTest : public ToolkitTest {
protected:
    // Left and top count from 0 and the screen from 1, so the frame starts at row 4, column 49 and
    // the client area one further each way. The list, one column in, covers columns 51 to 73 and
    // rows 5 to 21. The expected cells in the tests below rest on these figures.
    void SetUp() override {
        WindowDefinition window;
        window.name = kDates;
        window.caption = "Dates";
        window.left = 48;
        window.top = 3;
        window.width = 27;
        window.height = 19;
        ControlDefinition list;
        list.kind = ControlDefinition::Kind::ListBox;
        list.name = "List1";
        list.left = 1;
        list.width = 23;
        list.height = 17;
        list.foreground = 1;
        list.background = 15;
        // Without a border all 17 rows hold items, and the page and scroll positions expected
        // below count on that.
        list.borderStyle = 0;
        list.sorted = true;
        window.controls = {list};
        // Each key is recorded before ESC unloads the window, so the ESC itself is in the record
        // too.
        window.bindings = {{"List1", EventKind::KeyPress, [this](Window&, EventArgs& args) {
                                events.push_back("KeyPress " + std::to_string(args.keyCode));
                                if (args.keyCode == 27) toolkit.unload(kDates);
                            }}};
        toolkit.define(window);
    }
    // Looks the box up anew on each call, because an unload followed by a new load gives a list
    // with other contents; a reference kept across an unload should not be relied on.
    ListBox& list() { return toolkit.window(kDates).listBox("List1"); }
    std::vector<std::string> items() {
        std::vector<std::string> all;
        for (int i = 0; i < list().listCount(); ++i) all.push_back(list().item(i));
        return all;
    }
    // Adds the highest number first, so the list has to sort them. Starting at 100 keeps three
    // digits for up to 900 items, which makes byte order the same as number order: item i reads
    // "item " and 100 + i, eight characters in all.
    void addNumbered(int count) {
        for (int i = count - 1; i >= 0; --i) toolkit.addListItem(kDates, "List1", "item " + std::to_string(100 + i));
    }
};

struct OrderCase {
    const char* label;
    std::vector<std::string> added;
    std::vector<std::string> listed;
};

class SortedOrder : public ListBoxTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SortedOrder, ItemsTakeTheirPlaceInByteOrder) {
    for (const std::string& item : GetParam().added) toolkit.addListItem(kDates, "List1", item);
    EXPECT_EQ(items(), GetParam().listed);
}

// Dates sort as plain text: "January 10" comes before "January 5" because '1' is below '5', and
// "January 1," before "January 10" because the comma is below '0'. Bytes from 0x80 up compare as
// unsigned; as signed values they would come before the letters. A text that is the start of a
// longer one goes first, so trailing blanks decide between otherwise equal items.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortedOrder,
    ::testing::Values(
        OrderCase{"DateKeysByCharacters",
                  {"January 5, 1995", "January 10, 1995", "December 25, 1994", "January 1, 1995", "February 2, 1995"},
                  {"December 25, 1994", "February 2, 1995", "January 1, 1995", "January 10, 1995", "January 5, 1995"}},
        OrderCase{"CapitalsBeforeSmallLetters", {"b", "a", "B", "A"}, {"A", "B", "a", "b"}},
        OrderCase{"HighBytesLast", {"\xfe", "z", "\x80", "a"}, {"a", "z", "\x80", "\xfe"}},
        OrderCase{"TrailingBlanksCount", {"May 1, 1995   ", "May 1, 1995", "May 1, 1995 "},
                  {"May 1, 1995", "May 1, 1995 ", "May 1, 1995   "}},
        OrderCase{"EqualItemsBothKept", {"x", "y", "x"}, {"x", "x", "y"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The second "m" is added from a checkpoint, after the Down key has set the highlight to index 0.
// The new item takes index 0, and the highlight has to stay with its item, not with its position.
TEST_F(ListBoxTest, AnEqualItemGoesBeforeTheOneAlreadyThere) {
    toolkit.addListItem(kDates, "List1", "m");
    pushExtended(scan::Down);  // highlights the first "m"
    checkpoint([&] { toolkit.addListItem(kDates, "List1", "m"); });
    runModal(kDates);
    EXPECT_EQ(list().listIndex(), 1) << "the highlighted item now comes second";
}

TEST_F(ListBoxTest, NamesMatchRegardlessOfCase) {
    toolkit.addListItem("FRMDATES", "LIST1", "one");
    toolkit.addListItem("frmdates", "list1", "two");
    EXPECT_EQ(items(), (std::vector<std::string>{"one", "two"}));
    // Adding items highlights none of them; -1 stands for no highlight.
    EXPECT_EQ(list().listIndex(), -1);
}

TEST_F(ListBoxTest, ItemsShowFromTheTopOfTheBox) {
    for (const char* item : {"b item", "a item"}) toolkit.addListItem(kDates, "List1", item);
    const Page page = screenAfterKeys(kDates);
    // Client area from row 5, column 50; the list starts one column in: 51-73.
    EXPECT_TRUE(runIs(page, 5, 51, "a item" + std::string(17, ' '), 1, 15));
    EXPECT_TRUE(runIs(page, 6, 51, "b item", 1, 15));
    // The rows below the last item are blank but keep the list's own colours down to row 21, while
    // the columns on either side of it show the window's.
    EXPECT_TRUE(runIs(page, 21, 51, std::string(23, ' '), 1, 15));
    EXPECT_TRUE(cellIs(page, 5, 50, ' ', 0, 7));
    EXPECT_TRUE(cellIs(page, 5, 74, ' ', 0, 7));
    // The caption with a blank at each end is 7 wide. Centred in 27 columns it starts (27 - 7) / 2
    // = 10 columns after the frame's first, 49.
    EXPECT_TRUE(runIs(page, 4, 59, " Dates ", 0, 7));
}

struct MoveCase {
    const char* label;
    std::vector<KeyEvent> keys;
    int index;      // highlighted afterwards
    int firstShown; // the item on the box's top row
};

// Shares the window of ListBoxTest, so each case starts with a list that is empty and has no
// highlight.
class ListKeys : public ListBoxTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ListKeys, MoveTheHighlightAndScroll) {
    addNumbered(30);
    for (const KeyEvent& key : GetParam().keys) screen.backend.push(key);
    const Page page = screenAfterKeys(kDates);
    const MoveCase& c = GetParam();
    EXPECT_EQ(list().listIndex(), c.index);
    EXPECT_EQ(textAt(page, 5, 51, 8), "item " + std::to_string(100 + c.firstShown));
    // After End the highlight is on item 29 with item 13 on top, which gives 5 + 29 - 13 = 21, the
    // bottom row. The highlighted item shows the list's colours reversed, 15 on 1.
    const int highlightRow = 5 + c.index - c.firstShown;
    EXPECT_TRUE(runIs(page, highlightRow, 51, "item " + std::to_string(100 + c.index), 15, 1));
}

const KeyEvent kDown = extendedKey(scan::Down), kUp = extendedKey(scan::Up), kHome = extendedKey(scan::Home),
               kEnd = extendedKey(scan::End), kPgDn = extendedKey(scan::PageDown), kPgUp = extendedKey(scan::PageUp);

// With 30 items and 17 rows the last possible top item is 30 - 17 = 13. A page is 16 items, one
// less than the rows: from 0, PageDown reaches 16, still on the first page, and a second one stops
// at 29 instead of 32. PageUp from 29 lands on 13, the top row, so the next Up has to scroll. With
// no highlight, either arrow highlights the first item.
INSTANTIATE_TEST_SUITE_P(Cases, ListKeys,
                         ::testing::Values(MoveCase{"DownHighlightsTheFirst", {kDown}, 0, 0},
                                           MoveCase{"UpHighlightsTheFirst", {kUp}, 0, 0},
                                           MoveCase{"DownMoves", {kDown, kDown, kDown}, 2, 0},
                                           MoveCase{"EndScrollsToTheLast", {kEnd}, 29, 13},
                                           MoveCase{"UpFromTheEnd", {kEnd, kUp}, 28, 13},
                                           MoveCase{"UpPastTheTopScrolls", {kEnd, kPgUp, kUp}, 12, 12},
                                           MoveCase{"HomeAfterEnd", {kEnd, kHome}, 0, 0},
                                           MoveCase{"PageDown", {kDown, kPgDn}, 16, 0},
                                           MoveCase{"PageDownTwiceScrolls", {kDown, kPgDn, kPgDn}, 29, 13},
                                           MoveCase{"PageUpFromTheEnd", {kEnd, kPgUp}, 13, 13},
                                           MoveCase{"DownAtTheEndStays", {kEnd, kDown}, 29, 13}),
                         [](const auto& info) { return std::string(info.param.label); });

struct MouseCase {
    const char* label;
    int items;
    std::vector<MouseEvent> events;
    int index;       // highlighted afterwards, -1 for none
    int firstShown;  // the item on the box's top row
};

// The default column 60 lies inside the list and the default button is the one that highlights, so
// a case names only what it needs to differ.
MouseEvent mouseAt(MouseEvent::Action action, int row, int column = 60, int button = 0) {
    return {action, button, row, column, 0};
}
constexpr auto kPress = MouseEvent::Action::Press, kDrag = MouseEvent::Action::Drag,
               kWheelDown = MouseEvent::Action::WheelDown, kWheelUp = MouseEvent::Action::WheelUp;

class ListMouse : public ListBoxTest, public ::testing::WithParamInterface<MouseCase> {};

// The list's rows are screen rows 5 to 21, its columns 51 to 73.
TEST_P(ListMouse, ClicksHighlightAndTheWheelScrolls) {
    const MouseCase& c = GetParam();
    addNumbered(c.items);
    for (const MouseEvent& event : c.events) screen.backend.push(event);
    const Page page = screenAfterKeys(kDates);
    EXPECT_EQ(list().listIndex(), c.index);
    EXPECT_EQ(textAt(page, 5, 51, 8), "item " + std::to_string(100 + c.firstShown)) << pageText(page);
    // A case that expects no highlight has no row to look at, so only the index and the top item
    // are checked for it.
    if (c.index >= 0) {
        EXPECT_TRUE(runIs(page, 5 + c.index - c.firstShown, 51, "item " + std::to_string(100 + c.index), 15, 1));
    }
}

// Row 7 is the third row of the list, hence index 2. With 3 items only rows 5 to 7 are filled, so
// row 12 hits nothing. One wheel step moves the top by 3 and leaves the highlight alone; five
// steps would give 15 but stop at 13. After one step, row 5 holds item 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListMouse,
    ::testing::Values(MouseCase{"ClickHighlightsTheItemUnderIt", 30, {mouseAt(kPress, 7)}, 2, 0},
                      MouseCase{"DragMovesTheHighlight", 30, {mouseAt(kPress, 7), mouseAt(kDrag, 10)}, 5, 0},
                      MouseCase{"ClickBelowTheLastItemDoesNothing", 3, {mouseAt(kPress, 12)}, -1, 0},
                      MouseCase{"RightButtonDoesNothing", 30, {mouseAt(kPress, 7, 60, 2)}, -1, 0},
                      MouseCase{"ClickBesideTheListDoesNothing", 30, {mouseAt(kPress, 7, 50)}, -1, 0},
                      MouseCase{"WheelDownScrollsThreeRows", 30, {mouseAt(kWheelDown, 8)}, -1, 3},
                      MouseCase{"WheelStopsAtTheLastPage", 30,
                                {mouseAt(kWheelDown, 8), mouseAt(kWheelDown, 8), mouseAt(kWheelDown, 8),
                                 mouseAt(kWheelDown, 8), mouseAt(kWheelDown, 8)},
                                -1, 13},
                      MouseCase{"WheelUpAtTheTopStays", 30, {mouseAt(kWheelUp, 8)}, -1, 0},
                      MouseCase{"ShortListDoesNotScroll", 3, {mouseAt(kWheelDown, 6)}, -1, 0},
                      MouseCase{"ClickAfterTheWheelCountsFromTheTopShown", 30,
                                {mouseAt(kWheelDown, 8), mouseAt(kPress, 5)}, 3, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// The indicator takes the list's last column, 73: 24 and 25 at its two ends, and between them rows
// 6 to 20, where 219 marks the position on a track of 177. The second run goes on with the same
// list, and End takes the mark from row 6 to row 20.
TEST_F(ListBoxTest, ALongListShowsAScrollIndicator) {
    addNumbered(30);
    const Page top = screenAfterKeys(kDates);
    pushExtended(scan::End);
    const Page bottom = screenAfterKeys(kDates);
    EXPECT_TRUE(cellIs(top, 5, 73, 24, 1, 15));
    EXPECT_TRUE(cellIs(top, 6, 73, 219, 1, 15));
    EXPECT_TRUE(cellIs(top, 7, 73, 177, 1, 15));
    EXPECT_TRUE(cellIs(top, 21, 73, 25, 1, 15));
    EXPECT_TRUE(cellIs(bottom, 20, 73, 219, 1, 15));
    EXPECT_TRUE(cellIs(bottom, 6, 73, 177, 1, 15));
}

// Exactly 17 items fill the 17 rows. Each is as wide as the list, so an indicator in column 73
// would overwrite the last letter and fail the test. The last item is 'a' + 16, the letter 'q'.
TEST_F(ListBoxTest, AListThatFitsHasNoIndicator) {
    for (int i = 0; i < 17; ++i) toolkit.addListItem(kDates, "List1", std::string(23, static_cast<char>('a' + i)));
    const Page page = screenAfterKeys(kDates);
    EXPECT_TRUE(runIs(page, 5, 51, std::string(23, 'a'), 1, 15));
    EXPECT_TRUE(runIs(page, 21, 51, std::string(23, 'q'), 1, 15));
}

TEST_F(ListBoxTest, EscGoesToKeyPressWhichUnloads) {
    addNumbered(3);
    pushKeys("x\x1b");
    toolkit.showModal(kDates);
    EXPECT_FALSE(toolkit.isLoaded(kDates));
    EXPECT_EQ(events, (std::vector<std::string>{"KeyPress 120", "KeyPress 27"}));
    // This has to come after the isLoaded check, because looking up the list loads the window
    // again.
    EXPECT_EQ(items(), std::vector<std::string>{}) << "a new load starts with an empty list";
}

}  // namespace
}  // namespace bm::test

// A window as the user sees it (golden screens in tests/golden/toolkit_*.txt) and as its
// handlers see it: frame, caption, menu bar, pull-downs, shortcut keys, and the Load,
// Resize, Unload and Click events.

#include <string>
#include <vector>

#include "support/golden_screen.h"
#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

// Tests here queue keys, mouse events and checkpoints on the headless backend first and then show
// the window, which consumes them until the script runs out or the window closes. What happened is
// read back from the event log, the window's own state or the presented page. A test that needs
// other handlers or controls edits a copy of the definition and defines the same name again before
// the window is first touched, because loading builds the window from the definition.
class WindowTest : public ToolkitTest {
protected:
    void SetUp() override { defineNoteWindow(); }

    // Keeps the log's order but drops Load, Resize and Unload, so a menu test can state its exact
    // list of clicks and text changes.
    std::vector<std::string> menuEvents() const {
        std::vector<std::string> picked;
        for (const std::string& e : events) {
            // Searching backwards from position 0 can match just at the start of the string, which
            // makes this a prefix test.
            if (e.rfind("Click", 0) == 0 || e.rfind("Change", 0) == 0) picked.push_back(e);
        }
        return picked;
    }
    void pushAlt(char letter) { screen.backend.push(KeyEvent{0, scan::altLetter(letter), mod::Alt}); }
    // The page and cursor equal tests/golden/toolkit_<name>.txt.
    static ::testing::AssertionResult showsGolden(std::string_view name, std::string_view title, const Page& page,
                                                  const CursorState& cursor) {
        return matchesGolden("toolkit_" + std::string(name), screenText(title, page, cursor));
    }
    ::testing::AssertionResult showsGolden(std::string_view name, std::string_view title, const Page& page) const {
        // Takes the cursor as it stands at the time of the call. A page captured earlier, at a
        // checkpoint, needs the static overload with the cursor captured at the same moment.
        return showsGolden(name, title, page, screen.backend.presentedCursor());
    }
};

// 75 x 12 at 2, 12 (rows 13-24, columns 3-77): the frame with its sizing corner, " Note
// Editor " centred on the top line; the menu bar under it, access letters in red; the text
// box filling the client area (rows 15-23, columns 4-76) with its vertical bar in the right
// border column and no horizontal one; the caret at the text's start; the backdrop around.
TEST_F(WindowTest, ShowsFrameCaptionMenuBarAndTextBoxAtTheDefinedPlace) {
    const Page page = screenAfterKeys();
    EXPECT_TRUE(showsGolden("note_window", "The note window, 75 x 12 at 2, 12, over the backdrop", page));
}

// The open title in reverse colours; the pull-down (18 x 6 under the title) with Save
// highlighted, the hints at the right, the separator; the hidden separator and item left
// out; no caret while a menu is open.
TEST_F(WindowTest, FileMenuShowsVisibleItemsHintsAndSeparator) {
    pushAlt('F');
    const Page page = screenAfterKeys();
    EXPECT_TRUE(showsGolden("note_window_file_menu", "Alt+F: the File menu, Save highlighted, the hidden item left out", page));
}

TEST_F(WindowTest, OpeningATitleRunsItsClickBeforeThePullDownIsDrawn) {
    auto definition = noteWindow();
    // Added beside the fixture's own bindings, not in their place. This handler logs nothing, so
    // the single "Click mnuEdit" expected below shows that the logging handler for the same event
    // still runs.
    definition.bindings.push_back({"mnuEdit", EventKind::Click, [](Window& w, EventArgs&) {
                                       w.menuItem("mnuEditCut").setEnabled(false);
                                   }});
    toolkit.define(definition);
    pushAlt('E');
    const Page page = screenAfterKeys();
    // The Edit pull-down (22 x 6 at columns 10-31): Cut dimmed, Copy highlighted as the first enabled item.
    EXPECT_TRUE(showsGolden("note_window_edit_menu_cut_disabled",
                            "Alt+E: the Edit menu after its Click disabled Cut, Copy highlighted", page));
    EXPECT_EQ(menuEvents(), (std::vector<std::string>{"Click mnuEdit"}));
}

// One key script and the clicks and changes it must produce. The label becomes part of the test's
// name, so it must be unique within the suite and hold just letters, digits or underscores.
struct MenuKeysCase {
    const char* label;
    std::vector<KeyEvent> keys;
    std::vector<std::string> events;
};

// A free function doing the work of pushAlt, because the case table below is built outside any
// fixture object.
KeyEvent alt(char letter) { return KeyEvent{0, scan::altLetter(letter), mod::Alt}; }
const KeyEvent kEnter = charKey(13), kEsc = charKey(27), kDown = extendedKey(scan::Down),
               kUp = extendedKey(scan::Up), kRight = extendedKey(scan::Right), kLeft = extendedKey(scan::Left),
               kF10 = extendedKey(scan::F10);

class MenuKeys : public WindowTest, public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeys, ChooseTheRightItem) {
    for (const KeyEvent& key : GetParam().keys) screen.backend.push(key);
    runModal();
    EXPECT_EQ(menuEvents(), GetParam().events);
}

// File shows Save, Delete, a separator and Exit, so from Save one Down reaches Delete, a second
// jumps the separator to Exit, and Up wraps to Exit. F10 opens File, Left wraps to Edit, and two
// Downs go from Cut through Copy to Select All. In several cases a final "a" tells where keys go:
// "Change 0" means the text got it, "Click mnuEditSelectAll" means an open Edit menu took it as an
// access letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeys,
    ::testing::Values(
        MenuKeysCase{"EnterChoosesTheFirstItem", {alt('F'), kEnter}, {"Click mnuFile", "Click mnuFileSave"}},
        MenuKeysCase{"AltLetterInLowerCase", {alt('f'), kEnter}, {"Click mnuFile", "Click mnuFileSave"}},
        MenuKeysCase{"DownMoves", {alt('F'), kDown, kEnter}, {"Click mnuFile", "Click mnuFileDelete"}},
        MenuKeysCase{"DownSkipsTheSeparator", {alt('F'), kDown, kDown, kEnter}, {"Click mnuFile", "Click mnuFileExit"}},
        MenuKeysCase{"UpWrapsPastHiddenItems", {alt('F'), kUp, kEnter}, {"Click mnuFile", "Click mnuFileExit"}},
        MenuKeysCase{"AccessLetterChooses", {alt('F'), charKey('x')}, {"Click mnuFile", "Click mnuFileExit"}},
        MenuKeysCase{"HiddenItemsLetterDoesNothing", {alt('F'), charKey('h'), kEsc}, {"Click mnuFile"}},
        MenuKeysCase{"RightOpensTheNextTitle",
                     {alt('F'), kRight, kEnter},
                     {"Click mnuFile", "Click mnuEdit", "Click mnuEditCut"}},
        MenuKeysCase{"F10ThenLeftWrapsToTheLastTitle",
                     {kF10, kLeft, kDown, kDown, kEnter},
                     {"Click mnuFile", "Click mnuEdit", "Click mnuEditSelectAll"}},
        MenuKeysCase{"EscClosesAndKeysGoToTheText", {alt('F'), kEsc, charKey('a')}, {"Click mnuFile", "Change 0"}},
        MenuKeysCase{"AltOfAnotherTitleSwitches",
                     {alt('F'), alt('E'), charKey('a')},
                     {"Click mnuFile", "Click mnuEdit", "Click mnuEditSelectAll"}},
        MenuKeysCase{"AltOfNoTitleDoesNothing", {alt('Z'), charKey('a')}, {"Change 0"}}),
    [](const auto& info) { return std::string(info.param.label); });

// When an item is named, both flags are applied to it, so a case that tests one of them must give
// the other as true.
struct ShortcutCase {
    const char* label;
    const char* item;   // the item whose state is changed first, "" for none
    bool enabled, visible;
    std::uint8_t key;   // Ctrl+letter
    std::vector<std::string> events;
};

class Shortcuts : public WindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(Shortcuts, ChooseOnlyVisibleEnabledItems) {
    const ShortcutCase& c = GetParam();
    // This first touch loads the window, so the item states set next are still in force when
    // runModal shows it. The Load and Resize it logs are filtered out by menuEvents.
    Window& window = toolkit.window(kNoteWindow);
    // Tests the first character for the terminator, so item must be "" and not a null pointer when
    // there is nothing to change.
    if (*c.item != 0) {
        window.menuItem(c.item).setEnabled(c.enabled);
        window.menuItem(c.item).setVisible(c.visible);
    }
    pushKeys(std::string(1, static_cast<char>(c.key)));
    runModal();
    EXPECT_EQ(menuEvents(), c.events);
    // Checked for the refused cases too: the control code of a disabled, hidden or unbound
    // shortcut is swallowed, not typed.
    EXPECT_EQ(noteText().text(), "") << "a shortcut key never reaches the text";
}

// A Ctrl+letter code is the letter's place in the alphabet: S is 19, D is 4, X is 24, C is 3, Q is
// 17 and K is 11. The Ctrl+Q case names no item, so what refuses it is the definition itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, Shortcuts,
    ::testing::Values(ShortcutCase{"CtrlS", "", true, true, 19, {"Click mnuFileSave"}},
                      ShortcutCase{"CtrlD", "", true, true, 4, {"Click mnuFileDelete"}},
                      ShortcutCase{"CtrlX", "", true, true, 24, {"Click mnuEditCut"}},
                      ShortcutCase{"DisabledDoesNothing", "mnuEditCut", false, true, 24, {}},
                      ShortcutCase{"HiddenDoesNothing", "mnuFileSave", true, false, 19, {}},
                      ShortcutCase{"ReEnabledWorks", "mnuEditCopy", true, true, 3, {"Click mnuEditCopy"}},
                      ShortcutCase{"HiddenInTheDefinition", "", true, true, 17, {}},
                      ShortcutCase{"UnboundLetterDoesNothing", "", true, true, 11, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WindowTest, ShortcutWorksWhileTheFocusIsInTheText) {
    // Hex 13 is 19, Ctrl+S. The two letters give one Change apiece, and the shortcut then clicks
    // Save without a click on the File title, since no menu opens.
    pushKeys("ab\x13");
    runModal();
    EXPECT_EQ(menuEvents(), (std::vector<std::string>{"Change 0", "Change 0", "Click mnuFileSave"}));
}

TEST_F(WindowTest, AMessageBoxFromAHandlerStandsOverTheWindow) {
    auto definition = noteWindow();
    // The box opens inside the Change handler and reads from the same key script, so the window's
    // own loop waits until the box is closed.
    definition.bindings.push_back({"txtEdit", EventKind::Change, [this](Window&, EventArgs&) {
                                       toolkit.messageBox("Too long", 0, {});
                                   }});
    toolkit.define(definition);
    Page withBox{};
    CursorState cursorWithBox{};
    pushKeys("a");
    // Queued between "a" and ENTER, so it runs while the box is still open. Page and cursor are
    // copied here because both will have changed by the time screenAfterKeys returns.
    checkpoint([&] {
        withBox = shown();
        cursorWithBox = screen.backend.presentedCursor();
    });
    pushKeys("\r");
    const Page after = screenAfterKeys();
    // The box, 14 x 8 at 0-based 33, 8, covers the window's top rows; the window is around
    // it, and no caret shows.
    EXPECT_TRUE(showsGolden("message_box_over_window", "\"a\" typed: the Change handler's message box over the window",
                            withBox, cursorWithBox));
    // Closed, the window shows again whole, with the caret back in the text.
    EXPECT_TRUE(showsGolden("window_after_message_box", "ENTER closed the box: the window whole again, the caret back", after));
}

TEST_F(WindowTest, TabMovesTheFocusAmongVisibleTabStops) {
    auto definition = noteWindow();
    // A copy of the text box with index 1, so two boxes share the name txtEdit. The client area's
    // 9 rows are split between them: 4 for the first, then 5 starting at row 4.
    ControlDefinition second = definition.controls[0];
    second.index = 1;
    second.top = 4;
    second.height = 5;
    second.tabIndex = 1;
    // Same place and tab index as the second box, but no tab stop. If Tab could reach it, one of
    // the letters below would land in it.
    ControlDefinition skipped = second;
    skipped.name = "txtSkipped";
    skipped.index = 0;
    skipped.tabStop = false;
    definition.controls[0].height = 4;
    definition.controls.push_back(skipped);
    definition.controls.push_back(second);
    toolkit.define(definition);
    // "a" goes to the first box, Tab and "b" to the second, and the next Tab wraps so "c" joins
    // the first. Shift+Tab wraps the other way, which puts "d" in the second: "ac" and "bd".
    pushKeys("a\tb\tc");
    pushExtended(scan::ShiftTab);
    pushKeys("d");
    runModal();
    Window& window = toolkit.window(kNoteWindow);
    EXPECT_EQ(window.textBox("txtEdit", 0).text(), "ac");
    EXPECT_EQ(window.textBox("txtEdit", 1).text(), "bd");
    EXPECT_EQ(window.textBox("txtSkipped").text(), "");
}

TEST_F(WindowTest, TheMouseOpensMenusAndChoosesEnabledItems) {
    auto press = [](int row, int column) { return MouseEvent{MouseEvent::Action::Press, 0, row, column, 0}; };
    auto release = [](int row, int column) { return MouseEvent{MouseEvent::Action::Release, 0, row, column, 0}; };
    toolkit.window(kNoteWindow).menuItem("mnuEditCopy").setEnabled(false);
    // Edit is at columns 10-15 of row 14; its pull-down lists Cut, Copy, a separator, Select All on rows 16-19.
    for (const MouseEvent& event : {press(14, 11), release(14, 11), press(17, 14), release(17, 14), press(19, 14),
                                    release(19, 14)}) {
        screen.backend.push(event);
    }
    runModal();
    EXPECT_EQ(menuEvents(), (std::vector<std::string>{"Click mnuEdit", "Click mnuEditSelectAll"}))
        << "the disabled Copy refused the click";
}

TEST_F(WindowTest, DraggingTheLowerRightCornerResizes) {
    screen.backend.push(MouseEvent{MouseEvent::Action::Press, 0, 24, 77, 0});
    // The top left corner stays at row 13, column 3, so the frame becomes 68 x 10. Taking off two
    // border columns, two border rows and the menu bar leaves the client area of 66 x 7 that
    // Resize reports.
    screen.backend.push(MouseEvent{MouseEvent::Action::Drag, 0, 22, 70, 0});
    screen.backend.push(MouseEvent{MouseEvent::Action::Drag, 0, 13, 3, 0});  // below the smallest frame: refused
    screen.backend.push(MouseEvent{MouseEvent::Action::Release, 0, 13, 3, 0});
    const Page page = screenAfterKeys();
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize 73x9", "Resize 66x7"}));
    // The corner at row 22, column 70, the frame and the text box shrunk with it.
    EXPECT_TRUE(showsGolden("window_dragged_smaller", "The corner dragged from row 24, column 77 to row 22, column 70", page));
}

TEST_F(WindowTest, ACornerDragReleasedOnTheMenuBarEndsThere) {
    noteText().setText("some text");
    // Drops what loading the window and setting the text have logged, so the whole log can be
    // expected empty after the drags.
    events.clear();
    const auto mouse = [](MouseEvent::Action action, int row, int column) {
        return MouseEvent{action, 0, row, column, 0};
    };
    // The corner dragged up onto the menu bar row (too low a window: refused) and let go there.
    for (const MouseEvent& event : {mouse(MouseEvent::Action::Press, 24, 77), mouse(MouseEvent::Action::Drag, 14, 60),
                                    mouse(MouseEvent::Action::Release, 14, 60),
                                    // Then a drag in the text selects, and sizes nothing.
                                    mouse(MouseEvent::Action::Press, 16, 5), mouse(MouseEvent::Action::Drag, 16, 9),
                                    mouse(MouseEvent::Action::Release, 16, 9)}) {
        screen.backend.push(event);
    }
    const Page page = screenAfterKeys();
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_EQ(noteText().selText(), "some");
    // The corner where it was, "some" shown selected.
    EXPECT_TRUE(showsGolden("window_after_corner_drag_to_menu_bar",
                            "The corner let go on the menu bar (refused), then \"some\" selected by a drag", page));
}

TEST_F(WindowTest, LoadThenResizeRunAtTheFirstTouch) {
    Window& window = toolkit.window(kNoteWindow);
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize 73x9"}));
    EXPECT_EQ(window.clientWidth(), 73);
    EXPECT_EQ(window.clientHeight(), 9);
    toolkit.window(kNoteWindow);
    // Window names match whatever their case; otherwise this would raise the error for an unknown
    // window.
    toolkit.window("FRMNOTE");
    EXPECT_EQ(events.size(), 2u) << "a loaded window is not loaded again";
}

TEST_F(WindowTest, EscInTheTextUnloadsAndEndsTheModalShow) {
    pushKeys("\x1b");
    // Called directly, not through runModal, because the KeyPress handler's unload makes the modal
    // show return by itself before the script runs out.
    toolkit.showModal(kNoteWindow);
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize 73x9", "Unload"}));
    EXPECT_FALSE(toolkit.isLoaded(kNoteWindow));
}

TEST_F(WindowTest, TheBackdropComesBackWhenTheWindowCloses) {
    screen.console.locate(20, 10);
    screen.console.print("calendar under the window");
    // Must follow the print, so that the text is part of the picture put back when the window
    // closes.
    toolkit.takeBackdrop();
    const Page backdrop = screen.console.page(0);
    pushKeys("\x1b");
    toolkit.showModal(kNoteWindow);
    EXPECT_EQ(screen.console.page(0), backdrop);
    EXPECT_FALSE(screen.console.cursor().visible);
}

TEST_F(WindowTest, CancelledUnloadKeepsTheWindow) {
    auto definition = noteWindow();
    // An empty control name binds the handler to the window itself. The fixture's logging handler
    // stays bound, which is why both attempts, the direct unload and ESC, are counted below.
    definition.bindings.push_back({"", EventKind::Unload, [](Window&, EventArgs& args) { args.cancel = true; }});
    toolkit.define(definition);
    toolkit.window(kNoteWindow);
    toolkit.unload(kNoteWindow);
    EXPECT_TRUE(toolkit.isLoaded(kNoteWindow));
    pushKeys("\x1b");
    // With the unload cancelled the modal loop goes on asking for keys, and the exhausted script
    // ends it with ProgramEnd.
    EXPECT_THROW(toolkit.showModal(kNoteWindow), ProgramEnd) << "ESC could not close the window";
    EXPECT_EQ(count("Unload"), 2);
}

TEST_F(WindowTest, UnloadOfAWindowNotLoadedDoesNothing) {
    toolkit.unload(kNoteWindow);
    // Even an undefined name is accepted here, unlike in window and showModal, which raise an
    // error for one.
    toolkit.unload("noSuchWindow");
    EXPECT_TRUE(events.empty());
}

TEST_F(WindowTest, AHandlerMayUnloadItsWindowAndGoOnUsingIt) {
    auto definition = noteWindow();
    // Assignment replaces all the fixture's bindings, so Load, Resize, Change and Unload leave no
    // trace and the log holds just this handler's line. The window object must outlive its own
    // unload until the handler returns, since w is still read and written.
    definition.bindings = {{"txtEdit", EventKind::KeyPress, [this](Window& w, EventArgs& args) {
                                if (args.keyCode != 'q') return;
                                toolkit.unload(kNoteWindow);
                                w.textBox("txtEdit").setText("after the unload");
                                events.push_back(w.name() + " " + w.textBox("txtEdit").text());
                            }}};
    toolkit.define(definition);
    pushKeys("q");
    toolkit.showModal(kNoteWindow);
    EXPECT_FALSE(toolkit.isLoaded(kNoteWindow));
    EXPECT_EQ(events, (std::vector<std::string>{"frmNote after the unload"}));
}

TEST_F(WindowTest, EveryLoadStartsFromTheDefinition) {
    Window& first = toolkit.window(kNoteWindow);
    first.textBox("txtEdit").setText("typed");
    first.menuItem("mnuEditCut").setEnabled(false);
    toolkit.unload(kNoteWindow);
    // A fresh load: typed text and menu states set at run time are gone. The reference from the
    // first load is not used after the unload.
    Window& second = toolkit.window(kNoteWindow);
    EXPECT_EQ(second.textBox("txtEdit").text(), "");
    EXPECT_TRUE(second.menuItem("mnuEditCut").enabled());
    EXPECT_EQ(count("Load"), 2);
}

TEST_F(WindowTest, ResizeRunsOnEveryChangeOfSizeOnly) {
    Window& window = toolkit.window(kNoteWindow);
    events.clear();
    window.resize(60, 10);
    window.resize(60, 10);
    window.resize(1, 10);   // narrower than the frame: refused
    window.resize(60, 2);   // lower than frame and menu bar: refused
    window.resize(60, 3);   // frame and menu bar only: a client area of height 0
    // From column 2 and row 12, counted from 0, an 80 x 25 screen leaves room for 78 x 13, which
    // gives a client area of 76 x 10.
    window.resize(200, 200);  // clamped to the screen from 2, 12
    EXPECT_EQ(events, (std::vector<std::string>{"Resize 58x7", "Resize 58x0", "Resize 76x10"}));
}

TEST_F(WindowTest, CtrlF8SizesTheWindowWithTheArrowKeys) {
    // Scan codes of Ctrl+F1 and the following function keys are consecutive, so 7 further on is
    // Ctrl+F8. Each arrow then moves the corner by one cell and logs its own Resize.
    pushExtended(scan::CtrlF1 + 7);
    pushExtended(scan::Left);
    pushExtended(scan::Left);
    pushExtended(scan::Up);
    // Ends the sizing and is not passed to the text: the log has a single Change, the one for "a".
    pushKeys("\r");
    pushKeys("a");
    const Page page = screenAfterKeys();
    EXPECT_EQ(events, (std::vector<std::string>{"Load", "Resize 73x9", "Resize 72x9", "Resize 71x9", "Resize 71x8",
                                                "Change 0"}));
    // 73 x 11 now: the corner moved to row 23, column 75, and the old one is backdrop again.
    EXPECT_TRUE(showsGolden("window_sized_with_keys", "Ctrl+F8, Left, Left, Up, ENTER, then \"a\" typed", page));
}

TEST_F(WindowTest, UnknownNamesAreRunTimeErrors) {
    // Takes any callable and requires a RunError with the number for an illegal function call. An
    // exception of another type is not caught here and fails the test.
    auto expectError = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const RunError& error) {
            EXPECT_EQ(error.number(), err::IllegalFunctionCall);
        }
    };
    expectError([&] { toolkit.window("frmMissing"); });
    expectError([&] { toolkit.showModal("frmMissing"); });
    expectError([&] { toolkit.window(kNoteWindow).textBox("txtMissing"); });
    expectError([&] { toolkit.window(kNoteWindow).textBox("txtEdit", 1); });
    // The control exists but is a text box; asking for it as another kind is the same error as an
    // unknown name.
    expectError([&] { toolkit.window(kNoteWindow).listBox("txtEdit"); });
    expectError([&] { toolkit.window(kNoteWindow).menuItem("mnuMissing"); });
}

TEST_F(WindowTest, ClipboardStartsEmptyAndEachSetReplacesIt) {
    EXPECT_EQ(toolkit.clipboardText(), "");
    toolkit.setClipboardText("one");
    toolkit.setClipboardText("two");
    EXPECT_EQ(toolkit.clipboardText(), "two");
    toolkit.setClipboardText("");
    EXPECT_EQ(toolkit.clipboardText(), "");
}

}  // namespace
}  // namespace bm::test

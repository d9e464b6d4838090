// Both of the program's windows are built anew from their definitions at every load: what
// the code changed in one window (enabled and visible states, texts, list items) is gone in
// the next, and every part the handlers reach by name starts as the definition gives it.
// How the windows look is compared whole by the golden screens.

#include "editor/message_window_commands.h"
#include "message_window_fixture.h"

namespace bm::test {
namespace {

class WindowDefinitions : public MessageWindowTest {};

const char* const kShownItems[] = {item::File,     item::FileSave,  item::FileDelete, item::FileExit,
                                   item::Edit,     item::EditCut,   item::EditCopy,   item::EditPaste,
                                   item::EditDelete, item::EditSelectAll};

TEST_F(WindowDefinitions, EveryLoadStartsFromTheDefinitionWhateverTheLastWindowChanged) {
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        Window& message = toolkit.window(kMessageWindow);
        for (const char* name : kShownItems) {
            EXPECT_TRUE(message.menuItem(name).enabled()) << name;
            EXPECT_TRUE(message.menuItem(name).visible()) << name;
        }
        EXPECT_FALSE(message.menuItem("mnuFileSep4").visible());
        EXPECT_FALSE(message.menuItem("mnuFileOpenList", 1).visible());
        EXPECT_FALSE(message.textBox(kEditBoxName, 0).visible());
        EXPECT_TRUE(message.textBox(kEditBoxName, 1).visible());
        EXPECT_EQ(message.textBox(kEditBoxName, 1).text(), "");

        Window& dates = toolkit.window(kDatesWindow);
        EXPECT_EQ(dates.listBox(kDatesList).listCount(), 0);

        // What the code may change in a window, changed for the next load to undo.
        for (const char* name : kShownItems) message.menuItem(name).setEnabled(false);
        message.menuItem(item::EditCut).setVisible(false);
        message.textBox(kEditBoxName, 1).setText("left behind");
        dates.listBox(kDatesList).addItem("January 5, 1995");
        toolkit.unload(kDatesWindow);
        toolkit.unload(kMessageWindow);
        EXPECT_FALSE(toolkit.isLoaded(kMessageWindow));
        EXPECT_FALSE(toolkit.isLoaded(kDatesWindow));
    }
}

}  // namespace
}  // namespace bm::test

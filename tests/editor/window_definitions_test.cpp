// Both of the program's windows load from their definitions (each binding was checked when
// it was defined), and every part that the handlers reach by name is there to be found.

#include "editor/message_window_commands.h"
#include "message_window_fixture.h"

namespace bm::test {
namespace {

class WindowDefinitions : public MessageWindowTest {};

TEST_F(WindowDefinitions, EveryWindowLoadsAndEveryPartTheHandlersNameIsFound) {
    Window& message = toolkit.window(kMessageWindow);
    for (const char* name : {item::File, item::FileSave, item::FileDelete, item::FileExit, item::Edit, item::EditCut,
                             item::EditCopy, item::EditPaste, item::EditDelete, item::EditSelectAll}) {
        EXPECT_NO_THROW(message.menuItem(name)) << name;
    }
    for (int element : {0, 1}) EXPECT_NO_THROW(message.textBox(kEditBoxName, element)) << element;

    Window& dates = toolkit.window(kDatesWindow);
    EXPECT_NO_THROW(dates.listBox(kDatesList));
    toolkit.unload(kDatesWindow);
    toolkit.unload(kMessageWindow);
    EXPECT_FALSE(toolkit.isLoaded(kMessageWindow));
    EXPECT_FALSE(toolkit.isLoaded(kDatesWindow));
}

}  // namespace
}  // namespace bm::test

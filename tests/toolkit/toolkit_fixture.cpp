/*
 * Builds the note window the toolkit tests run on and gives them the means to run it and check the
 * screen. The window's handlers write to the shared events list, which the tests compare or count.
 * Input is queued first; runModal() then works through it until the script is dry, and
 * screenAfterKeys() adds a checkpoint behind it to catch the page. cellIs() and runIs() check such
 * a page and print it whole on a mismatch.
 */
#include "toolkit/toolkit_fixture.h"

#include <algorithm>

namespace bm::test {

namespace {

// The key named in the caption is only text; the shortcut character is given apart from it, so the
// two must be kept in step. The default 0 stands for no shortcut.
MenuItemDefinition item(std::string name, std::string caption, char shortcut = 0) {
    MenuItemDefinition definition;
    definition.name = std::move(name);
    definition.caption = std::move(caption);
    definition.shortcut = shortcut;
    return definition;
}

}  // namespace

WindowDefinition ToolkitTest::noteWindow() {
    WindowDefinition window;
    window.name = kNoteWindow;
    window.caption = "Note Editor";
    window.left = 2;
    window.top = 12;
    window.width = 75;
    window.height = 12;

    MenuItemDefinition file = item("mnuFile", "&File");
    file.items = {item("mnuFileSave", "&Save\tCtrl+S", 'S'), item("mnuFileDelete", "&Delete\tCtrl+D", 'D'),
                  item("mnuFileSep", "-"), item("mnuFileExit", "E&xit"), item("mnuFileHiddenSep", "-"),
                  item("mnuFileHidden", "&Hidden\tCtrl+Q", 'Q')};
    // The positions count the list above: 4 is the second separator, 5 the item after it. An item
    // put in before them shifts both.
    file.items[4].visible = false;
    file.items[5].visible = false;
    MenuItemDefinition edit = item("mnuEdit", "&Edit");
    edit.items = {item("mnuEditCut", "Cu&t\tCtrl+X", 'X'), item("mnuEditCopy", "&Copy\tCtrl+C", 'C'),
                  item("mnuEditSep", "-"), item("mnuEditSelectAll", "Select &All")};
    window.menuBar = {file, edit};

    ControlDefinition text;
    text.kind = ControlDefinition::Kind::TextBox;
    text.name = "txtEdit";
    text.width = 73;
    text.height = 9;
    text.multiLine = true;
    text.wordWrap = true;
    text.verticalScrollBar = true;
    window.controls = {text};

    auto log = [this](std::string text) {
        // The text is captured by value because the handler runs long after log() has returned.
        return [this, text](Window&, EventArgs&) { events.push_back(text); };
    };
    window.bindings = {
        {"", EventKind::Load, log("Load")},
        {"", EventKind::Resize,
         [this](Window& w, EventArgs&) {
             events.push_back("Resize " + std::to_string(w.clientWidth()) + "x" + std::to_string(w.clientHeight()));
         }},
        {"", EventKind::Unload, log("Unload")},
        {"txtEdit", EventKind::Change,
         [this](Window&, EventArgs& args) { events.push_back("Change " + std::to_string(args.index)); }},
        {"txtEdit", EventKind::KeyPress,
         [this](Window&, EventArgs& args) {
             // Esc (27) closes the window; other keys pass through unchanged.
             if (args.keyCode == 27) toolkit.unload(kNoteWindow);
         }},
    };
    // The hidden item gets a handler too, so a click that reaches it would show in the events.
    for (const char* name : {"mnuFile", "mnuFileSave", "mnuFileDelete", "mnuFileExit", "mnuFileHidden", "mnuEdit",
                             "mnuEditCut", "mnuEditCopy", "mnuEditSelectAll"}) {
        window.bindings.push_back({name, EventKind::Click, log(std::string("Click ") + name)});
    }
    return window;
}

// Only ProgramEnd is caught, so another exception still fails the test.
void ToolkitTest::runModal(const char* name) {
    try {
        toolkit.showModal(name);
    } catch (const ProgramEnd&) {
        // The script ran dry: the window stays loaded for inspection.
    }
}

// If the run ends before the checkpoint is reached, the page returned is the empty one.
Page ToolkitTest::screenAfterKeys(const char* name) {
    Page seen{};
    checkpoint([&] { seen = shown(); });
    runModal(name);
    return seen;
}

// Compares whole strings, so "Change" alone doesn't count "Change 0".
int ToolkitTest::count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

::testing::AssertionResult cellIs(const Page& page, int row, int column, std::uint8_t ch, int fg, int bg) {
    const Cell& cell = cellAt(page, row, column);
    if (cell.ch == ch && cell.fg == fg && cell.bg == bg) return ::testing::AssertionSuccess();
    // The casts to int make the stream print codes as numbers, not characters.
    return ::testing::AssertionFailure() << "cell " << row << "," << column << " is " << int(cell.ch) << " "
                                         << int(cell.fg) << " on " << int(cell.bg) << ", expected " << int(ch) << " "
                                         << fg << " on " << bg << "\n"
                                         << pageText(page);
}

::testing::AssertionResult runIs(const Page& page, int row, int column, std::string_view text, int fg, int bg) {
    // Stops at the first cell that differs; an empty text succeeds.
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto result = cellIs(page, row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), fg, bg);
        if (!result) return result;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace bm::test

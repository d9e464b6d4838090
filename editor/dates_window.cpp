/*
 * Defines the window that lists dates, with one key handler on its list box. ESC closes the
 * window; ENTER does so only when `choice.enterChooses` is set and a row is selected, and leaves
 * that row's text in `choice.chosen`. The handler keeps references to the toolkit and the choice,
 * so both must outlive the window.
 */
#include "editor/window_frame.h"
#include "editor/windows.h"

namespace bm {

namespace {
constexpr int kEnter = 13, kEscape = 27;
}  // namespace

WindowDefinition datesWindowDefinition(Toolkit& toolkit, DatesChoice& choice) {
    ControlDefinition list;
    list.kind = ControlDefinition::Kind::ListBox;
    list.name = kDatesList;
    list.left = 1, list.top = 0, list.width = 23, list.height = 17;
    list.foreground = 1, list.background = 15;
    list.borderStyle = 0;  // the 17 rows of the client area all show items
    list.sorted = true;

    WindowDefinition window = sizableWindow(kDatesWindow, "Dates", 48, 3, 27, 19);
    window.controls = {list};
    window.bindings = {
        {kDatesList, EventKind::KeyPress,
         [&toolkit, &choice](Window& window, EventArgs& args) {
             if (args.keyCode == kEnter && choice.enterChooses) {
                 const ListBox& list = window.listBox(kDatesList);
                 // With no row selected the index is negative: ENTER then chooses nothing and the
                 // window stays open.
                 if (list.listIndex() < 0) return;
                 choice.chosen = list.item(list.listIndex());
             } else if (args.keyCode != kEscape) {
                 return;
             }
             args.keyCode = 0;
             toolkit.unload(kDatesWindow);
         }},
    };
    return window;
}

}  // namespace bm

// A definition whose bindings cannot all be raised is refused when it is made, naming the
// binding; a definition whose bindings all name a source and an event it raises is taken.

#include <string>

#include "platform/toolkit/binding_check.h"
#include "toolkit/toolkit_fixture.h"

namespace bm::test {
namespace {

struct BindingCase {
    const char* name;
    EventBinding binding;
    const char* message;  // "" when the definition is taken
};

// Stands in for a real handler. The name and event cases need one that is not null, because a null
// handler is refused with a message of its own.
void ignore(Window&, EventArgs&) {}

class Bindings : public ToolkitTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(Bindings, AreCheckedWhenTheDefinitionIsMade) {
    const BindingCase& c = GetParam();
    WindowDefinition definition = noteWindow();
    definition.bindings.push_back(c.binding);
    // An empty message marks a definition that has to be accepted, so the checks on refusal are
    // left out.
    if (std::string(c.message).empty()) {
        EXPECT_NO_THROW(toolkit.define(definition));
        return;
    }
    try {
        // Caught by hand because the text of the error is compared too. ADD_FAILURE runs only if
        // define did not throw, and it does not end the test, so the last check still runs.
        toolkit.define(definition);
        ADD_FAILURE() << "the definition was taken";
    } catch (const DefinitionError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_THROW(toolkit.window(kNoteWindow), RunError) << "a refused definition is not kept";
}

// A message holds the window, the control as the binding spells it, the event and the reason; an
// empty control name reads "the window". The last two cases are accepted: a hidden entry still
// counts as a source, and TXTEDIT matches txtEdit.
INSTANTIATE_TEST_SUITE_P(
    Toolkit, Bindings,
    ::testing::Values(
        BindingCase{"MisspeltMenuItem", {"mnuFileSav", EventKind::Click, ignore}, "frmNote: mnuFileSav Click is never raised"},
        BindingCase{"MisspeltControl", {"txtEdt", EventKind::Change, ignore}, "frmNote: txtEdt Change is never raised"},
        BindingCase{"ClickOfATextBox", {"txtEdit", EventKind::Click, ignore}, "frmNote: txtEdit Click is never raised"},
        BindingCase{"KeyPressOfAMenuItem", {"mnuFileSave", EventKind::KeyPress, ignore},
                    "frmNote: mnuFileSave KeyPress is never raised"},
        BindingCase{"ChangeOfTheWindow", {"", EventKind::Change, ignore}, "frmNote: the window Change is never raised"},
        BindingCase{"NoHandler", {"mnuFileSave", EventKind::Click, nullptr}, "frmNote: mnuFileSave Click has no handler"},
        BindingCase{"AHiddenPullDownEntry", {"mnuFileHidden", EventKind::Click, ignore}, ""},
        BindingCase{"ANameInOtherCase", {"TXTEDIT", EventKind::KeyPress, ignore}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bm::test

#pragma once
// A definition's bindings checked when it is made: each names the window itself or one of
// its controls or menu items, with an event that source raises, and a handler. A misspelt
// name would otherwise be a dead item, or error 5 the first time it is used.

#include <stdexcept>

#include "platform/toolkit/window_definition.h"

namespace bm {

// A definition that cannot work as written: a fault of the program, not of its use.
struct DefinitionError : std::logic_error {
    using std::logic_error::logic_error;
};

// Throws DefinitionError naming the window, the source and the event of the first binding
// that cannot be raised.
void checkBindings(const WindowDefinition& definition);

}  // namespace bm

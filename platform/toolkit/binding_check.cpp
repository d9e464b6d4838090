/*
 * Goes through the event bindings of a window definition and throws DefinitionError at the first
 * one that has no handler or names an event its source does not raise. An empty source means the
 * window itself; another name is looked up among the controls, then in the menu bar.
 */
#include "platform/toolkit/binding_check.h"

#include <algorithm>
#include <string>

#include "platform/toolkit/caption_text.h"

namespace bm {

namespace {

const char* eventName(EventKind kind) {
    switch (kind) {
        case EventKind::Load: return "Load";
        case EventKind::Resize: return "Resize";
        case EventKind::Unload: return "Unload";
        case EventKind::Click: return "Click";
        case EventKind::Change: return "Change";
        case EventKind::KeyPress: return "KeyPress";
    }
    return "?";
}

// Searches depth first, so an item is found at any level, and one that holds further items matches
// by its own name too.
bool hasMenuItem(const std::vector<MenuItemDefinition>& items, std::string_view name) {
    return std::any_of(items.begin(), items.end(), [&](const MenuItemDefinition& item) {
        return sameName(item.name, name) || hasMenuItem(item.items, name);
    });
}

// Whether the named source of this definition raises the event.
bool raises(const WindowDefinition& definition, std::string_view source, EventKind kind) {
    if (source.empty()) return kind == EventKind::Load || kind == EventKind::Resize || kind == EventKind::Unload;
    for (const ControlDefinition& control : definition.controls) {
        // The first control with this name settles the answer; a menu item of the same name is
        // then not considered.
        if (!sameName(control.name, source)) continue;
        if (kind == EventKind::KeyPress) return true;
        return kind == EventKind::Change && control.kind == ControlDefinition::Kind::TextBox;
    }
    return kind == EventKind::Click && hasMenuItem(definition.menuBar, source);
}

}  // namespace

void checkBindings(const WindowDefinition& definition) {
    for (const EventBinding& binding : definition.bindings) {
        // Built before the checks because both messages begin with it, as in "Main: the window
        // KeyPress is never raised".
        const std::string what = definition.name + ": " + (binding.source.empty() ? "the window" : binding.source) +
                                 " " + eventName(binding.event);
        if (!binding.handler) throw DefinitionError(what + " has no handler");
        if (!raises(definition, binding.source, binding.event)) throw DefinitionError(what + " is never raised");
    }
}

}  // namespace bm

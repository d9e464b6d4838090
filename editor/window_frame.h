#pragma once
// What both of the program's windows share: black on light grey and a single line sizable
// frame. Windows have no control box, minimize or maximize button: the toolkit draws none.

#include "platform/toolkit/window_definition.h"

namespace bm {

inline WindowDefinition sizableWindow(const char* name, const char* caption, int left, int top, int width, int height) {
    WindowDefinition window;
    window.name = name;
    window.caption = caption;
    window.left = left, window.top = top, window.width = width, window.height = height;
    window.foreground = 0, window.background = 7;
    window.borderStyle = 2;
    return window;
}

}  // namespace bm

#pragma once
#include <string_view>

#include "platform/console/console.h"

namespace bm {

// Row 25 as a solid light grey bar (foreground 7, the background as it stands), written
// without ending the line, so nothing scrolls.
void fillBottomBar(Console& console);

// Row 25 as a solid light grey bar (foreground 7, the background as it stands) with `text`
// in black on light grey from column 1. Written without ending the line, so nothing scrolls.
void drawBottomBar(Console& console, std::string_view text);

}  // namespace bm

#pragma once
// Whole-screen comparisons: a page as a user sees it, written as readable text (the rows in
// UTF-8, then one grid each for foreground, background and blink), compared with a golden
// file in tests/golden/. BRINDLEMARK_UPDATE_GOLDEN=1 writes the files instead of comparing.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/console/page.h"

namespace bm::test {

// The page as text: a first line "# " + `title`, the rows of glyphs (code page 437 shown
// as UTF-8, character 0 as a blank), a grid of foreground colours and one of background
// colours (a hex digit per cell), a grid of blinking cells ('*') when any cell blinks, and
// where the cursor is when it shows. Every row carries its number and the columns a ruler.
std::string screenText(std::string_view title, const Page& page, const CursorState& cursor);

// The screen equals tests/golden/<name>.txt; a failure shows both screens whole and the
// lines that differ.
::testing::AssertionResult matchesGolden(std::string_view name, const std::string& screen);

}  // namespace bm::test

#pragma once
// The preview the settings can turn on: the selected day's message in the empty rows below
// the grid (14-24), on the columns and with the line breaks the message window gives it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace bm {

inline constexpr int kPreviewTop = 14;
inline constexpr int kPreviewRows = 11;
inline constexpr int kPreviewColumn = 5;  // where the message window's text begins
inline constexpr std::string_view kPreviewCut = "...";  // CP437 has no ellipsis; three dots, as typed text gets

// The rows the preview shows of a message text (CP437, CR LF breaks) `width` columns
// wide: at most kPreviewRows, the last ending in "..." when the text needs more.
std::vector<std::string> previewRows(std::string_view text, int width);

// Draws the preview of `text` over rows 14-24 (blank rows for an empty text).
void drawDayPreview(Console& console, std::string_view text);

}  // namespace bm

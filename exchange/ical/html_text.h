#pragma once
// A DESCRIPTION written as HTML (as web calendars write them: <br>, <p>, <a href=...>,
// entities) as plain text, through libxml2's HTML parser.

#include <optional>
#include <string>
#include <string_view>

namespace bm {

// The plain text of `text` when it is HTML: when the parser finds in it an element that HTML
// knows (br, p, a, div, b, li, ...) and that is written in the text as a tag. Its text nodes
// with their blanks run together, a line break for each <br> and around each block, "- "
// before a list item, a link's address in brackets after its words when they differ, the
// blanks that end or begin a line left out. Nothing when `text` is not HTML: a plain text,
// which may hold a lone "<" or "&", is taken as it is.
std::optional<std::string> htmlAsText(std::string_view text);

}  // namespace bm

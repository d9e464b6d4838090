/*
 * Narrows one view of the line from its ends and copies characters only into the returned string,
 * so the result doesn't depend on the caller's buffer.
 */
#include "platform/console/line_item.h"

namespace bm {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view dropLeadingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view dropTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> singleLineItem(std::string_view line) {
    line = dropLeadingBlanks(line);
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        const auto close = line.find('"');
        if (close == std::string_view::npos) return std::string(line);  // unclosed: up to the end
        // This path returns before the comma test, so "a,b" in quotes gives a,b, while "a" x gives
        // nothing.
        if (!dropLeadingBlanks(line.substr(close + 1)).empty()) return std::nullopt;
        return std::string(line.substr(0, close));
    }
    // An empty or all-blank line passes this test and gives an empty string, not nullopt.
    if (line.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(dropTrailingBlanks(line));
}

}  // namespace bm

#include "shell/commands/day_items.h"

#include "shell/commands/message_text.h"

namespace bm {

namespace {

// A line break and the width of "YYYY-MM-DD  ": further lines start at the text's column.
constexpr std::string_view kIndentedLineBreak = "\n            ";

}  // namespace

std::string dayItems(std::span<const DatedMessage> days, bool nullItems) {
    std::string out;
    for (const DatedMessage& day : days) {
        out += isoDateText(day.date);
        out += "  ";
        out += shownText(day.text, nullItems ? "\n" : kIndentedLineBreak);
        out += nullItems ? '\0' : '\n';
    }
    return out;
}

}  // namespace bm

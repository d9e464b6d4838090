#include "shell/commands/day_items.h"

#include "shell/commands/message_text.h"

namespace bm {

namespace {

constexpr std::string_view kTextIndent = "            ";  // the width of "YYYY-MM-DD  "

}  // namespace

std::string dayItems(std::span<const DatedMessage> days, bool nullItems) {
    std::string out;
    for (const DatedMessage& day : days) {
        out += isoDateText(day.date);
        out += "  ";
        const std::string text = shownText(day.text);
        if (nullItems) {
            out += text;
            out += '\0';
            continue;
        }
        for (const char c : text) {
            out += c;
            if (c == '\n') out += kTextIndent;
        }
        out += '\n';
    }
    return out;
}

}  // namespace bm

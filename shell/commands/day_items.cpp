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
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            out.append(text, at, end == std::string::npos ? std::string::npos : end + 1 - at);
            if (end == std::string::npos) break;
            out += kTextIndent;
            at = end + 1;
        }
        out += '\n';
    }
    return out;
}

}  // namespace bm
